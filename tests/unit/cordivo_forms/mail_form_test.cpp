// The mail settings dialog's form model: what the controls show for the
// stored values and the checks of "更新" in their order.

#include "common/text/cp932.h"
#include "cordivo/forms/mail_form.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

// Sample holds the stored strings each test starts from: the signature keeps its line break as
// backslash and n, and checkIntervalFlag "1" lets View show the stored interval 15.
MailValues Sample() {
    MailValues v;
    v.version = "1.02";
    v.userName = Sjis("山田　太郎");
    v.mailAddr = "taro@example.jp";
    v.reply = "reply@example.jp";
    v.popServer = "pop.example.jp";
    v.smtpServer = "smtp.example.jp";
    v.popBeforeSmtp = "1";
    v.popAccount = "taro";
    v.popPassword = "p=ss word";
    v.popPort = "110";
    v.smtpPort = "587";
    v.storeCopy = "1";
    v.signatureIns = "1";
    v.signature = Sjis("山田\\n営業部");
    v.quote = "0";
    v.checkInterval = "15";
    v.checkIntervalFlag = "1";
    return v;
}

// AsShown copies every View field into a MailInput, as if the user pressed "更新" without touching a
// control, so Store sees exactly what Load showed; the tests then edit one field to see only that
// field checked.
MailInput AsShown(const MailForm& form) {
    const MailView v = form.View();
    MailInput in;
    in.name = v.name;
    in.mailAddress = v.mailAddress;
    in.replyAddress = v.replyAddress;
    in.popServer = v.popServer;
    in.smtpServer = v.smtpServer;
    in.popBeforeSmtpIndex = v.popBeforeSmtpIndex;
    in.popPort = v.popPort;
    in.smtpPort = v.smtpPort;
    in.account = v.account;
    in.password = v.password;
    in.serverCopyIndex = v.serverCopyIndex;
    in.signatureInsIndex = v.signatureInsIndex;
    in.signature = v.signature;
    in.quoteIndex = v.quoteIndex;
    in.checkInterval = v.checkInterval;
    return in;
}

TEST(MailFormTest, ShowsTheStoredValues) {
    MailForm form;
    form.Load(Sample());
    MailView view = form.View();
    // The stored two bytes backslash and n come back as a real line break in the view.
    EXPECT_EQ(view.signature, Sjis("山田\n営業部"));
    EXPECT_EQ(view.serverCopyIndex, 1) << "\"1\" shows しない";
    EXPECT_EQ(view.popBeforeSmtpIndex, 1);
    EXPECT_EQ(view.signatureInsIndex, 1);
    EXPECT_EQ(view.quoteIndex, 0);
    EXPECT_EQ(view.checkInterval, "15");

    // Empty ports show the defaults 110 and 25, and values() takes the 110 as well.
    MailValues empty;
    // With checkIntervalFlag "0" the view shows interval 0 even though 15 is stored.
    empty.checkIntervalFlag = "0";
    empty.checkInterval = "15";
    empty.signature = Sjis("ソn\\\\n"); // a second byte "\" before "n" is no line break
    form.Load(empty);
    view = form.View();
    EXPECT_EQ(view.popPort, "110");
    EXPECT_EQ(view.smtpPort, "25");
    EXPECT_EQ(form.values().popPort, "110") << "kept as shown";
    EXPECT_EQ(view.checkInterval, "0") << "the check is off";
    EXPECT_EQ(view.popBeforeSmtpIndex, 1) << "only \"0\" shows しない";
    EXPECT_EQ(view.serverCopyIndex, 0);
    // Trace of the bytes ソ, n, \, \, n: ソ is read as one double-byte character, so its second byte
    // and the following n stay as they are; the next backslash stays; only the last backslash-n
    // pair becomes a line break.
    EXPECT_EQ(view.signature, Sjis("ソn\\\n"));

    // Load itself writes "0" into an empty stored interval, not only into the view.
    empty = {};
    form.Load(empty);
    EXPECT_EQ(form.values().checkInterval, "0");
}

