#pragma once

// Runs the settings operations on the fake port with a program folder of the
// test's own, and plays a device's side of the console.

#include "fake_port.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace skyvane::testing {

// An operation constructed the way the fake port's driver does, in the folder
// the test set up.
template <typename Operation> struct InFolder : Operation {
    explicit InFolder(OperationPort& port) : Operation(port, Folder()) {}
    static std::filesystem::path& Folder() {
        static std::filesystem::path folder;
        return folder;
    }
};

template <typename Operation> struct FolderDriver : Driver<InFolder<Operation>> {
    // Answers `chunk` and expects exactly `sent` to go out in reply (one
    // console line; nothing when `sent` is empty and `line` is false).
    void expect(std::string_view chunk, std::string_view sent) {
        const std::size_t before = this->port.wire.size();
        this->text(chunk);
        EXPECT_EQ(this->port.wire.substr(before), sent) << "after answering " << chunk;
    }
};

inline ConsoleRequest Request(int kind, std::string file, int wait = 0) {
    return ConsoleRequest{kind, "10.77.0.11", "admin", "oldpw", std::move(file), wait};
}

inline MessageBlock Start(std::uint32_t code, ConsoleRequest request) {
    MessageBlock block;
    block.code = code;
    block.request = std::move(request);
    return block;
}

// The wire bytes of one console line.
inline std::string Line(std::string_view text) {
    return ConsoleLineBytes(text);
}

} // namespace skyvane::testing
