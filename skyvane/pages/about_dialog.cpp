/*
 * Sets up the version dialog: the drawn picture, the version text fixed at build time from
 * SKYVANE_VERSION, the program icon, and OK, which closes the dialog as accepted.
 */
#include "skyvane/pages/about_dialog.h"

#include "skyvane/pages/device_images.h"
#include "ui_about_dialog.h"

namespace skyvane {

AboutDialog::AboutDialog(QWidget* parent)
    : KitDialog(parent), ui_(std::make_unique<Ui::AboutDialog>()) {
    ui_->setupUi(this);
    ui_->pictureLabel->setPixmap(AboutPicture());
    ui_->versionText->setText(QStringLiteral("Skyvane Version " SKYVANE_VERSION));
    setWindowIcon(ProgramIcon());
    FinishTemplate();
    PressButtonsWithEnter(ui_->okButton);
    connect(ui_->okButton, &QPushButton::clicked, this, &QDialog::accept);
}

AboutDialog::~AboutDialog() = default;

} // namespace skyvane
