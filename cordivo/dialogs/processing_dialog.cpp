/*
 * Keeps at most one processing box in the file-level QPointer current. Qt clears the pointer when
 * the box is deleted, so after Close both Current and a later Show see no box. Show disables the
 * window given to SetMainWindow, and a 200 ms timer drives Step.
 */
#include "cordivo/dialogs/processing_dialog.h"

#include "common/qt/qt_text.h"
#include "ui_processing_dialog.h"

#include <QCloseEvent>

namespace kit {
namespace {

QPointer<QWidget> mainWindow;
QPointer<ProcessingDialog> current;

} // namespace

void ProcessingDialog::SetMainWindow(QWidget* window) {
    mainWindow = window;
}

void ProcessingDialog::Show(std::string_view cp932Text) {
    if (current) {
        return;
    }
    // The box has no parent, so disabling the main window does not disable the box too.
    current = new ProcessingDialog(cp932Text);
    if (mainWindow) {
        mainWindow->setEnabled(false);
    }
    current->show();
}

void ProcessingDialog::Close() {
    if (!current) {
        return;
    }
    // Deleting through the QPointer nulls current, which lets the next Show create a new box.
    delete current.data();
    if (mainWindow) {
        mainWindow->setEnabled(true);
        mainWindow->raise();
        mainWindow->activateWindow();
    }
}

ProcessingDialog* ProcessingDialog::Current() {
    return current.data();
}

ProcessingDialog::ProcessingDialog(std::string_view cp932Text)
    : KitDialog(nullptr), ui_(std::make_unique<Ui::ProcessingDialog>()) {
    ui_->setupUi(this);
    FinishTemplate();
    ui_->messageLabel->setText(ToQString(cp932Text));
    ui_->progressBar->setRange(0, 10);
    ui_->progressBar->setValue(0);
    connect(&timer_, &QTimer::timeout, this, &ProcessingDialog::Step);
    timer_.start(200);
}

ProcessingDialog::~ProcessingDialog() = default;

QString ProcessingDialog::text() const {
    return ui_->messageLabel->text();
}

void ProcessingDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
}

void ProcessingDialog::Step() {
    // The counter wraps from 10 to 0, giving 11 bar values per cycle.
    counter_ = counter_ >= 10 ? 0 : counter_ + 1;
    ui_->progressBar->setValue(counter_);
}

} // namespace kit
