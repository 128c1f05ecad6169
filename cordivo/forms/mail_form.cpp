/*
 * Converts the stored mail values into what the mail dialog's controls show, and back, checking
 * each edited text before it is written. Load keeps two copies: loaded_ stays fixed as the
 * reference for which texts the user changed, while Store writes values_ field by field, so a
 * failure leaves the earlier fields already stored. The signature is translated between stored
 * backslash-n pairs and real line breaks. The translation walks CP932 so that a trail byte is
 * never read as a backslash or a line break.
 */
#include "cordivo/forms/mail_form.h"

#include "common/text/cp932.h"
#include "cordivo/data/name_characters.h"

namespace kit {
namespace {

// Calls `onByte` for each single byte of `cp932`; double-byte characters are
// skipped as a pair (their second byte may look like "\" or "n").
template <typename OnByte> bool EverySingleByte(std::string_view cp932, OnByte onByte) {
    for (std::size_t i = 0; i < cp932.size(); ++i) {
        const auto byte = static_cast<unsigned char>(cp932[i]);
        // A lead byte at the end of the text, or one followed by a byte that is not a trail byte,
        // is handled as a single byte and passed to onByte.
        if (IsLeadByte(byte) && i + 1 < cp932.size() &&
            IsTrailByte(static_cast<unsigned char>(cp932[i + 1]))) {
            ++i;
            continue;
        }
        if (!onByte(byte)) {
            return false;
        }
    }
    return true;
}

// A name holds none of the phone book's forbidden signs, no control byte and
// no character CP932 cannot hold (kNoCp932Form, never part of a double-byte
// character).
bool IsValidName(std::string_view name) {
    return !HasForbiddenNameCharacter(name) && !HasControlByte(name) &&
           name.find(kNoCp932Form) == std::string_view::npos;
}

// Each check passes a text that is still the `loaded` value: only what the
// user changed is checked, the rest goes back byte for byte.

// Length, then every byte printable ASCII (space included).
std::optional<FormFailure> CheckAscii(int control, const std::string& text,
                                      const std::string& loaded, std::size_t limit) {
    // The unchanged case returns before the length check, so a loaded value longer than the limit,
    // or holding other bytes, goes back untouched.
    if (text == loaded) {
        return std::nullopt;
    }
    if (text.size() > limit) {
        return TooLong(control);
    }
    // Every CP932 lead byte lies above 0x7E, so any double-byte character in a changed text is
    // refused here.
    if (!AllBytesIn(text, 0x20, 0x7E)) {
        return Invalid(control);
    }
    return std::nullopt;
}

std::optional<FormFailure> CheckPort(int control, const std::string& text,
                                     const std::string& loaded) {
    if (text == loaded) {
        return std::nullopt;
    }
    // Length is checked first, so "123456" reports too long rather than invalid. "0" and "65536"
    // pass the length check and then fail the 1..65535 range.
    if (text.size() > static_cast<std::size_t>(kMailPortLimit)) {
        return TooLong(control);
    }
    if (!IsPlainNumber(text, 1, 65535)) {
        return Invalid(control);
    }
    return std::nullopt;
}

std::string ZeroOrOne(int index) {
    // Any index other than 0 stores "1", including -1 for no selection.
    return index == 0 ? "0" : "1";
}

// The interval when the check is on, else "0".
std::string ShownInterval(const MailValues& values) {
    // With the flag off, the real interval stays in the values but the box shows "0".
    return values.checkIntervalFlag != "0" ? values.checkInterval : "0";
}

} // namespace

std::string StoredSignature(std::string_view shown) {
    // A CR LF pair becomes a single backslash-n, so "a\r\nb" and "a\nb" both store as a,
    // backslash, n, b. A lead byte takes its next byte along unchecked, so a trail byte is never
    // taken for a break.
    std::string stored;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const char c = shown[i];
        if (c == '\r' || c == '\n') {
            stored += "\\n";
            if (c == '\r' && i + 1 < shown.size() && shown[i + 1] == '\n') {
                ++i;
            }
            continue;
        }
        stored += c;
        if (IsLeadByte(static_cast<unsigned char>(c)) && i + 1 < shown.size()) {
            stored += shown[++i];
        }
    }
    return stored;
}

