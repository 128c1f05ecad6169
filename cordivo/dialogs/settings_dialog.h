#pragma once

// The base of Cordivo's settings dialogs: the fetch-and-send exchange with
// the handset (rules in cordivo/forms/settings_exchange.h). A settings dialog
// derives from it, names its files, kind and texts in a SettingsExchangePlan
// and supplies two steps; the base does the rest:
//
//   class MailSettingsDialog : public SettingsDialog {
//       MailSettingsDialog(CordivoRun& run, QWidget* parent)
//           : SettingsDialog(run, {{DataFile::Mail}, ExchangeFolder::Data, 4,
//                                  "メール設定データ取得中", "メール設定データ更新中"},
//                            parent) {
//           ... setupUi, FinishTemplate() ...
//           connect(update button, &QPushButton::clicked, this, &SettingsDialog::Update);
//           connect(cancel button, &QPushButton::clicked, this, &QDialog::reject);
//       }
//       bool ShowFetchedData() override;  // read exchange().PathOf(DataFile::Mail)
//       bool StoreForUpdate() override;   // check the controls, write the file
//   };
//
// On construction the dialog becomes the current result window and posts
// its start (WM_USER+6) to itself; Start() then fetches with the processing
// box's fetching text while the dialog is disabled. A dialog that does not
// fetch on opening (save and update) overrides Start(); one with phases of
// its own overrides OnResult() and uses Fetch(), Send(), SendOf() and
// React(). The main dialog runs it from its button with RunFromMenu(), which
// ends the menu when the dialog set the run's end flag.
//
// Enter and Escape do nothing (KitDialog); cancel closes without sending. While
// a transfer runs the dialog is disabled and a close is refused, so every
// request's result reaches it.

#include "common/ui/kit_dialog.h"
#include "cordivo/dialogs/cordivo_run.h"
#include "cordivo/forms/settings_exchange.h"

namespace kit {

class SettingsDialog : public ui::KitDialog {
    Q_OBJECT

public:
    // The start event posted on opening (the window message WM_USER+6).
    static constexpr QEvent::Type kStartEvent = static_cast<QEvent::Type>(QEvent::User + 6);

    SettingsDialog(CordivoRun& run, SettingsExchangePlan plan, QWidget* parent = nullptr);

    // Cancel (also the window's close): closes without saving and without
    // asking; refused while a transfer runs.
    void reject() override;

    // "更新": StoreForUpdate(), then Send() when it passed.
    void Update();

protected:
    // After a successful fetch: read the fetched files and fill the controls.
    // False when a file cannot be read: the fetch is reported as failed
    // (0xFF06) and the dialog closes without writing anything.
    virtual bool ShowFetchedData() = 0;
    // Check the controls in their order (the first failure shows its message
    // and focuses its control) and write the data files (a failed write shows
    // string 105). False stops the update: nothing is sent.
    virtual bool StoreForUpdate() = 0;

    // WM_USER+6. By default: Fetch().
    virtual void Start();
    // The default reactions of the exchange; a dialog with its own phases
    // overrides this and may call React().
    virtual void OnResult(const LinkResult& result);
    // Every result closes the processing box before OnResult(), except one
    // after which the dialog's work goes on (it closes the box itself when it
    // ends).
    virtual bool WorkGoesOnAfter(const LinkResult& /*result*/) const { return false; }

    void Fetch();
    void Send();
    // Sends `entries` instead of the dialog's files (melodies, end marker).
    void SendOf(const std::vector<TransferEntry>& entries, std::uint32_t size);
    // Carries out a reaction: the message box, the end flag, then the step.
    void React(const ExchangeReaction& reaction);

    CordivoRun& run() { return run_; }
    SettingsExchange& exchange() { return exchange_; }

    bool event(QEvent* event) override;

private:
    void Post(const std::optional<LinkRequest>& request, std::string_view utf8Text);

    CordivoRun& run_;
    SettingsExchange exchange_;
    bool opened_ = false; // the identifier named the files
};

} // namespace kit
