/*
 * Classifies text from the device console by substring search. ClassifyChangePrompt checks a fixed
 * table in order and returns the first match. ClassifyPrompt consults it first, so a change
 * dialogue's prompts never count as a login, password or command prompt. HasCommandPrompt and
 * HasErrorWord only look for fragments anywhere in the text.
 */
#include "skyvane/console/prompt.h"

#include <array>
#include <utility>

namespace skyvane {
namespace {

// The command prompt without its blank.
constexpr std::string_view kCommandPromptArrow = kCommandPrompt.substr(0, 2);

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

} // namespace

PromptKind ClassifyChangePrompt(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, PromptKind>, 10> kPrompts{{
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
    }};
    // The first table entry found anywhere in the text wins, so the table's order decides when a
    // text contains several prompts.
    for (const auto& [part, kind] : kPrompts) {
        if (Contains(text, part))
            return kind;
    }
    return PromptKind::Other;
}

PromptKind ClassifyPrompt(std::string_view text) {
    // A change dialogue's "Old Password: " must never pass for the login
    // password prompt, nor a settings listing's "AVUP FTP Password: ".
    if (ClassifyChangePrompt(text) != PromptKind::Other)
        return PromptKind::Other;
    // Login is tested before "Password: ", so a text that holds both classifies as Login.
    if (Contains(text, "login: "))
        return PromptKind::Login;
    // "AVUP FTP Password: " contains "Password: ", so it has to be ruled out before the password
    // test.
    if (Contains(text, "AVUP FTP Password: "))
        return PromptKind::Other;
    if (Contains(text, "Password: "))
        return PromptKind::Password;
    if (Contains(text, kCommandPrompt))
        return PromptKind::CommandPrompt;
    return PromptKind::Other;
}

// Only the arrow of kCommandPrompt is sought, so an answer counts as having the prompt even
// without the blank after it.
bool HasCommandPrompt(std::string_view answer) {
    return Contains(answer, kCommandPromptArrow);
}

bool HasErrorWord(std::string_view text) {
    // Each word ends in a blank, so "Not " matches "Not found" but not "Nothing".
    for (const std::string_view word : {"Not ", "not ", "Invalid ", "Error ", "Too ", "too "}) {
        if (Contains(text, word))
            return true;
    }
    return false;
}

} // namespace skyvane