std::string ShownSignature(std::string_view stored) {
    std::string shown;
    // Unlike StoredSignature, the next byte is copied along only when it is a trail byte. A
    // backslash at the end, or one not followed by n, stays as it is. A backslash-n the user typed
    // literally therefore comes back as a line break.
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const char c = stored[i];
        if (c == '\\' && i + 1 < stored.size() && stored[i + 1] == 'n') {
            shown += '\n';
            ++i;
            continue;
        }
        shown += c;
        if (IsLeadByte(static_cast<unsigned char>(c)) && i + 1 < stored.size() &&
            IsTrailByte(static_cast<unsigned char>(stored[i + 1]))) {
            shown += stored[++i];
        }
    }
    return shown;
}

void MailForm::Load(const MailValues& values) {
    // Defaults are applied before loaded_ is copied. A port shown as "110" therefore counts as
    // unchanged in Store and is stored as "110", not as the empty value that was fetched.
    values_ = values;
    if (values_.popPort.empty()) {
        values_.popPort = "110";
    }
    if (values_.smtpPort.empty()) {
        values_.smtpPort = "25";
    }
    if (values_.checkInterval.empty()) {
        values_.checkInterval = "0";
    }
    loaded_ = values_;
}

MailView MailForm::View() const {
    MailView view;
    view.name = values_.userName;
    view.mailAddress = values_.mailAddr;
    view.replyAddress = values_.reply;
    view.popServer = values_.popServer;
    view.smtpServer = values_.smtpServer;
    // Here any value other than "0" selects the second entry; the other three lists select their
    // second entry only for "1".
    view.popBeforeSmtpIndex = values_.popBeforeSmtp == "0" ? 0 : 1;
    view.popPort = values_.popPort;
    view.smtpPort = values_.smtpPort;
    view.account = values_.popAccount;
    view.password = values_.popPassword;
    view.serverCopyIndex = values_.storeCopy == "1" ? 1 : 0;
    view.signatureInsIndex = values_.signatureIns == "1" ? 1 : 0;
    view.signature = ShownSignature(values_.signature);
    view.quoteIndex = values_.quote == "1" ? 1 : 0;
    view.checkInterval = ShownInterval(values_);
    return view;
}

