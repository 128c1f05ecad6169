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

const SettingsExchangeSpec kExchange{
    {DataFile::Wireless}, ExchangeFolder::Data, 3, "無線設置データ取得中", "無線設定データ更新中"};

} // namespace

WirelessSettingsDialog::WirelessSettingsDialog(CordivoRun& run, QWidget* parent)
    : SettingsDialog(run, kExchange, parent), ui_(std::make_unique<Ui::WirelessSettingsDialog>()) {
    ui_->setupUi(this);
    FinishTemplate();
    ui::LimitTyping(*ui_->id1060, kSsidLimit);
    ui::LimitTyping(*ui_->id1061, kKeyLimit);
    for (QLineEdit* address : {ui_->id1008, ui_->id1009, ui_->id1010, ui_->id1062}) {
        ui::LimitTyping(*address, kAddressLimit);
    }
    ui::LimitTyping(*ui_->id1004, kPortLimit);

    connect(ui_->id1058, &QComboBox::currentIndexChanged, this,
            &WirelessSettingsDialog::ShowProfile);
    connect(ui_->id1059, &QComboBox::currentIndexChanged, this, &WirelessSettingsDialog::LockKey);
    connect(ui_->id1038, &QComboBox::currentIndexChanged, this,
            &WirelessSettingsDialog::LockAddresses);
    connect(ui_->id1063, &QPushButton::clicked, this, &WirelessSettingsDialog::Register);
    connect(ui_->id1064, &QPushButton::clicked, this, &WirelessSettingsDialog::Delete);
    connect(ui_->id1043, &QPushButton::clicked, this, &WirelessSettingsDialog::ChooseSaveFile);
    connect(ui_->id1041, &QPushButton::clicked, this, &WirelessSettingsDialog::Convert);
    connect(ui_->id1066, &QPushButton::clicked, this, &SettingsDialog::Update);
    connect(ui_->id1067, &QPushButton::clicked, this, &QDialog::reject);
}

WirelessSettingsDialog::~WirelessSettingsDialog() = default;

bool WirelessSettingsDialog::ShowFetchedData() {
    const auto values = ReadWirelessSection(exchange().PathOf(DataFile::Wireless));
    if (!values) {
        return false;
    }
    form_.Load(*values);

    FillProfileList();
    {
        const QSignalBlocker block(ui_->id1058);
        ui_->id1058->setCurrentIndex(0);
    }
    ShowProfile(0);

    const WirelessGeneralView general = form_.General(run().session->handsetIdentifier);
    for (std::size_t i = 0; i < kWirelessChannelBoxes.size(); ++i) {
        if (auto* box = qobject_cast<QCheckBox*>(ControlById(*this, kWirelessChannelBoxes[i]))) {
            box->setChecked(general.channels[i]);
        }
    }
    ui_->id1065->setCurrentIndex(general.dataRateIndex);
    ShowCp932(ui_->id1004, general.port);
    ui_->id1005->setText(ToQString(general.identifier));
    ui_->id1042->clear();
    ui_->id1044->clear();
    ui_->id1045->clear();
    return true;
}

int WirelessSettingsDialog::SelectedProfile() const {
    return ui_->id1058->currentIndex();
}

// Rebuilt with the same entry selected, without showing the profile again.
void WirelessSettingsDialog::FillProfileList() {
    const QSignalBlocker block(ui_->id1058);
    const int selected = SelectedProfile();
    ui_->id1058->clear();
    for (const std::string& entry : form_.ProfileList()) {
        ui_->id1058->addItem(ToQString(entry));
    }
    ui_->id1058->setCurrentIndex(selected < 0 ? 0 : selected);
}

// Edits of the profile shown before that were not stored are dropped.
void WirelessSettingsDialog::ShowProfile(int index) {
    const WirelessProfileView view = form_.Profile(index);
    ShowCp932(ui_->id1060, view.ssid);
    {
        const QSignalBlocker blockType(ui_->id1059);
        const QSignalBlocker blockDhcp(ui_->id1038);
        ui_->id1059->setCurrentIndex(view.encryptionIndex);
        ui_->id1038->setCurrentIndex(view.dhcpIndex);
    }
    ShowCp932(ui_->id1061, view.key);
    LockKey();
    LockAddresses();
    QLineEdit* const addresses[] = {ui_->id1008, ui_->id1009, ui_->id1010,
                                    ui_->id1062, ui_->id1011, ui_->id1068};
    for (std::size_t i = 0; i < view.addresses.size(); ++i) {
        ShowCp932(addresses[i], view.addresses[i]);
    }
}