// Storing exactly what was shown must give back Sample unchanged, so every conversion from view to
// stored value (line break to backslash-n, each index back to "0" or "1") has to reverse the one
// Load made.
TEST(MailFormTest, ValuesStoredUnchangedStayTheSame) {
    MailForm form;
    form.Load(Sample());
    EXPECT_EQ(form.Store(AsShown(form)), std::nullopt);
    EXPECT_EQ(form.values(), Sample());
}

// What the user did not change goes back as it was loaded, unchecked, even
// where the handset holds what the checks would refuse; a change is checked.
TEST(MailFormTest, UntouchedTextsGoBackAsLoadedUnchecked) {
    // Each field below breaks a rule that Store enforces on a changed value, as the cases of
    // UpdateChecksEachControlInOrder show.
    MailValues odd = Sample();
    odd.userName = "Taro, Y.";              // a forbidden sign
    odd.mailAddr = Sjis("太郎@example.jp"); // a double-byte character
    odd.popPassword = std::string(41, 'p'); // too long
    odd.popPort = "0110";                   // a leading zero
    odd.signature = Sjis("ｶﾀｶﾅ") + "\t";    // half-width katakana, a control byte
    odd.checkInterval = "99";               // above 60
    MailForm form;
    form.Load(odd);
    // Nothing is refused and the values come back byte for byte, so Store checks only what differs
    // from what it showed.
    EXPECT_EQ(form.Store(AsShown(form)), std::nullopt);
    EXPECT_EQ(form.values(), odd);

    // Changing only the name brings back its check: the comma is refused, while the untouched odd
    // fields still cause no failure.
    MailInput changed = AsShown(form);
    changed.name = "Taro, Z.";
    EXPECT_EQ(form.Store(changed), Invalid(kMailName));
}

