/*
 * Runs the encryption-type page. A TypeOffer sets which band radios are enabled and checked and
 * refills the type combo, and every change of type goes through ApplyType. ApplyType clears the
 * key, retargets the single KeyValidator and enables the key controls only for a keyed type. A
 * successful search recomputes bandMode_ and offers band A. StartBatch queues the selection into
 * batch_, and OnResult routes each result either to batch_ or to the search handling.
 */
#include "skyvane/pages/wep_view.h"

#include "common/qt/qt_text.h"
#include "common/ui/control_id.h"
#include "skyvane/operations/skyvane_strings.h"
#include "skyvane/pages/device_list_ctrl.h"
#include "ui_wep_view.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QValidator>

namespace skyvane {

// The key edit's filter: only characters the type takes, up to its length. It
// restricts typing and pasting into the edit; the key check decides at the
// start of a batch.
class KeyValidator : public QValidator {
public:
    using QValidator::QValidator;

    // Keeps a pointer to the type rather than a copy; every later validate call reads through it.
    void SetType(const EncryptionType& type) { type_ = &type; }

    // Checks only length and each character, so it never returns Intermediate. With a keyLength of
    // 5, a sixth typed character is refused outright.
    State validate(QString& input, int&) const override {
        if (static_cast<std::size_t>(input.size()) > type_->keyLength)
            return Invalid;
        for (const QChar c : input) {
            // A character beyond ASCII is a byte of 128 or above in CP932.
            const auto byte = static_cast<unsigned char>(c.unicode() < 0x80 ? c.unicode() : 0x80);
            if (!AcceptsKeyByte(*type_, byte))
                return Invalid;
        }
        return Acceptable;
    }

private:
    // Starts on the None type, so validate has a type to read before the first SetType.
    const EncryptionType* type_ = &TypeOf(EncryptionChoice::None);
};

CWepView::CWepView(PageHost& host, QWidget* parent)
    : DeviceListPage(host, parent), ui_(std::make_unique<Ui::WepView>()),
      keyValidator_(new KeyValidator(this)),
      copyKey_(new QAction(QString::fromUtf8("暗号ｷｰをｺﾋﾟｰ(&C)"), this)),
      pasteKey_(new QAction(QString::fromUtf8("暗号ｷｰを貼り付け(&P)"), this)) {
    ui_->setupUi(this);
    ui_->encryptionTypeLabel->setBuddy(ui_->encryptionTypeCombo);
    ui_->labelKey->setBuddy(ui_->encryptionKeyEdit);
    ui_->encryptionKeyEdit->setValidator(keyValidator_);
    copyKey_->setObjectName(QStringLiteral("copyKeyAction"));
    copyKey_->setProperty(kit::ui::kControlIdProperty, 32771);
    pasteKey_->setObjectName(QStringLiteral("pasteKeyAction"));
    pasteKey_->setProperty(kit::ui::kControlIdProperty, 32772);
    SetUpDeviceList(*ui_->deviceList, *ui_->searchButton, kDefaultColumnMask);

    // The template's list lasts until the first search refills it.
    ui_->band11aRadio->setChecked(true);
    // Filling the combo also runs ApplyType, so the key controls start out in the state of
    // kOpeningType.
    ShowTypes(OpeningTypeList(), kOpeningType);

    connect(ui_->encryptionTypeCombo, &QComboBox::currentIndexChanged, this, &CWepView::ApplyType);
    // A band click offers the types again under the bandMode_ last decided by a search.
    connect(ui_->band11aRadio, &QRadioButton::clicked, this,
            [this] { ApplyOffer(OfferTypes(bandMode_, Band::A)); });
    connect(ui_->band11bgRadio, &QRadioButton::clicked, this,
            [this] { ApplyOffer(OfferTypes(bandMode_, Band::BG)); });
    connect(ui_->generateKeyButton, &QPushButton::clicked, this, &CWepView::GenerateKey);
    connect(ui_->setEncryptionTypeButton, &QPushButton::clicked, this, &CWepView::StartBatch);
    connect(copyKey_, &QAction::triggered, this, &CWepView::CopyKey);
    connect(pasteKey_, &QAction::triggered, this, &CWepView::PasteKey);
}

CWepView::~CWepView() = default;

QList<QAction*> CWepView::KeyEditActions() const {
    return {copyKey_, pasteKey_};
}

// An empty combo, or one with no current item, gives an invalid QVariant, which maps to None, so
// callers always get a type.
const EncryptionType& CWepView::SelectedType() const {
    const QVariant choice = ui_->encryptionTypeCombo->currentData();
    return TypeOf(choice.isValid() ? static_cast<EncryptionChoice>(choice.toInt())
                                   : EncryptionChoice::None);
}

Band CWepView::CheckedBand() const {
    return ui_->band11bgRadio->isChecked() ? Band::BG : Band::A;
}

void CWepView::ApplyOffer(const TypeOffer& offer) {
    ui_->band11aRadio->setEnabled(offer.aEnabled);
    ui_->band11bgRadio->setEnabled(offer.bgEnabled);
    (offer.checked == Band::A ? ui_->band11aRadio : ui_->band11bgRadio)->setChecked(true);
    ShowTypes(offer.entries, offer.preselected);
}

void CWepView::ShowTypes(const std::vector<EncryptionChoice>& entries, EncryptionChoice selected) {
    {
        // Signals are blocked while the combo is rebuilt, so clear, addItem and setCurrentIndex do
        // not each run ApplyType; it runs once after this scope ends.
        const QSignalBlocker quiet(ui_->encryptionTypeCombo);
        ui_->encryptionTypeCombo->clear();
        for (const EncryptionChoice choice : entries) {
            const std::string_view text = TypeOf(choice).text;
            ui_->encryptionTypeCombo->addItem(
                QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                static_cast<int>(choice));
        }
        // If selected is not among the entries, findData gives -1, the combo shows no item, and
        // SelectedType then reads None.
        ui_->encryptionTypeCombo->setCurrentIndex(
            ui_->encryptionTypeCombo->findData(static_cast<int>(selected)));
    }
    ApplyType();
}

void CWepView::ApplyType() {
    const EncryptionType& type = SelectedType();
    // The key is cleared on every type change, so the edit never keeps text that was checked
    // against another type.
    ui_->encryptionKeyEdit->clear();
    keyValidator_->SetType(type);
    // Only kEncryptionNone counts as unkeyed; the edit, the generate button and both actions are
    // enabled or disabled together.
    const bool keyed = type.code != kEncryptionNone;
    for (QWidget* control : {static_cast<QWidget*>(ui_->encryptionKeyEdit),
                             static_cast<QWidget*>(ui_->generateKeyButton)})
        control->setEnabled(keyed);
    copyKey_->setEnabled(keyed);
    pasteKey_->setEnabled(keyed);
}

void CWepView::GenerateKey() {
    // A key is a secret: it is drawn from the system's secure random source.
    const std::string key =
        skyvane::GenerateKey(SelectedType(), [] { return QRandomGenerator::system()->generate(); });
    ui_->encryptionKeyEdit->setText(kit::ToQString(key));
    List().setFocus();
}

void CWepView::CopyKey() {
    QGuiApplication::clipboard()->setText(ui_->encryptionKeyEdit->text());
}

// Checks for the None type itself instead of relying on the action's enabled state.
void CWepView::PasteKey() {
    const EncryptionType& type = SelectedType();
    if (type.code == kEncryptionNone)
        return;
    ui_->encryptionKeyEdit->clear();
    // A character CP932 cannot hold is dropped with the other non-key
    // characters, not taken as a "?".
    const std::string clipboard = kit::ToCp932ForCheck(QGuiApplication::clipboard()->text());
    ui_->encryptionKeyEdit->setText(kit::ToQString(FilterPastedKey(type, clipboard)));
}

void CWepView::StartBatch() {
    // The key is handed on as CP932 bytes, the same form PasteKey filters.
    const std::string key = kit::ToCp932ForCheck(ui_->encryptionKeyEdit->text());
    // The queue is rebuilt on each run with the host's current width, replacing any earlier batch.
    batch_ = BatchQueue(EncryptionFailureStops, Host().BatchWidth());
    const int message =
        QueueEncryptionBatch(List().Selection(), CheckedBand(), SelectedType(), key, batch_);
    // A nonzero message means nothing was queued to send, so neither progress nor a request
    // follows.
    if (message != 0) {
        ShowStopMessage(message);
        return;
    }
    Host().OpenProgress(SkyvaneStrings().Text(msg::kSettingEncryption));
    PostBatch(batch_.Start());
}

void CWepView::OnResult(const MessageBlock& result) {
    // Batch results come first; only results batch_ does not expect reach the search handling.
    if (batch_.Expects(result)) {
        ApplyBatchStep(batch_.OnResult(result));
        return;
    }
    // OnSearchResult runs for every such result, but only a successful search recomputes bandMode_
    // from the refreshed rows and resets the page to band A.
    if (OnSearchResult(result) && result.ok) {
        bandMode_ = DecideBandMode(List().Model().rows());
        ApplyOffer(OfferTypes(bandMode_, Band::A));
    }
}

} // namespace skyvane
