#pragma once

// The mail settings dialog "メール設定" (template 129) as plain data: what each
// control shows for the stored [Mail] values and the checks of "更新" in their
// order. The dialog only moves texts and list indexes between its widgets and
// a MailForm.

#include "cordivo/data/section_values.h"
#include "cordivo/forms/form_checks.h"

#include <optional>
#include <string>
#include <string_view>

namespace kit {

// Controls of template 129 (their IDs).
enum MailControl : int {
    kMailName = 1051,
    kMailAddress = 1054,
    kMailReplyAddress = 1055,
    kMailPopServer = 1056,
    kMailSmtpServer = 1057,
    kMailPopBeforeSmtp = 1073,
    kMailPopPort = 1010,
    kMailSmtpPort = 1011,
    kMailAccount = 1008,
    kMailPassword = 1009,
    kMailServerCopy = 1031,
    kMailSignatureIns = 1030,
    kMailSignature = 1015,
    kMailQuote = 1032,
    kMailCheckInterval = 1012,
};

// Edit limits (typing only). The signature's limit counts a line break as
// the two bytes it is stored as.
inline constexpr int kMailTextLimit = 64; // name, addresses, servers, account
inline constexpr int kMailPortLimit = 5;
inline constexpr int kMailPasswordLimit = 40;
inline constexpr int kMailSignatureLimit = 60;
inline constexpr int kMailIntervalLimit = 2;

// What the controls show; `signature` with "\n" line breaks. The lists:
// POP before SMTP "しない", "する"; server copy "する", "しない"; 署名追加 and
// 引用文挿入 "しない", "する".
struct MailView {
    std::string name, mailAddress, replyAddress, popServer, smtpServer;
    int popBeforeSmtpIndex = 0;
    std::string popPort, smtpPort, account, password;
    int serverCopyIndex = 0;
    int signatureInsIndex = 0;
    std::string signature;
    int quoteIndex = 0;
    std::string checkInterval;
    bool operator==(const MailView&) const = default;
};

// The controls as the user left them (texts for the checks); the signature
// with "\n" (or "\r\n") line breaks.
struct MailInput {
    std::string name, mailAddress, replyAddress, popServer, smtpServer;
    int popBeforeSmtpIndex = 0;
    std::string popPort, smtpPort, account, password;
    int serverCopyIndex = 0;
    int signatureInsIndex = 0;
    std::string signature;
    int quoteIndex = 0;
    std::string checkInterval;
};

// The signature as stored: each line break (CR LF, CR or LF) as the two
// characters backslash and n.
std::string StoredSignature(std::string_view shown);
// The signature as shown: each backslash-n pair as a line break ("\n").
std::string ShownSignature(std::string_view stored);

class MailForm {
public:
    // The values of a fetched file. An empty POP or SMTP port becomes "110"
    // or "25", an empty check interval "0".
    void Load(const MailValues& values);
    const MailValues& values() const { return values_; }

    MailView View() const;

    // "更新": checks and stores the controls in their order; the first
    // failure stops, with the steps before it stored. A text that is still
    // what its control showed for the loaded value is not checked: the
    // loaded value goes back byte for byte.
    std::optional<FormFailure> Store(const MailInput& input);

private:
    std::optional<FormFailure> StoreSignature(const std::string& shown);

    MailValues loaded_; // as Load left them
    MailValues values_;
};

} // namespace kit
