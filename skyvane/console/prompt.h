#pragma once

// How a chunk of console text is judged: which prompt it ends in, which step
// of a password/secret/passphrase change dialogue it asks for, and whether the
// device rejected a command.

#include <string_view>

namespace skyvane {

enum class PromptKind {
    Login = 2,
    Password = 3,
    CommandPrompt = 4,
    OldPassword = 5,
    NewPassword = 6,
    ConfirmPassword = 7,
    PasswordConfirmed = 8,
    Other = 9,
    OldRadiusSecret = 11,
    NewRadiusSecret = 12,
    ConfirmRadiusSecret = 13,
    OldPassphrase = 15,
    NewPassphrase = 16,
    ConfirmPassphrase = 17,
};

PromptKind ClassifyChangePrompt(std::string_view text);
PromptKind ClassifyPrompt(std::string_view text);
bool HasErrorWord(std::string_view text);

} // namespace skyvane
