/*
 * Tests that EnterKeyButtons makes Return or keypad Enter click the focused push button, and the
 * default button when the focus is on any other widget of the page. Shift+Return, a disabled
 * default and other keys click nothing. The default can be moved to another button or cleared.
 * Every case builds a new SamplePage, so `pressed` records the clicks of one key press only.
 */
#include "common/ui/enter_key.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace kit::ui {
namespace {

// A page with an edit, a check box and three buttons, "search" the default.
class SamplePage : public QWidget {
public:
    // The five widgets are built from their member initialisers first, since they are declared
    // before enterKeys, so all of them exist when the body lays them out and sets "search" as the
    // default.
    SamplePage() : enterKeys(*this) {
        auto* layout = new QVBoxLayout(this);
        for (QWidget* widget : {static_cast<QWidget*>(edit), static_cast<QWidget*>(box),
                                static_cast<QWidget*>(search), static_cast<QWidget*>(back),
                                static_cast<QWidget*>(other)}) {
            layout->addWidget(widget);
        }
        edit->setObjectName(QStringLiteral("edit"));
        box->setObjectName(QStringLiteral("box"));
        for (QPushButton* button : {search, back, other}) {
            // Each button's object name is its text, so a case's focus string such as "back" finds
            // that button through findChild, just as "edit" and "box" find the other two widgets.
            button->setObjectName(button->text());
            // autoDefault is off for every button, so whether a button is the default comes only
            // from SetDefaultButton.
            button->setAutoDefault(false);
            // Each click appends the button's text, in order. A case expecting {"search"}
            // therefore fails on a double click as well as on a wrong button.
            connect(button, &QPushButton::clicked, this,
                    [this, button] { pressed.push_back(button->text().toStdString()); });
        }
        enterKeys.SetDefaultButton(search);
    }
    QLineEdit* edit = new QLineEdit(this);
    QCheckBox* box = new QCheckBox(QStringLiteral("box"), this);
    QPushButton* search = new QPushButton(QStringLiteral("search"), this);
    QPushButton* back = new QPushButton(QStringLiteral("back"), this);
    QPushButton* other = new QPushButton(QStringLiteral("other"), this);
    EnterKeyButtons enterKeys;
    std::vector<std::string> pressed;
};

TEST(EnterKeyButtonsTest, EnterPressesTheFocusedButtonElseTheDefault) {
    struct Case {
        const char* name;
        const char* focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool defaultDisabled;
        std::vector<std::string> pressed;
    };
    const Case cases[] = {
        {"FocusedButton", "back", Qt::Key_Return, Qt::NoModifier, false, {"back"}},
        {"KeypadOnButton", "back", Qt::Key_Enter, Qt::KeypadModifier, false, {"back"}},
        {"FocusedDefault", "search", Qt::Key_Return, Qt::NoModifier, false, {"search"}},
        {"InEdit", "edit", Qt::Key_Return, Qt::NoModifier, false, {"search"}},
        {"OnCheckBox", "box", Qt::Key_Enter, Qt::KeypadModifier, false, {"search"}},
        {"ShiftEnter", "back", Qt::Key_Return, Qt::ShiftModifier, false, {}},
        {"DefaultDisabled", "edit", Qt::Key_Return, Qt::NoModifier, true, {}},
        {"OtherKey", "edit", Qt::Key_A, Qt::NoModifier, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new page per case, so one case's focus, enabled state or clicks cannot carry into the
        // next.
        SamplePage page;
        page.show();
        // The default is disabled before the key press; the DefaultDisabled case then expects
        // Return in the edit to click nothing.
        page.search->setEnabled(!c.defaultDisabled);
        auto* focus = page.findChild<QWidget*>(QString::fromLatin1(c.focus));
        focus->setFocus();
        QTest::keyClick(focus, c.key, c.modifiers);
        EXPECT_EQ(page.pressed, c.pressed);
    }
}

TEST(EnterKeyButtonsTest, TheDefaultButtonCanMoveOrGo) {
    SamplePage page;
    page.show();
    // Moving the default must clear the flag on "search" and set it on "back".
    page.enterKeys.SetDefaultButton(page.back);
    EXPECT_FALSE(page.search->isDefault());
    EXPECT_TRUE(page.back->isDefault());
    page.edit->setFocus();
    QTest::keyClick(page.edit, Qt::Key_Return);
    // With no default, the second Return in the edit clicks nothing, so `pressed` holds only the
    // "back" from the first press.
    page.enterKeys.SetDefaultButton(nullptr);
    QTest::keyClick(page.edit, Qt::Key_Return);
    EXPECT_EQ(page.pressed, std::vector<std::string>{"back"});
}

} // namespace
} // namespace kit::ui
