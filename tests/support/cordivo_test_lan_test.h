#pragma once

// The fixture of the Cordivo tests that run in the private test LAN: they
// skip outside it and fail when its FTP server (at LAN_FTP_IP, which the test
// target names) or its handset simulator did not come up.

#include "tests/support/cordivo_test_lan.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace kit::test {

class CordivoTestLanTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (std::getenv("TESTLAN_PC_NS") == nullptr) {
            return;
        }
        // The simulator and the FTP server start beside this test.
        lanReady_ = WaitForTestLan(LAN_FTP_IP);
    }
    void SetUp() override {
        if (const char* skip = std::getenv("TESTLAN_SKIP")) {
            GTEST_SKIP() << skip;
        }
        if (std::getenv("TESTLAN_PC_NS") == nullptr) {
            GTEST_SKIP() << "runs only inside the test LAN (ctest -L e2e)";
        }
        ASSERT_TRUE(lanReady_) << ReadWholeFile(TestLanDir() / "ftp.log").value_or("<missing>")
                               << ReadWholeFile(TestLanDir() / "handset.log").value_or("<missing>");
    }

private:
    inline static bool lanReady_ = false;
};

} // namespace kit::test
