#include "common/qt/qt_text.h"
#include "common/text/cp932.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

// A field's text on its way to the dialog's checks: a character CP932 cannot
// hold becomes one byte that no check accepts, never a "?" that passes.
TEST(QtText, FieldTextMarksCharactersCp932CannotHold) {
    const std::string no(1, kNoCp932Form);
    const struct {
        const char* utf8;
        std::string forCheck;
        std::string plain;
    } cases[] = {
        {"admin", "admin", "admin"},     {"ｱ管理", Sjis("ｱ管理"), Sjis("ｱ管理")},
        {"user€", "user" + no, "user?"}, {"passé", "pass" + no, "pass?"},
        {"a😀b", "a" + no + "b", "a?b"}, // a surrogate pair is one character
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.utf8);
        EXPECT_EQ(ToCp932ForCheck(text), c.forCheck) << c.utf8;
        EXPECT_EQ(ToCp932(text), c.plain) << c.utf8;
    }
}

} // namespace
} // namespace kit
