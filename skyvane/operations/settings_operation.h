#pragma once

// What saving and restoring a device's settings share on top of the console
// login: the save file they name (a plain name in the program folder, with
// the device's IP going with every result so that a batch finds the row), and
// the answer to the last command line, collected across the pieces it may
// arrive in.

#include "skyvane/operations/console_operation.h"

#include <filesystem>
#include <string>

namespace skyvane {

class SettingsOperation : public ConsoleOperation {
public:
    // An answer that grows beyond this without a prompt is given up.
    static constexpr std::size_t kMaxAnswerBytes = 1 << 20;

protected:
    SettingsOperation(OperationPort& port, std::uint32_t startCode,
                      std::filesystem::path programDirectory);

    // Puts the device's IP into every result and finds the request's file in
    // the program folder; false when the name is not a plain file name.
    bool resolveSaveFile();
    const std::filesystem::path& programDirectory() const { return programDirectory_; }
    const std::filesystem::path& saveFile() const { return saveFile_; }

    // Adds a received chunk to the answer and says how the answer so far
    // reads; std::nullopt (and the chunk is dropped) when it reads as a login
    // or password prompt, which is no answer to a command.
    std::optional<PromptKind> collectAnswer(std::string_view text);
    const std::string& answer() const { return answer_; }
    void clearAnswer() { answer_.clear(); }
    // An answer is complete once the command prompt has come; the bare "->"
    // is tested, since the blank after it may still be on its way.
    static bool HasCommandPrompt(std::string_view answer);

private:
    std::filesystem::path programDirectory_;
    std::filesystem::path saveFile_;
    std::string answer_; // since the last line sent
};

} // namespace skyvane
