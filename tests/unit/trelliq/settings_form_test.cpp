/*
 * Checks how a settings dialog's text fields are validated and adopted into kit::SharedSettings. A
 * table of single-field edits on an otherwise valid form expects, for each edit, either no error
 * or a length or content error on that field. Further tests show that validation stops at the
 * first failing field after adopting the fields before it. They also show that a full pass adopts
 * everything and round-trips through FormFromSettings, and how a list selection maps to a COM
 * number and back.
 */
#include "common/text/cp932.h"
#include "trelliq/settings_form.h"
#include "trelliq/trelliq_strings.h"

#include <gtest/gtest.h>

namespace trelliq {
namespace {

// Every field here passes, so a case that changes one field tests only that field; comSelection 2
// stands for COM3.
SettingsForm ValidForm() {
    SettingsForm form;
    form.port = "60060";
    form.port2 = "60061";
    form.serverAddress = "192.168.1.10";
    form.userName = "admin";
    form.password = "p@ss!";
    form.imagePath = "/fw/ap.bin";
    form.comSelection = 2;
    return form;
}

// expected is empty when the text passes; otherwise it holds the field and the kind of error,
// length or content.
struct ValidationCase {
    const char* name;
    SettingsField field;
    std::string text;
    std::optional<FormError> expected;
};

// ComPort takes no text, so a case naming it leaves the form valid.
void SetField(SettingsForm& form, SettingsField field, const std::string& text) {
    switch (field) {
    case SettingsField::Port:
        form.port = text;
        break;
    case SettingsField::Port2:
        form.port2 = text;
        break;
    case SettingsField::ServerAddress:
        form.serverAddress = text;
        break;
    case SettingsField::UserName:
        form.userName = text;
        break;
    case SettingsField::Password:
        form.password = text;
        break;
    case SettingsField::ImagePath:
        form.imagePath = text;
        break;
    case SettingsField::ComPort:
        break;
    }
}

TEST(SettingsFormTest, ChecksEachFieldByItsRule) {
    using F = SettingsField;
    const auto length = [](F field) { return FormError{field, kDataLengthInvalid}; };
    const auto content = [](F field) { return FormError{field, kDataContentInvalid}; };
    // Bounds read from the pairs: a port is 1 to 65535 in at most five characters ("000001" fails
    // on length although its value is 1); an address is empty or 7 to 15 characters of four dotted
    // numbers up to 255; user name and password hold 40 bytes of printable ASCII without space;
    // the image path holds 64.
    const ValidationCase cases[] = {
        {"port 1", F::Port, "1", std::nullopt},
        {"port 65535", F::Port, "65535", std::nullopt},
        {"port 0", F::Port, "0", content(F::Port)},
        {"port 65536", F::Port, "65536", content(F::Port)},
        {"port 12a", F::Port, "12a", content(F::Port)},
        {"port -1", F::Port, "-1", content(F::Port)},
        {"port empty", F::Port, "", length(F::Port)},
        {"port six digits", F::Port, "000001", length(F::Port)},
        {"port2 0", F::Port2, "0", content(F::Port2)},
        {"port2 empty", F::Port2, "", length(F::Port2)},
        {"address empty", F::ServerAddress, "", std::nullopt},
        {"address leading zeros", F::ServerAddress, "192.168.001.010", std::nullopt},
        {"address 6 long", F::ServerAddress, "1.2.34", length(F::ServerAddress)},
        {"address 16 long", F::ServerAddress, "1.2.3.4567890123", length(F::ServerAddress)},
        {"address 256", F::ServerAddress, "1.2.3.256", content(F::ServerAddress)},
        {"address trailing dot", F::ServerAddress, "1.2.3.4.", content(F::ServerAddress)},
        {"address three dots", F::ServerAddress, "1...2345", content(F::ServerAddress)},
        {"address letters", F::ServerAddress, "1.2.3.a4", content(F::ServerAddress)},
        {"user empty", F::UserName, "", std::nullopt},
        {"user all printable", F::UserName, "!~az09", std::nullopt},
        {"user with space", F::UserName, "ad min", content(F::UserName)},
        {"user japanese", F::UserName, kit::Sjis("管理者"), content(F::UserName)},
        {"user 40 bytes", F::UserName, std::string(40, 'u'), std::nullopt},
        {"user 41 bytes", F::UserName, std::string(41, 'u'), length(F::UserName)},
        {"password with space", F::Password, "pa ss", content(F::Password)},
        {"password 41 bytes", F::Password, std::string(41, 'p'), length(F::Password)},
        {"image path 64", F::ImagePath, std::string(64, 'i'), std::nullopt},
        {"image path 65", F::ImagePath, std::string(65, 'i'), length(F::ImagePath)},
        {"image path tab", F::ImagePath, "a\tb", content(F::ImagePath)},
        // A character that CP932 cannot hold, as the dialog reads it.
        {"user not cp932", F::UserName, std::string("user") + kit::kNoCp932Form,
         content(F::UserName)},
        {"password not cp932", F::Password, std::string("pass") + kit::kNoCp932Form,
         content(F::Password)},
        {"port not cp932", F::Port, std::string("1") + kit::kNoCp932Form, content(F::Port)},
    };
    // A fresh form and empty settings for each case keep one case's adoption out of the next.
    for (const auto& c : cases) {
        SettingsForm form = ValidForm();
        SetField(form, c.field, c.text);
        kit::SharedSettings settings;
        EXPECT_EQ(AdoptSettingsForm(form, settings), c.expected) << c.name;
    }
}

TEST(SettingsFormTest, FirstFailingFieldWinsAndFieldsBeforeItAreAdopted) {
    SettingsForm form = ValidForm();
    form.userName = "has space";
    form.imagePath = "also bad";
    kit::SharedSettings settings;
    settings.userName = "old";
    settings.imagePath = "old/path";
    settings.comPort = 5;

    // The user name fails first, so the image path's own error is never reported.
    EXPECT_EQ(AdoptSettingsForm(form, settings),
              (FormError{SettingsField::UserName, kDataContentInvalid}));
    // Port, port2 and address come before the user name and are already adopted; user name, image
    // path and comPort keep their old values.
    EXPECT_EQ(settings.port, 60060);
    EXPECT_EQ(settings.port2, 60061);
    EXPECT_EQ(settings.serverAddress, "192.168.1.10");
    EXPECT_EQ(settings.userName, "old");
    EXPECT_EQ(settings.imagePath, "old/path");
    EXPECT_EQ(settings.comPort, 5);
}

TEST(SettingsFormTest, AdoptsEveryFieldWhenAllPass) {
    kit::SharedSettings settings;
    ASSERT_EQ(AdoptSettingsForm(ValidForm(), settings), std::nullopt);
    kit::SharedSettings expected;
    expected.port = 60060;
    expected.port2 = 60061;
    expected.serverAddress = "192.168.1.10";
    expected.userName = "admin";
    expected.password = "p@ss!";
    expected.imagePath = "/fw/ap.bin";
    // Selection 2 from ValidForm, plus one.
    expected.comPort = 3;
    EXPECT_EQ(settings, expected);
    EXPECT_EQ(FormFromSettings(settings), ValidForm());
}

TEST(SettingsFormTest, SerialPortSelectionMapsToComNumber) {
    // Selection n maps to COM n+1 for 0 to 8; -1 and 9, outside that range, both fall back to
    // COM1.
    const struct {
        int selection;
        int comPort;
    } cases[] = {{-1, 1}, {0, 1}, {1, 2}, {8, 9}, {9, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(ComPortForSelection(c.selection), c.comPort) << c.selection;
    }
    EXPECT_EQ(SelectionForComPort(0), -1); // nothing held yet: nothing selected
    EXPECT_EQ(SelectionForComPort(1), 0);
    EXPECT_EQ(SelectionForComPort(9), 8);
}

TEST(SettingsFormTest, FieldsShowHeldValues) {
    kit::SharedSettings settings; // nothing loaded: zeros and empty texts
    const SettingsForm form = FormFromSettings(settings);
    // Zero ports show as "0", not as empty fields, and COM 0 shows no selection.
    EXPECT_EQ(form.port, "0");
    EXPECT_EQ(form.port2, "0");
    EXPECT_EQ(form.comSelection, -1);
    // The list entry puts a label before COM n, and the label differs between the enabled and
    // disabled flag.
    EXPECT_EQ(ComPortListEntry(3, true), kit::Sjis("有効:COM3"));
    EXPECT_EQ(ComPortListEntry(9, false), kit::Sjis("無効:COM9"));
}

} // namespace
} // namespace trelliq
