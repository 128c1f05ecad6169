/*
 * Sets up the version dialog from its form and puts TRELLIQ_VERSION into its text before
 * FinishTemplate runs. Clicking OK closes the dialog accepted.
 */
#include "trelliq/version_dialog.h"

#include "ui_version_dialog.h"

namespace trelliq {

VersionDialog::VersionDialog(QWidget* parent)
    : KitDialog(parent), ui_(std::make_unique<Ui::VersionDialog>()) {
    ui_->setupUi(this);
    ui_->versionText->setText(QStringLiteral("Trelliq Version " TRELLIQ_VERSION));
    FinishTemplate();
    connect(ui_->okButton, &QPushButton::clicked, this, &QDialog::accept);
}

VersionDialog::~VersionDialog() = default;

} // namespace trelliq
