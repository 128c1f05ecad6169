/*
 * Runs a settings dialog's fetch-and-send exchange with the handset. The constructor opens the
 * exchange and posts the start event to itself. Start() fetches, and each link result that arrives
 * as an event goes to OnResult(), whose reaction React() carries out. Post() disables the dialog
 * until that result comes, and reject() is refused while the exchange is busy.
 */
#include "cordivo/dialogs/settings_dialog.h"

#include "common/text/cp932.h"
#include "common/ui/message_box.h"
#include "cordivo/dialogs/processing_dialog.h"
#include "cordivo/dialogs/run_failure.h"

#include <QCoreApplication>

namespace kit {

SettingsDialog::SettingsDialog(CordivoRun& run, SettingsExchangePlan plan, QWidget* parent)
    : KitDialog(parent), run_(run), exchange_(std::move(plan)) {
    // Kept so Fetch() can answer a failed Open() with the unusable-identifier reaction instead of
    // posting a request.
    opened_ = exchange_.Open(*run_.session);
    run_.router->SetCurrentResultWindow(this);
    // Posted rather than called, so Start() runs from the event loop after construction has
    // finished and a derived dialog's override is the one reached.
    QCoreApplication::postEvent(this, new QEvent(kStartEvent));
}

void SettingsDialog::Start() {
    Fetch();
}

void SettingsDialog::Fetch() {
    if (!opened_) {
        React(SettingsExchange::UnusableIdentifier());
        return;
    }
    Post(exchange_.StartFetch(run_.session->transfers), exchange_.plan().fetchingText);
}

void SettingsDialog::Send() {
    Post(exchange_.StartSend(run_.session->transfers), exchange_.plan().updatingText);
}

void SettingsDialog::SendOf(const std::vector<TransferEntry>& entries, std::uint32_t size) {
    Post(exchange_.StartSendOf(run_.session->transfers, entries, size),
         exchange_.plan().updatingText);
}

// The dialog stays disabled until the result arrives, so nothing is asked
// twice and the TransferList stays as it was posted.
void SettingsDialog::Post(const std::optional<LinkRequest>& request, std::string_view utf8Text) {
    // A request the exchange does not give posts nothing: no processing box appears and the dialog
    // stays enabled.
    if (!request) {
        return;
    }
    ProcessingDialog::Show(Sjis(utf8Text));
    setEnabled(false);
    run_.post(*request);
}

void SettingsDialog::Update() {
    // A failed store has already shown its own message. Nothing is sent, and the dialog stays
    // enabled for another try.
    if (!StoreForUpdate()) {
        return;
    }
    Send();
}

void SettingsDialog::reject() {
    if (exchange_.busy()) {
        return;
    }
    KitDialog::reject();
}

bool SettingsDialog::event(QEvent* event) {
    if (event->type() == kStartEvent) {
        Start();
        return true;
    }
    if (event->type() == LinkResultEvent::kType) {
        const LinkResult& result = static_cast<LinkResultEvent*>(event)->result();
        // With the default override, every result closes the box here.
        if (!WorkGoesOnAfter(result)) {
            ProcessingDialog::Close();
        }
        OnResult(result);
        return true;
    }
    return KitDialog::event(event);
}

void SettingsDialog::OnResult(const LinkResult& result) {
    React(exchange_.OnResult(result));
}

void SettingsDialog::React(const ExchangeReaction& reaction) {
    using Then = ExchangeReaction::Then;
    // Re-enabled before the message box, so the dialog can be used again once the message is
    // dismissed.
    if (reaction.then == Then::StayOpen) {
        setEnabled(true);
    }
    if (reaction.failRun) {
        FailRun(this, run_, reaction.message);
    } else if (!reaction.message.empty()) {
        if (reaction.information) {
            ui::ShowInformation(this, reaction.message);
        } else {
            ui::ShowStop(this, reaction.message);
        }
    }
    switch (reaction.then) {
    case Then::ShowFetchedData:
        // An unreadable file re-enters React() with the failure reaction, which shows its message
        // and carries out its own step. The controls are not enabled on this path.
        if (!ShowFetchedData()) {
            React(SettingsExchange::FetchedDataUnreadable());
            return;
        }
        setEnabled(true);
        return;
    case Then::Close:
        // Close always ends the dialog as Rejected, whether the exchange went well or not.
        done(QDialog::Rejected);
        return;
    case Then::Ignore:
    case Then::StayOpen:
        return;
    }
}

} // namespace kit
