/*
 * Tests RunTransferProgram against small shell scripts written to a temporary folder. Success
 * means exit code 1 only; a missing program or a killed one fails. Port and path must reach the
 * program as two plain arguments with no shell expansion. A program past its time limit is asked
 * to stop and then fails regardless of its exit code.
 */
#include "common/qt/qt_text.h"
#include "cordivo/transport/transfer_program.h"
#include "tests/support/temp_dir.h"

#include <QString>
#include <filesystem>
#include <gtest/gtest.h>

namespace kit {
namespace {

namespace fs = std::filesystem;

// Prepends a shebang line and gives the owner full permissions, so the file runs directly.
QString Script(const test::TempDir& dir, const std::string& name, const std::string& body) {
    const fs::path path = dir.Write(name, "#!/bin/sh\n" + body + "\n");
    fs::permissions(path, fs::perms::owner_all);
    return QString::fromStdString(path.string());
}

TEST(TransferProgram, OnlyExitCodeOneIsSuccess) {
    test::TempDir dir;
    struct Case {
        std::string body;
        bool success;
    };
    const std::vector<Case> cases = {
        {"exit 1", true},
        {"exit 0", false},
        {"exit 2", false},
        {"kill -9 $$", false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].body);
        // Each case gets its own file, p0 to p3.
        const QString program = Script(dir, "p" + std::to_string(i), cases[i].body);
        EXPECT_EQ(RunTransferProgram(program, QStringLiteral("COM3"), QStringLiteral("/x")),
                  cases[i].success);
    }
    EXPECT_FALSE(RunTransferProgram(ToQString(dir.path() / "missing"), QStringLiteral("COM3"),
                                    QStringLiteral("/x")));
}

TEST(TransferProgram, GetsPortAndPathAsTheyAreWithoutAShell) {
    test::TempDir dir;
    const QString program =
        Script(dir, "echo", "printf '%s|%s' \"$1\" \"$2\" > \"$(dirname \"$0\")/args\"; exit 1");
    // Spaces, a semicolon, $() and backticks would split or run commands if the path went through
    // a shell.
    const QString path = QStringLiteral("/tmp/a b;$(touch x)`y`.ini");
    ASSERT_TRUE(RunTransferProgram(program, QStringLiteral("COM3"), path));
    // The script wrote its own two arguments, so an exact match shows no expansion took place.
    EXPECT_EQ(dir.Read("args"), "COM3|/tmp/a b;$(touch x)`y`.ini");
}

TEST(TransferProgram, AProgramPastItsTimeLimitIsTerminatedAndFails) {
    test::TempDir dir;
    const QString program = Script(dir, "hang", "exec sleep 30");
    // Very short limits, so the 30-second sleep must be cut off.
    EXPECT_FALSE(RunTransferProgram(program, QStringLiteral("COM3"), QStringLiteral("/x"),
                                    {std::chrono::milliseconds(10), 20}));
    // It is asked to stop before it is killed, so it can remove a partial file.
    const QString tidy = Script(dir, "tidy",
                                "trap 'touch \"$(dirname \"$0\")/tidied\"; exit 1' TERM\n"
                                "while :; do sleep 0.05; done");
    EXPECT_FALSE(RunTransferProgram(tidy, QStringLiteral("COM3"), QStringLiteral("/x"),
                                    {std::chrono::milliseconds(10), 20}));
    // The marker proves TERM was sent and handled.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "tidied"));
}

} // namespace
} // namespace kit
