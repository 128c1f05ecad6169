#pragma once

// The base of every dialog of the kit. A dialog is laid out in a Qt Designer
// template (resources/<program>/*.ui) whose widgets are named for what they
// are ("okButton") and keep the product's control ID in their controlId
// property ("1001"), and it:
//  - ignores Enter and Escape, so neither presses a button nor closes the
//    dialog; it is operated with the mouse, Tab and the space bar. A dialog
//    that takes Enter as a Windows dialog does (the focused push button, else
//    the default button) says so with PressButtonsWithEnter();
//  - has the size its layout gives it (no resizing);
//  - has a window menu ("閉じる" plus the dialog's own items), opened with
//    Alt+Space or a right click on the dialog, standing in for the Windows
//    system menu that Qt windows lack elsewhere.

#include <QDialog>

class QMenu;
class QPushButton;

namespace kit::ui {

class KitDialog : public QDialog {
    Q_OBJECT

public:
    explicit KitDialog(QWidget* parent = nullptr);

    // The dialog's window menu.
    QMenu* windowMenu() const { return windowMenu_; }

protected:
    // Call after setupUi(): fixes the size to the template's layout.
    void FinishTemplate();
    // Enter presses the focused push button, else `defaultButton` (if any),
    // instead of being ignored. Escape stays ignored.
    void PressButtonsWithEnter(QPushButton* defaultButton = nullptr);

    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsSwallowedKey(const QEvent* event) const;
    void WatchChildKeys();

    QMenu* windowMenu_;
    bool takesEnter_ = false;
};

} // namespace kit::ui