void WirelessSettingsDialog::LockKey() {
    const bool editable = KeyEditable(ui_->id1059->currentIndex());
    if (!editable) {
        ui_->id1061->clear();
    }
    ui_->id1061->setReadOnly(!editable);
}

void WirelessSettingsDialog::LockAddresses() {
    const bool editable = FixedAddressesEditable(ui_->id1038->currentIndex());
    for (QLineEdit* address : {ui_->id1008, ui_->id1009, ui_->id1010}) {
        address->setReadOnly(!editable);
    }
}

bool WirelessSettingsDialog::StoreShownProfile() {
    WirelessProfileInput input;
    input.ssid = EnteredCp932(ui_->id1060);
    input.encryptionIndex = ui_->id1059->currentIndex();
    input.key = EnteredCp932(ui_->id1061);
    input.dhcpIndex = ui_->id1038->currentIndex();
    QLineEdit* const addresses[] = {ui_->id1008, ui_->id1009, ui_->id1010,
                                    ui_->id1062, ui_->id1011, ui_->id1068};
    for (std::size_t i = 0; i < input.addresses.size(); ++i) {
        input.addresses[i] = EnteredCp932(addresses[i]);
    }
    if (const auto failure = form_.StoreProfile(SelectedProfile(), input)) {
        ShowFailure(*this, *failure);
        return false;
    }
    return true;
}

void WirelessSettingsDialog::Register() {
    if (StoreShownProfile()) {
        FillProfileList();
    }
}

void WirelessSettingsDialog::Delete() {
    form_.ClearProfile(SelectedProfile());
    ShowProfile(SelectedProfile());
    FillProfileList();
}

bool WirelessSettingsDialog::StoreForUpdate() {
    if (!StoreShownProfile()) {
        return false;
    }
    FillProfileList();
    WirelessGeneralInput input;
    input.port = EnteredCp932(ui_->id1004);
    input.dataRateIndex = ui_->id1065->currentIndex();
    for (std::size_t i = 0; i < kWirelessChannelBoxes.size(); ++i) {
        const auto* box = qobject_cast<QCheckBox*>(ControlById(*this, kWirelessChannelBoxes[i]));
        input.channels[i] = box != nullptr && box->isChecked();
    }
    if (const auto failure = form_.StoreGeneral(input)) {
        ShowFailure(*this, *failure);
        return false;
    }
    const auto path = exchange().PathOf(DataFile::Wireless);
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
    if (ui::RunModal(chooser) != QDialog::Accepted || chooser.selectedFiles().isEmpty()) {
        return;
    }
    const QString chosen = chooser.selectedFiles().front();
    auto imported = ImportApSaveFile(ToCp932(QFileInfo(chosen).fileName()), ToPath(chosen));
    if (const auto* message = std::get_if<std::string>(&imported)) {
        ui::ShowStop(this, *message); // the previous import stays
        return;
    }
    import_ = std::get<WirelessImport>(std::move(imported));
    ui_->id1042->setText(ToQString(import_->fileName));
    ui_->id1044->setText(ToQString(import_->mac));
    ui_->id1045->setText(ToQString(import_->settings.ssid));
    ui_->id1041->setEnabled(true);
}

// Only SSID, type and key change on screen; the other controls keep what
// they show.
void WirelessSettingsDialog::Convert() {
    if (!import_) {
        return;
    }
    const WirelessProfileView view = form_.Convert(SelectedProfile(), import_->settings);
    FillProfileList();
    ShowCp932(ui_->id1060, view.ssid);
    {
        const QSignalBlocker block(ui_->id1059);
        ui_->id1059->setCurrentIndex(view.encryptionIndex);
    }
    ShowCp932(ui_->id1061, view.key);
    LockKey();
}

} // namespace kit
