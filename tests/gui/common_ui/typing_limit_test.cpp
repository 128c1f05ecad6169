#include "common/ui/typing_limit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace kit::ui {
namespace {

// Types each character as a key press that carries it, as a keyboard or an
// input method delivers it.
void Type(QLineEdit& edit, const QString& text) {
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(&edit, &press);
    }
}

class TypingLimitTest : public ::testing::Test {
protected:
    TypingLimitTest() {
        LimitTyping(edit, 5);
        edit.show();
        edit.setFocus();
    }
    QLineEdit edit;
};

TEST_F(TypingLimitTest, TypingAndPastingStopAtTheLimit) {
    QTest::keyClicks(&edit, QStringLiteral("abcdefg"));
    EXPECT_EQ(edit.text(), QStringLiteral("abcde"));

    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("ab"));
    QGuiApplication::clipboard()->setText(QStringLiteral("1234"));
    edit.paste(); // 6 in all: refused
    EXPECT_EQ(edit.text(), QStringLiteral("ab"));
    QGuiApplication::clipboard()->setText(QStringLiteral("123"));
    edit.paste();
    EXPECT_EQ(edit.text(), QStringLiteral("ab123"));
}

// The limit counts CP932 bytes: a full-width character takes two.
TEST_F(TypingLimitTest, FullWidthCharactersCountTwice) {
    Type(edit, QString::fromUtf8("ｱアイウ"));
    EXPECT_EQ(edit.text(), QString::fromUtf8("ｱアイ"));
}

TEST_F(TypingLimitTest, ALongerTextPutInIsShownWholeAndOnlyShortened) {
    const QString loaded = QStringLiteral("0123456789");
    edit.setText(loaded);
    EXPECT_EQ(edit.text(), loaded);

    edit.end(false);
    QTest::keyClick(&edit, Qt::Key_X); // longer than shown: refused
    EXPECT_EQ(edit.text(), loaded);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("012345678"));
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("abcdefg"));
    EXPECT_EQ(edit.text(), QStringLiteral("abcde"));

    edit.setText(loaded); // again, after typing
    EXPECT_EQ(edit.text(), loaded);
}

} // namespace
} // namespace kit::ui
