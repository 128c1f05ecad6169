/*
 * Edits the shared settings held in memory through a dialog. The constructor fills the serial-port
 * list, then shows a SettingsForm built from the settings in the widgets. TextBindings pairs each
 * text field with its form member and line edit, so showing, reading and focusing fields all walk
 * one table. The update button reads the widgets back into a form, checks it and adopts it into
 * the settings, then saves them. The dialog closes accepted only when both steps succeed.
 */
#include "trelliq/launcher_settings_dialog.h"

#include "common/qt/qt_text.h"
#include "common/ui/message_box.h"
#include "common/ui/typing_limit.h"
#include "trelliq/com_port_probe.h"
#include "trelliq/trelliq_strings.h"
#include "ui_launcher_settings_dialog.h"

namespace trelliq {

LauncherSettingsDialog::LauncherSettingsDialog(kit::SharedSettings& settings, QWidget* parent)
    : KitDialog(parent), ui_(std::make_unique<Ui::LauncherSettingsDialog>()), settings_(settings) {
    ui_->setupUi(this);
    FinishTemplate();
    for (const auto& limit : kSettingsInputLimits) {
        // The cast holds because kSettingsInputLimits names only text fields, never ComPort, so
        // FieldWidget returns one of the bound line edits for each entry.
        kit::ui::LimitTyping(*static_cast<QLineEdit*>(FieldWidget(limit.field)), limit.typingLimit);
    }
    // The list is filled before ShowForm so that setCurrentIndex has entries to select.
    FillSerialPorts();
    ShowForm(FormFromSettings(settings_));
    connect(ui_->updateButton, &QPushButton::clicked, this, &LauncherSettingsDialog::Update);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

LauncherSettingsDialog::~LauncherSettingsDialog() = default;

std::array<LauncherSettingsDialog::TextBinding, 6> LauncherSettingsDialog::TextBindings() const {
    return {{
        {SettingsField::Port, &SettingsForm::port, ui_->wirelessSettingsPortEdit},
        {SettingsField::Port2, &SettingsForm::port2, ui_->cordlessSettingsPortEdit},
        {SettingsField::ServerAddress, &SettingsForm::serverAddress, ui_->ftpServerAddressEdit},
        {SettingsField::UserName, &SettingsForm::userName, ui_->ftpUserNameEdit},
        {SettingsField::Password, &SettingsForm::password, ui_->ftpPasswordEdit},
        {SettingsField::ImagePath, &SettingsForm::imagePath, ui_->imagePathEdit},
    }};
}

QWidget* LauncherSettingsDialog::FieldWidget(SettingsField field) const {
    for (const auto& binding : TextBindings()) {
        if (binding.field == field) {
            return binding.edit;
        }
    }
    // ComPort is the only field without a text binding.
    return ui_->cordlessSerialPortCombo;
}

void LauncherSettingsDialog::FillSerialPorts() {
    ui_->cordlessSerialPortCombo->clear();
    const auto available = ProbeComPorts(settings_.programDirectory);
    for (int number = 1; number <= kComPortCount; ++number) {
        ui_->cordlessSerialPortCombo->addItem(
            kit::ToQString(ComPortListEntry(number, available[number - 1])));
    }
}

void LauncherSettingsDialog::ShowForm(const SettingsForm& form) {
    for (const auto& binding : TextBindings()) {
        binding.edit->setText(kit::ToQString(form.*binding.text));
    }
    ui_->cordlessSerialPortCombo->setCurrentIndex(form.comSelection);
}

SettingsForm LauncherSettingsDialog::ReadForm() const {
    SettingsForm form;
    for (const auto& binding : TextBindings()) {
        form.*binding.text = kit::ToCp932ForCheck(binding.edit->text());
    }
    // The list is editable: text typed over the entry selects nothing.
    const int index = ui_->cordlessSerialPortCombo->currentIndex();
    // Example: the list shows "有効:COM3" at index 2 and the user types "COM4" over it; the texts
    // differ, so comSelection becomes -1, which ComPortForSelection turns into COM1.
    const bool typed = index >= 0 && ui_->cordlessSerialPortCombo->currentText() !=
                                         ui_->cordlessSerialPortCombo->itemText(index);
    form.comSelection = typed ? -1 : index;
    return form;
}

void LauncherSettingsDialog::Update() {
    if (const auto error = AdoptSettingsForm(ReadForm(), settings_)) {
        kit::ui::ShowStop(this, TrelliqStrings().Text(error->messageId));
        // Fields checked before the failing one are already adopted into settings_ in memory,
        // though nothing is saved and the dialog stays open.
        FieldWidget(error->field)->setFocus();
        return;
    }
    // Saving is reached only after every field has been adopted.
    if (!kit::SaveSharedSettings(settings_)) {
        kit::ui::ShowStop(this, TrelliqStrings().Text(kSettingsWriteFailed));
        return;
    }
    accept();
}

} // namespace trelliq
