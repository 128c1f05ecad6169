#pragma once

// The mail settings dialog "メール設定" (template 129): the handset's mail
// account, servers and ports, signature, quoting and new-mail check. It
// fetches the mail data file on opening and sends it back on "更新" (kind 4).
// The rules are MailForm's; this binds the widgets.

#include "cordivo/dialogs/settings_dialog.h"
#include "cordivo/forms/mail_form.h"

#include <memory>

namespace Ui {
class MailSettingsDialog;
}

namespace kit {

class MailSettingsDialog : public SettingsDialog {
    Q_OBJECT

public:
    explicit MailSettingsDialog(CordivoRun& run, QWidget* parent = nullptr);
    ~MailSettingsDialog() override;

protected:
    bool ShowFetchedData() override;
    bool StoreForUpdate() override;
    // Enter in the signature makes a line break; elsewhere it does nothing.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::MailSettingsDialog> ui_;
    MailForm form_;
};

} // namespace kit
