#pragma once

// ProcessingDialog (template 135, "処理中"): the modeless box shown while the
// link works — a text line and a bar that runs 0 .. 10 and back to 0 every
// 200 ms. One per process; while it exists Cordivo's main window is
// disabled. Closing it re-enables the main window and brings it to the front.

#include "common/ui/kit_dialog.h"

#include <QPointer>
#include <QTimer>
#include <memory>
#include <string_view>

namespace Ui {
class ProcessingDialog;
}

namespace kit {

class ProcessingDialog : public ui::KitDialog {
    Q_OBJECT

public:
    // The window that the box disables (Cordivo's main dialog).
    static void SetMainWindow(QWidget* window);
    // Shows the box with `cp932Text`; does nothing while one is shown.
    static void Show(std::string_view cp932Text);
    // Closes the box if one is shown.
    static void Close();
    // The box shown now, or nothing.
    static ProcessingDialog* Current();

    ~ProcessingDialog() override;
    QString text() const;

protected:
    // The user cannot close it; the work that shows it does.
    void closeEvent(QCloseEvent* event) override;

private:
    explicit ProcessingDialog(std::string_view cp932Text);
    void Step();

    std::unique_ptr<Ui::ProcessingDialog> ui_;
    QTimer timer_; // timer 1 of the box
    int counter_ = 0;
};

} // namespace kit