// Each case starts from a freshly loaded Sample and makes one edit to the shown input. It expects
// Store to return its first failure, or nullopt when every check passes; check, when set, inspects
// values() after that Store.
TEST(MailFormTest, UpdateChecksEachControlInOrder) {
    struct Case {
        const char* what;
        void (*edit)(MailInput&);
        std::optional<FormFailure> failure;
        void (*check)(const MailValues&);
    };
    const Case cases[] = {
        {"signature 29 + 29",
         [](MailInput& in) { in.signature = std::string(29, 'a') + "\n" + std::string(29, 'b'); },
         std::nullopt,
         [](const MailValues& v) {
             // Worked sizes: 29 + 2 for backslash-n + 29 gives 60 stored bytes and passes. CR LF
             // also yields 60 bytes, so the pair is stored as a single backslash-n. 30 + 29 would
             // make 61 bytes and is too long.
             EXPECT_EQ(v.signature, std::string(29, 'a') + "\\n" + std::string(29, 'b'));
         }},
        {"signature 29 + 29 with CR LF",
         [](MailInput& in) { in.signature = std::string(29, 'a') + "\r\n" + std::string(29, 'b'); },
         std::nullopt, [](const MailValues& v) { EXPECT_EQ(v.signature.size(), 60u); }},
        {"signature 30 + 29",
         [](MailInput& in) { in.signature = std::string(30, 'a') + "\n" + std::string(29, 'b'); },
         TooLong(kMailSignature), nullptr},
        {"signature with half-width katakana", [](MailInput& in) { in.signature = Sjis("ｶﾀｶﾅ"); },
         Invalid(kMailSignature), nullptr},
        {"signature with a character CP932 lacks",
         [](MailInput& in) { in.signature = std::string("Sales") + kNoCp932Form; },
         Invalid(kMailSignature), nullptr},
        {"signature in double-byte characters",
         [](MailInput& in) { in.signature = Sjis("カタカナ"); }, std::nullopt, nullptr},
        {"interval 0 keeps the interval", [](MailInput& in) { in.checkInterval = "0"; },
         std::nullopt,
         [](const MailValues& v) {
             // Interval 0 turns the flag off and keeps the interval stored before, 15.
             EXPECT_EQ(v.checkInterval, "15");
             EXPECT_EQ(v.checkIntervalFlag, "0");
         }},
        {"interval 5", [](MailInput& in) { in.checkInterval = "5"; }, std::nullopt,
         [](const MailValues& v) {
             // A non-zero interval is stored and turns the flag on.
             EXPECT_EQ(v.checkInterval, "5");
             EXPECT_EQ(v.checkIntervalFlag, "1");
         }},
        {"interval 60", [](MailInput& in) { in.checkInterval = "60"; }, std::nullopt, nullptr},
        {"interval 05", [](MailInput& in) { in.checkInterval = "05"; }, Invalid(kMailCheckInterval),
         nullptr},
        {"interval 61", [](MailInput& in) { in.checkInterval = "61"; }, Invalid(kMailCheckInterval),
         nullptr},
        {"interval empty", [](MailInput& in) { in.checkInterval = ""; },
         TooLong(kMailCheckInterval), nullptr},
        {"POP port 0110", [](MailInput& in) { in.popPort = "0110"; }, Invalid(kMailPopPort),
         nullptr},
        {"POP port empty", [](MailInput& in) { in.popPort = ""; }, Invalid(kMailPopPort), nullptr},
        {"SMTP port 65536", [](MailInput& in) { in.smtpPort = "65536"; }, Invalid(kMailSmtpPort),
         nullptr},
        {"SMTP port of 6 digits", [](MailInput& in) { in.smtpPort = "100000"; },
         TooLong(kMailSmtpPort), nullptr},
        {"server copy する stores 0", [](MailInput& in) { in.serverCopyIndex = 0; }, std::nullopt,
         [](const MailValues& v) { EXPECT_EQ(v.storeCopy, "0"); }},
        {"name with a comma", [](MailInput& in) { in.name = "Taro, Yamada"; }, Invalid(kMailName),
         nullptr},
        {"name with a colon", [](MailInput& in) { in.name = "Taro:"; }, Invalid(kMailName),
         nullptr},
        {"name with a line break", [](MailInput& in) { in.name = "Taro\r\nUserName=x"; },
         Invalid(kMailName), nullptr},
        {"name with a character CP932 lacks",
         [](MailInput& in) { in.name = std::string("Ren") + kNoCp932Form + "e"; },
         Invalid(kMailName), nullptr},
        {"name in half-width katakana", [](MailInput& in) { in.name = Sjis("ﾀﾛｳ"); }, std::nullopt,
         nullptr},
        {"name of 65 bytes", [](MailInput& in) { in.name = std::string(65, 'n'); },
         TooLong(kMailName), nullptr},
        {"address with a double-byte character",
         [](MailInput& in) { in.replyAddress = Sjis("太郎@example.jp"); },
         Invalid(kMailReplyAddress), nullptr},
        {"SMTP server of 65 bytes", [](MailInput& in) { in.smtpServer = std::string(65, 's'); },
         TooLong(kMailSmtpServer), nullptr},
        {"password of 41 bytes", [](MailInput& in) { in.password = std::string(41, 'p'); },
         TooLong(kMailPassword), nullptr},
        {"account with a tab", [](MailInput& in) { in.account = "ta\tro"; }, Invalid(kMailAccount),
         nullptr},
        {"first failure wins",
         [](MailInput& in) {
             // Three fields fail here, but only the password is reported, so the password is
             // checked before the POP port and the interval.
             in.checkInterval = "99";
             in.popPort = "x";
             in.password = std::string(41, 'p');
         },
         TooLong(kMailPassword), nullptr},
    };
    // A new form for each case keeps one case's Store from affecting the next.
    for (const auto& c : cases) {
        MailForm form;
        form.Load(Sample());
        MailInput input = AsShown(form);
        c.edit(input);
        EXPECT_EQ(form.Store(input), c.failure) << c.what;
        if (c.check != nullptr) {
            c.check(form.values());
        }
    }
}

// An interval of 0 is stored as flag "0" with 15 kept; a form loaded from those values shows 0 and
// still holds 15.
TEST(MailFormTest, IntervalZeroShowsZeroOnTheNextFetch) {
    MailForm form;
    form.Load(Sample());
    MailInput input = AsShown(form);
    input.checkInterval = "0";
    ASSERT_EQ(form.Store(input), std::nullopt);
    MailForm next;
    next.Load(form.values());
    EXPECT_EQ(next.View().checkInterval, "0");
    EXPECT_EQ(next.values().checkInterval, "15");
}

} // namespace
} // namespace kit
