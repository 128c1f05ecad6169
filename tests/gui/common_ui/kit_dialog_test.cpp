/*
 * Checks KitDialog's keyboard and window-menu behaviour. SampleDialog builds a line edit, an
 * editable combo box and a default OK button wired to accept, then calls FinishTemplate. After
 * that, Return, Enter and Escape must do nothing wherever focus is, while Space still clicks a
 * focused button. EnterDialog adds a second button and calls PressButtonsWithEnter, and its cases
 * check which button Enter presses, depending on focus and on whether a default was given. Each
 * test builds its own dialog and watches its signals with QSignalSpy.
 */
#include "common/ui/kit_dialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace kit::ui {
namespace {

class SampleDialog : public KitDialog {
public:
    SampleDialog() {
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        combo = new QComboBox(this);
        combo->setEditable(true);
        button = new QPushButton(QStringLiteral("OK"), this);
        // The default button gives QDialog something to press on Enter, so a zero click count
        // below shows the key was swallowed rather than that it had no target.
        button->setDefault(true);
        layout->addWidget(edit);
        layout->addWidget(combo);
        layout->addWidget(button);
        connect(button, &QPushButton::clicked, this, &QDialog::accept);
        // Called once every child exists and is laid out; the first test expects Enter and Escape
        // to be ignored after this call.
        FinishTemplate();
    }
    QLineEdit* edit;
    QComboBox* combo;
    QPushButton* button;
};

TEST(KitDialogTest, EnterAndEscapeNeitherPressAButtonNorCloseTheDialog) {
    const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape};
    // A fresh dialog for each key, so that a click or close caused by one key cannot hide the
    // outcome of the next.
    for (const Qt::Key key : keys) {
        SampleDialog dialog;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QSignalSpy clicked(dialog.button, &QPushButton::clicked);
        QSignalSpy finished(&dialog, &QDialog::finished);
        // The same key goes to the button, the edit, the combo and the dialog itself in turn, so
        // it is checked whichever widget holds focus.
        for (QWidget* target :
             {static_cast<QWidget*>(dialog.button), static_cast<QWidget*>(dialog.edit),
              static_cast<QWidget*>(dialog.combo), static_cast<QWidget*>(&dialog)}) {
            target->setFocus();
            QTest::keyClick(target, key);
        }
        EXPECT_EQ(clicked.count(), 0) << key;
        EXPECT_EQ(finished.count(), 0) << key;
        EXPECT_TRUE(dialog.isVisible()) << key;
        // An editable QComboBox normally inserts its typed text as an item on Return, so a count
        // of zero shows Return never reached it.
        EXPECT_EQ(dialog.combo->count(), 0) << "typed text never becomes an entry";
    }
}

TEST(KitDialogTest, SpaceStillPressesTheFocusedButton) {
    SampleDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.button->setFocus();
    QTest::keyClick(dialog.button, Qt::Key_Space);
    // Accepted shows that Space, unlike Enter, still clicks the button and runs its
    // clicked-to-accept connection.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// A dialog that takes Enter: the focused button, else the default; Escape
// stays ignored, and QDialog's own default button handling never runs.
class EnterDialog : public SampleDialog {
public:
    // Both buttons are made neither default nor autoDefault, so any press on Enter comes from
    // PressButtonsWithEnter and not from QDialog. FinishTemplate runs again once the extra button
    // exists; the default passed on is either button or nullptr for none.
    explicit EnterDialog(bool withDefault) {
        other = new QPushButton(QStringLiteral("other"), this);
        layout()->addWidget(other);
        button->setDefault(false);
        for (QPushButton* b : {button, other}) {
            b->setAutoDefault(false);
        }
        connect(other, &QPushButton::clicked, this, [this] { ++otherClicks; });
        FinishTemplate();
        PressButtonsWithEnter(withDefault ? button : nullptr);
    }
    QPushButton* other;
    int otherClicks = 0;
};

TEST(KitDialogTest, ADialogThatTakesEnterPressesTheFocusedButtonElseTheDefault) {
    struct Case {
        const char* name;
        bool withDefault;
        bool focusOther; // else the edit
        Qt::Key key;
        int otherClicks;
        bool accepted;
    };
    // FocusedButton: Return on other clicks it once and leaves the dialog open. DefaultFromEdit:
    // Enter in the edit presses the default and accepts. NoDefault: Return from the edit presses
    // nothing. Escape: ignored.
    const Case cases[] = {
        {"FocusedButton", true, true, Qt::Key_Return, 1, false},
        {"DefaultFromEdit", true, false, Qt::Key_Enter, 0, true},
        {"NoDefault", false, false, Qt::Key_Return, 0, false},
        {"Escape", true, true, Qt::Key_Escape, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnterDialog dialog(c.withDefault);
        dialog.show();
        QSignalSpy finished(&dialog, &QDialog::finished);
        QWidget* focus = c.focusOther ? static_cast<QWidget*>(dialog.other) : dialog.edit;
        focus->setFocus();
        QTest::keyClick(focus, c.key);
        EXPECT_EQ(dialog.otherClicks, c.otherClicks);
        EXPECT_EQ(finished.count(), c.accepted ? 1 : 0);
        // A QDialog that never finished keeps its initial result of 0, which is Rejected.
        EXPECT_EQ(dialog.result(), c.accepted ? QDialog::Accepted : QDialog::Rejected);
    }
}

TEST(KitDialogTest, WindowMenuClosesTheDialog) {
    SampleDialog dialog;
    dialog.show();
    QSignalSpy finished(&dialog, &QDialog::finished);
    // The close action is found by its object name; the assertion stops the test before trigger
    // when the window menu has none.
    auto* close = dialog.windowMenu()->findChild<QAction*>(QStringLiteral("closeAction"));
    ASSERT_NE(close, nullptr);
    close->trigger();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
} // namespace kit::ui
