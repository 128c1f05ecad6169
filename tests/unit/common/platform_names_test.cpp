/*
 * Checks three small platform helpers. The first turns an exit status back into a signed value.
 * The second resolves a serial port name against the program directory. The third is a string
 * table that hands out its text as CP932 bytes.
 */
#include "common/platform/exit_code.h"
#include "common/platform/serial_port_name.h"
#include "common/text/string_table.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

TEST(ExitCode, MinusTwoSurvivesTheEightBitStatus) {
    static_assert(SignedExitCode(1) == 1);
    static_assert(SignedExitCode(0) == 0);
#if defined(_WIN32)
    static_assert(SignedExitCode(-2) == -2); // the whole 32-bit code arrives
#else
    // Outside Windows a parent sees only the low eight bits of the status, so -2 arrives as 254
    // and must be read back as -2.
    static_assert(SignedExitCode(254) == -2);
#endif
}

TEST(SerialPortName, ProgramDirectoryLinkComesFirst) {
    EXPECT_EQ(ComPortDisplayName(3), "COM3");
    for (const std::string& folder : test::kProgramFolderNames) {
        SCOPED_TRACE(folder);
        test::TempDir dir(folder);
        dir.Write("COM3", "");
#if defined(_WIN32)
        // Windows opens the port by its name, whatever lies in the program directory.
        EXPECT_EQ(ResolveComPort(3, dir.path()), "COM3");
#else
        // A file named after the port in the program directory wins over the device. Port 9 has no
        // such file, so its name falls back to a path starting with /dev/tty.
        EXPECT_EQ(ResolveComPort(3, dir.path()), dir.path() / "COM3");
        EXPECT_EQ(ResolveComPort(9, dir.path()).string().rfind("/dev/tty", 0), 0u);
#endif
    }
}

TEST(StringTable, HandsOutCp932) {
    const StringTable table{{103, "データが不正です。"}};
    EXPECT_EQ(table.Text(103),
              "\x83\x66\x81\x5B\x83\x5E\x82\xAA\x95\x73\x90\xB3\x82\xC5\x82\xB7\x81\x42");
    // An id the table does not hold yields empty text, not an error.
    EXPECT_TRUE(table.Text(999).empty());
}

} // namespace
} // namespace kit
