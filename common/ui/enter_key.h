#pragma once

// Enter in a page or dialog, as in a Windows dialog: the key (and the
// keypad's Enter) presses the push button that has the focus; with the focus
// anywhere else it presses the default button, when one is set, shown and
// enabled. A widget that uses Enter itself keeps it; Enter with Shift, Ctrl
// or Alt presses nothing.

#include <QObject>
#include <QPointer>

class QPushButton;
class QWidget;

namespace kit::ui {

class EnterKeyButtons : public QObject {
public:
    // Handles the Enter keys that reach `scope`, from itself or from its
    // children; lives as long as `scope`.
    explicit EnterKeyButtons(QWidget& scope);

    // The button Enter presses when no push button has the focus; it is also
    // drawn as the default. nullptr: none.
    void SetDefaultButton(QPushButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* FocusedButton() const;

    QWidget& scope_;
    QPointer<QPushButton> default_;
};

} // namespace kit::ui
