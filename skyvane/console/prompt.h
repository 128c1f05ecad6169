#pragma once

// How a chunk of console text is judged: which prompt it ends in, whether a
// command's answer is complete, which step of a password/secret/passphrase
// change dialogue it asks for, and whether the device rejected a command.
// Every operation on a device's console asks here; none tests a prompt's text
// by itself.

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

// The prompt the console writes when it is ready for a command line.
inline constexpr std::string_view kCommandPrompt = "-> ";

PromptKind ClassifyChangePrompt(std::string_view text);
// Which prompt a text ends in. The prompts are recognised whole, each with
// its blank ("login: ", "Password: ", kCommandPrompt): the login reads each
// received piece with this, and a command's answer is checked with it for a
// login or password prompt, which is no answer.
PromptKind ClassifyPrompt(std::string_view text);
// Whether a command's answer, collected across the pieces it arrives in, has
// reached the command prompt. Its arrow "->" is enough: the blank after it may
// still be on its way, and the answer is complete without it. (The login
// waits for the whole kCommandPrompt, as for its other prompts; a bare arrow
// there is no prompt yet.)
bool HasCommandPrompt(std::string_view answer);
bool HasErrorWord(std::string_view text);

} // namespace skyvane
