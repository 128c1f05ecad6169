/*
 * Checks four text classifiers on console output. They decide which prompt ends a login answer,
 * when a command answer is complete, which step of a password or secret change a prompt names, and
 * whether an answer holds an error phrase.
 */
#include "skyvane/console/prompt.h"

#include <gtest/gtest.h>

namespace skyvane {
namespace {

// "Old Password: " is not the login password prompt even with "Password: " after it. A password
// value or "Password confirmed" before the arrow also leaves the text as Other.
TEST(Prompts, ClassifyPrompt) {
    struct Case {
        std::string_view text;
        PromptKind kind;
    } cases[] = {
        {"\r\nlogin: ", PromptKind::Login},
        {"Password: ", PromptKind::Password},
        {"get wlan\r\n...\r\n-> ", PromptKind::CommandPrompt},
        {"-> login: ", PromptKind::Login}, // the order of the tests decides
        {"Old Password: ", PromptKind::Other},
        {"Old Password: \r\nPassword: ", PromptKind::Other},
        {"AVUP FTP Password: secret\r\n-> ", PromptKind::Other},
        {"Password confirmed\r\n-> ", PromptKind::Other},
        {"->", PromptKind::Other}, // the bare arrow is no prompt
        {"", PromptKind::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyPrompt(c.text), c.kind) << c.text;
}

// A command's answer is complete at the arrow, before its blank has come;
// the login's ClassifyPrompt waits for the blank (the bare arrow case above).
TEST(Prompts, CommandAnswerComplete) {
    // The arrow alone ends an answer with or without its blank, but a lone "-" or "- >" does not.
    struct Case {
        std::string_view answer;
        bool complete;
    } cases[] = {
        {"set wep enable\r\n-> ", true},
        {"set wep enable\r\n->", true},
        {"->", true},
        {"set wep enable\r\n-", false},
        {"- > ", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasCommandPrompt(c.answer), c.complete) << c.answer;
}

// Matching is case-sensitive, and when two prompts appear, the table's order picks between them,
// not their place in the text. A plain "Password: " belongs to ClassifyPrompt and is Other here.
TEST(Prompts, ClassifyChangePrompt) {
    struct Case {
        std::string_view text;
        PromptKind kind;
    } cases[] = {
        {"Old Password: ", PromptKind::OldPassword},
        {"New Password: ", PromptKind::NewPassword},
        {"Type password again to confirm: ", PromptKind::ConfirmPassword},
        {"Password confirmed", PromptKind::PasswordConfirmed},
        {"Old RADIUS shared secret:", PromptKind::OldRadiusSecret},
        {"New RADIUS shared secret:", PromptKind::NewRadiusSecret},
        {"Type RADIUS secret again to confirm:", PromptKind::ConfirmRadiusSecret},
        {"Old Passphrase:", PromptKind::OldPassphrase},
        {"New Passphrase:", PromptKind::NewPassphrase},
        {"Type passphrase again to confirm:", PromptKind::ConfirmPassphrase},
        {"New Password: Old Password: ", PromptKind::OldPassword}, // table order
        {"old password: ", PromptKind::Other},                     // case-sensitive
        {"Password: ", PromptKind::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyChangePrompt(c.text), c.kind) << c.text;
}

// "Invalid" alone is not an error while "Invalid value" is, and both "Too long" and "too many"
// count.
TEST(Prompts, ErrorWords) {
    struct Case {
        std::string_view text;
        bool error;
    } cases[] = {
        {"Not found", true},       {"is not valid", true}, {"Invalid value", true},
        {"Error 3", true},         {"Too long", true},     {"too many", true},
        {"Nothing\r\n-> ", false}, {"OK\r\n-> ", false},   {"Invalid", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasErrorWord(c.text), c.error) << c.text;
}

} // namespace
} // namespace skyvane