std::optional<FormFailure> MailForm::Store(const MailInput& input) {
    // Length is counted in CP932 bytes, so 32 double-byte characters already reach the limit of
    // 64.
    if (input.name != loaded_.userName) {
        if (input.name.size() > static_cast<std::size_t>(kMailTextLimit)) {
            return TooLong(kMailName);
        }
        if (!IsValidName(input.name)) {
            return Invalid(kMailName);
        }
    }
    values_.userName = input.name;

    // Each row binds a control to its input text, its loaded value and the field it writes. The
    // loop then checks and stores the four address fields in this order.
    const struct {
        int control;
        const std::string& text;
        const std::string& loaded;
        std::string& value;
    } addresses[] = {
        {kMailAddress, input.mailAddress, loaded_.mailAddr, values_.mailAddr},
        {kMailReplyAddress, input.replyAddress, loaded_.reply, values_.reply},
        {kMailPopServer, input.popServer, loaded_.popServer, values_.popServer},
        {kMailSmtpServer, input.smtpServer, loaded_.smtpServer, values_.smtpServer},
    };
    for (const auto& address : addresses) {
        if (auto failure =
                CheckAscii(address.control, address.text, address.loaded, kMailTextLimit)) {
            return failure;
        }
        // Stored at once, before the next field is checked, so this field stays stored when a
        // later one fails.
        address.value = address.text;
    }

    // List selections need no check and are stored between the text checks in control order.
    values_.popBeforeSmtp = ZeroOrOne(input.popBeforeSmtpIndex);

    if (auto failure =
            CheckAscii(kMailAccount, input.account, loaded_.popAccount, kMailTextLimit)) {
        return failure;
    }
    values_.popAccount = input.account;
    if (auto failure =
            CheckAscii(kMailPassword, input.password, loaded_.popPassword, kMailPasswordLimit)) {
        return failure;
    }
    values_.popPassword = input.password;

    if (auto failure = CheckPort(kMailPopPort, input.popPort, loaded_.popPort)) {
        return failure;
    }
    values_.popPort = input.popPort;
    if (auto failure = CheckPort(kMailSmtpPort, input.smtpPort, loaded_.smtpPort)) {
        return failure;
    }
    values_.smtpPort = input.smtpPort;

    values_.storeCopy = ZeroOrOne(input.serverCopyIndex);
    values_.signatureIns = ZeroOrOne(input.signatureInsIndex);

    // On success StoreSignature writes values_.signature itself.
    if (auto failure = StoreSignature(input.signature)) {
        return failure;
    }

    values_.quote = ZeroOrOne(input.quoteIndex);

    // The interval shown for the loaded values goes back with its flag as loaded.
    const std::string& interval = input.checkInterval;
    // The comparison is against the shown interval. With the flag off the box shows "0", and
    // leaving it at "0" restores both the hidden interval and the "0" flag.
    if (interval == ShownInterval(loaded_)) {
        values_.checkInterval = loaded_.checkInterval;
        values_.checkIntervalFlag = loaded_.checkIntervalFlag;
        return std::nullopt;
    }
    // An empty box fails here with the too-long message, before the number check.
    if (interval.empty() || interval.size() > static_cast<std::size_t>(kMailIntervalLimit)) {
        return TooLong(kMailCheckInterval);
    }
    // At most two digits with no leading zero: "05" fails, "60" passes, and "61" to "99" fail the
    // range.
    if (!IsPlainNumber(interval, 0, 60)) {
        return Invalid(kMailCheckInterval);
    }
    // Entering "0" only turns the flag off. checkInterval keeps its earlier value, which View then
    // shows as "0".
    if (interval == "0") {
        values_.checkIntervalFlag = "0";
    } else {
        values_.checkInterval = interval;
        values_.checkIntervalFlag = "1";
    }
    return std::nullopt;
}

// The signature as shown for the loaded value goes back as loaded.
std::optional<FormFailure> MailForm::StoreSignature(const std::string& shown) {
    // The comparison is in shown form because shown text does not always convert back to the same
    // bytes. For example, a stored CR byte is shown as CR but would be stored back as backslash-n.
    if (shown == ShownSignature(loaded_.signature)) {
        values_.signature = loaded_.signature;
        return std::nullopt;
    }
    const std::string signature = StoredSignature(shown);
    // Measured after conversion, so each line break counts as two bytes: 58 characters plus one
    // break make 60 and pass.
    if (signature.size() > static_cast<std::size_t>(kMailSignatureLimit)) {
        return TooLong(kMailSignature);
    }
    // Double-byte characters are skipped as pairs, so only single bytes from 0xA0 to 0xDF, or the
    // kNoCp932Form byte, make this false; a trail byte in that range does not.
    const bool noHalfWidthKatakana = EverySingleByte(signature, [](unsigned char byte) {
        return (byte < 0xA0 || byte > 0xDF) && byte != static_cast<unsigned char>(kNoCp932Form);
    });
    // Line breaks are backslash-n pairs by now; any control byte left is refused.
    if (!noHalfWidthKatakana || HasControlByte(signature)) {
        return Invalid(kMailSignature);
    }
    values_.signature = signature;
    return std::nullopt;
}

} // namespace kit
