/*
 * Builds the about box from its form, sets the icon and the version line, makes OK accept, then
 * lets the kit finish the template.
 */
#include "cordivo/dialogs/about_dialog.h"

#include "ui_about_dialog.h"

#include <QPixmap>

namespace kit {

CordivoAboutDialog::CordivoAboutDialog(QWidget* parent)
    : KitDialog(parent), ui_(std::make_unique<Ui::CordivoAboutDialog>()) {
    ui_->setupUi(this);
    ui_->iconLabel->setPixmap(QPixmap(QStringLiteral(":/cordivo/icon128.png")));
    // CORDIVO_VERSION is joined to the literal at compile time, so it must be defined as a string
    // literal when building.
    ui_->versionLabel->setText(QStringLiteral("Cordivo Version " CORDIVO_VERSION));
    connect(ui_->okButton, &QPushButton::clicked, this, &QDialog::accept);
    FinishTemplate();
}

CordivoAboutDialog::~CordivoAboutDialog() = default;

} // namespace kit
