/*
 * Binds the wireless dialog's widgets to a WirelessForm. ShowFetchedData() loads the fetched
 * wireless file into the form and fills the controls. StoreShownProfile() moves the shown
 * profile's edits back into the form, and StoreForUpdate() writes the form's values to that same
 * file before the base sends it. The three combos drive ShowProfile(), LockKey() and
 * LockAddresses(), and signal blockers stop changes made in code from re-entering them. A settings
 * file that was read successfully is kept in import_ until Convert() applies it to the selected
 * profile.
 */
#include "cordivo/dialogs/wireless_settings_dialog.h"

#include "common/qt/qt_text.h"
#include "common/ui/message_box.h"
#include "common/ui/modal.h"
#include "common/ui/typing_limit.h"
#include "cordivo/data/data_files.h"
#include "cordivo/data/section_files.h"
#include "cordivo/dialogs/form_binding.h"
#include "ui_wireless_settings_dialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QSignalBlocker>

namespace kit {
namespace {

// Only the wireless data file is exchanged, in the data folder, as kind 3.
const SettingsExchangePlan kExchange{
    {DataFile::Wireless}, ExchangeFolder::Data, 3, "無線設置データ取得中", "無線設定データ更新中"};

} // namespace

WirelessSettingsDialog::WirelessSettingsDialog(CordivoRun& run, QWidget* parent)
    : SettingsDialog(run, kExchange, parent), ui_(std::make_unique<Ui::WirelessSettingsDialog>()) {
    ui_->setupUi(this);
    FinishTemplate();
    ui::LimitTyping(*ui_->ssidEdit, kSsidLimit);
    ui::LimitTyping(*ui_->encryptionKeyEdit, kKeyLimit);
    for (QLineEdit* address : {ui_->ipAddressEdit, ui_->subnetMaskEdit, ui_->defaultGateway1Edit,
                               ui_->defaultGateway2Edit}) {
        ui::LimitTyping(*address, kAddressLimit);
    }
    ui::LimitTyping(*ui_->portEdit, kPortLimit);

    // Choosing another entry shows that profile from the form without storing the one on screen;
    // only Register() and Update() store.
    connect(ui_->profileCombo, &QComboBox::currentIndexChanged, this,
            &WirelessSettingsDialog::ShowProfile);
    connect(ui_->encryptionTypeCombo, &QComboBox::currentIndexChanged, this,
            &WirelessSettingsDialog::LockKey);
    connect(ui_->dhcpCombo, &QComboBox::currentIndexChanged, this,
            &WirelessSettingsDialog::LockAddresses);
    connect(ui_->registerProfileButton, &QPushButton::clicked, this,
            &WirelessSettingsDialog::Register);
    connect(ui_->deleteProfileButton, &QPushButton::clicked, this, &WirelessSettingsDialog::Delete);
    connect(ui_->browseImportFileButton, &QPushButton::clicked, this,
            &WirelessSettingsDialog::ChooseSaveFile);
    connect(ui_->convertButton, &QPushButton::clicked, this, &WirelessSettingsDialog::Convert);
    connect(ui_->updateButton, &QPushButton::clicked, this, &SettingsDialog::Update);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

WirelessSettingsDialog::~WirelessSettingsDialog() = default;

bool WirelessSettingsDialog::ShowFetchedData() {
    // An unreadable file gives no values, and the false return makes the base treat the fetch as
    // failed.
    const auto values = ReadWirelessSection(exchange().PathOf(DataFile::Wireless));
    if (!values) {
        return false;
    }
    form_.Load(*values);

    FillProfileList();
    {
        // Index 0 is set with signals blocked, and ShowProfile(0) is called directly. When the
        // combo already sat at 0, no signal would fire, and this way the profile is shown exactly
        // once.
        const QSignalBlocker block(ui_->profileCombo);
        ui_->profileCombo->setCurrentIndex(0);
    }
    ShowProfile(0);

    const WirelessGeneralView general = form_.General(run().session->handsetIdentifier);
    for (std::size_t i = 0; i < kWirelessChannelBoxes.size(); ++i) {
        // A box that is not found, or is not a check box, is skipped here. StoreForUpdate() reads
        // it as unchecked.
        if (auto* box = qobject_cast<QCheckBox*>(ControlById(*this, kWirelessChannelBoxes[i]))) {
            box->setChecked(general.channels[i]);
        }
    }
    ui_->dataRateCombo->setCurrentIndex(general.dataRateIndex);
    ShowCp932(ui_->portEdit, general.port);
    ui_->handsetMacEdit->setText(ToQString(general.identifier));
    ui_->importFileEdit->clear();
    ui_->importMacEdit->clear();
    ui_->importSsidEdit->clear();
    return true;
}

int WirelessSettingsDialog::SelectedProfile() const {
    return ui_->profileCombo->currentIndex();
}

// Rebuilt with the same entry selected, without showing the profile again.
void WirelessSettingsDialog::FillProfileList() {
    const QSignalBlocker block(ui_->profileCombo);
    // The combo is empty before the first fill, so this is -1 and the fallback selects 0.
    const int selected = SelectedProfile();
    ui_->profileCombo->clear();
    for (const std::string& entry : form_.ProfileList()) {
        ui_->profileCombo->addItem(ToQString(entry));
    }
    ui_->profileCombo->setCurrentIndex(selected < 0 ? 0 : selected);
}

// Edits of the profile shown before that were not stored are dropped.
void WirelessSettingsDialog::ShowProfile(int index) {
    const WirelessProfileView view = form_.Profile(index);
    ShowCp932(ui_->ssidEdit, view.ssid);
    {
        // Both combos are set silently. The key is then shown, and LockKey() runs after it, so a
        // type whose key cannot be edited always ends up showing an empty key.
        const QSignalBlocker blockType(ui_->encryptionTypeCombo);
        const QSignalBlocker blockDhcp(ui_->dhcpCombo);
        ui_->encryptionTypeCombo->setCurrentIndex(view.encryptionIndex);
        ui_->dhcpCombo->setCurrentIndex(view.dhcpIndex);
    }
    ShowCp932(ui_->encryptionKeyEdit, view.key);
    LockKey();
    LockAddresses();
    QLineEdit* const addresses[] = {ui_->ipAddressEdit,       ui_->subnetMaskEdit,
                                    ui_->defaultGateway1Edit, ui_->defaultGateway2Edit,
                                    ui_->primaryDnsEdit,      ui_->secondaryDnsEdit};
    // The loop follows the view's address count, and the six edits are listed in the same order
    // the form uses.
    for (std::size_t i = 0; i < view.addresses.size(); ++i) {
        ShowCp932(addresses[i], view.addresses[i]);
    }
}

void WirelessSettingsDialog::LockKey() {
    const bool editable = KeyEditable(ui_->encryptionTypeCombo->currentIndex());
    // The key is cleared as well as locked, so StoreShownProfile() reads it back empty.
    if (!editable) {
        ui_->encryptionKeyEdit->clear();
    }
    ui_->encryptionKeyEdit->setReadOnly(!editable);
}

void WirelessSettingsDialog::LockAddresses() {
    const bool editable = FixedAddressesEditable(ui_->dhcpCombo->currentIndex());
    // Only these three follow the DHCP choice. The second gateway and both DNS edits stay
    // editable.
    for (QLineEdit* address : {ui_->ipAddressEdit, ui_->subnetMaskEdit, ui_->defaultGateway1Edit}) {
        address->setReadOnly(!editable);
    }
}

bool WirelessSettingsDialog::StoreShownProfile() {
    WirelessProfileInput input;
    input.ssid = EnteredCp932(ui_->ssidEdit);
    input.encryptionIndex = ui_->encryptionTypeCombo->currentIndex();
    input.key = EnteredCp932(ui_->encryptionKeyEdit);
    input.dhcpIndex = ui_->dhcpCombo->currentIndex();
    QLineEdit* const addresses[] = {ui_->ipAddressEdit,       ui_->subnetMaskEdit,
                                    ui_->defaultGateway1Edit, ui_->defaultGateway2Edit,
                                    ui_->primaryDnsEdit,      ui_->secondaryDnsEdit};
    for (std::size_t i = 0; i < input.addresses.size(); ++i) {
        input.addresses[i] = EnteredCp932(addresses[i]);
    }
    // The form checks the input and returns the first failure. The caller then stops, and nothing
    // more is stored.
    if (const auto failure = form_.StoreProfile(SelectedProfile(), input)) {
        ShowFailure(*this, *failure);
        return false;
    }
    return true;
}

void WirelessSettingsDialog::Register() {
    if (StoreShownProfile()) {
        // The list is rebuilt because its entries come from the form's stored profiles, which
        // Register() has just changed.
        FillProfileList();
    }
}

void WirelessSettingsDialog::Delete() {
    // The cleared profile is shown again at the same index, and then the list is refreshed to
    // match it.
    form_.ClearProfile(SelectedProfile());
    ShowProfile(SelectedProfile());
    FillProfileList();
}

bool WirelessSettingsDialog::StoreForUpdate() {
    if (!StoreShownProfile()) {
        return false;
    }
    // The list is refreshed as soon as the profile is stored, even if the general settings then
    // fail their check.
    FillProfileList();
    WirelessGeneralInput input;
    input.port = EnteredCp932(ui_->portEdit);
    input.dataRateIndex = ui_->dataRateCombo->currentIndex();
    for (std::size_t i = 0; i < kWirelessChannelBoxes.size(); ++i) {
        const auto* box = qobject_cast<QCheckBox*>(ControlById(*this, kWirelessChannelBoxes[i]));
        input.channels[i] = box != nullptr && box->isChecked();
    }
    if (const auto failure = form_.StoreGeneral(input)) {
        ShowFailure(*this, *failure);
        return false;
    }
    const auto path = exchange().PathOf(DataFile::Wireless);
    // A file with no path counts as a failed write, so the same stop message is shown.
    if (path.empty() || !WriteWirelessSection(path, form_.values())) {
        ui::ShowStop(this, DataFileWriteFailedText());
        return false;
    }
    return true;
}

void WirelessSettingsDialog::ChooseSaveFile() {
    QFileDialog chooser(this, QString(), ToQString(run().session->folders.programFolder),
                        QString::fromUtf8("AP設定保存ﾌｧｲﾙ (AP20*.txt)"));
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    // Cancelling, or choosing nothing, keeps any earlier import unchanged.
    if (ui::RunModal(chooser) != QDialog::Accepted || chooser.selectedFiles().isEmpty()) {
        return;
    }
    const QString chosen = chooser.selectedFiles().front();
    // The result holds either a CP932 error message or the imported settings.
    auto imported = ImportApSaveFile(ToCp932(QFileInfo(chosen).fileName()), ToPath(chosen));
    if (const auto* message = std::get_if<std::string>(&imported)) {
        ui::ShowStop(this, *message); // the previous import stays
        return;
    }
    import_ = std::get<WirelessImport>(std::move(imported));
    ui_->importFileEdit->setText(ToQString(import_->fileName));
    ui_->importMacEdit->setText(ToQString(import_->mac));
    ui_->importSsidEdit->setText(ToQString(import_->settings.ssid));
    // Convert stays disabled until a file has been imported successfully.
    ui_->convertButton->setEnabled(true);
}

// Only SSID, type and key change on screen; the other controls keep what
// they show.
void WirelessSettingsDialog::Convert() {
    if (!import_) {
        return;
    }
    // The form updates the selected profile from the imported settings and returns its new view.
    // The list is rebuilt because that profile's entry may change.
    const WirelessProfileView view = form_.Convert(SelectedProfile(), import_->settings);
    FillProfileList();
    ShowCp932(ui_->ssidEdit, view.ssid);
    {
        // The combo is set with signals blocked, so LockKey() does not run until the new key is on
        // screen.
        const QSignalBlocker block(ui_->encryptionTypeCombo);
        ui_->encryptionTypeCombo->setCurrentIndex(view.encryptionIndex);
    }
    ShowCp932(ui_->encryptionKeyEdit, view.key);
    LockKey();
}

} // namespace kit
