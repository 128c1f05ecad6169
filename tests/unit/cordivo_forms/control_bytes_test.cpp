// One rule for control bytes in the texts a user gives the handset's data
// files: the phone book entry editor's name, the phone book CSV import's name
// and the mail signature refuse the same bytes and take the same others.

#include "common/text/cp932.h"
#include "cordivo/data/phone_book_csv.h"
#include "cordivo/forms/mail_form.h"
#include "cordivo/forms/phone_book_entry_form.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

class NoQuestions : public ImportMessages {
public:
    bool AskYesNo(const std::string&) override { return true; }
    void ShowError(const std::string&) override {}
};

bool EntryEditorRefuses(const std::string& name) {
    return CheckPhoneBookEntry({name, "R", "", ""}).has_value();
}

bool CsvImportRefuses(const std::string& name) {
    PhoneBook book;
    NoQuestions messages;
    const std::string file = "header\r\n\"1\",\"" + name + "\",\"R\",\"\",\"\"\r\n";
    return ImportPhoneBookText(file, book, messages) != ImportOutcome::Imported;
}

bool MailSignatureRefuses(const std::string& signature) {
    MailForm form;
    form.Load({});
    MailInput input;
    input.popPort = "110";
    input.smtpPort = "25";
    input.checkInterval = "0";
    input.signature = signature;
    return form.Store(input).has_value();
}

TEST(ControlBytes, TheNameEditorTheCsvImportAndTheMailSignatureShareOneRule) {
    const struct {
        const char* what;
        std::string text;
        bool refused;
    } cases[] = {
        {"TAB", "a\tb", true},
        {"NUL", std::string("a\0b", 3), true},
        {"ESC",
         "a\x1b"
         "b",
         true},
        {"0x1A",
         "a\x1a"
         "b",
         true},
        {"0x1F",
         "a\x1f"
         "b",
         true},
        {"DEL",
         "a\x7f"
         "b",
         true},
        {"blank", "a b", false},
        {"digits and signs", "a-1_#*", false},
        {"double-byte with a backslash second byte", Sjis("表示"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EntryEditorRefuses(c.text), c.refused) << "entry editor: " << c.what;
        EXPECT_EQ(CsvImportRefuses(c.text), c.refused) << "CSV import: " << c.what;
        EXPECT_EQ(MailSignatureRefuses(c.text), c.refused) << "mail signature: " << c.what;
    }
    // A lone CR: no name holds one; in the signature it is a line break,
    // stored as backslash and n.
    EXPECT_TRUE(EntryEditorRefuses("a\rb"));
    EXPECT_TRUE(CsvImportRefuses("a\rb"));
    EXPECT_FALSE(MailSignatureRefuses("a\rb"));
}

} // namespace
} // namespace kit
