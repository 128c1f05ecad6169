#pragma once

// What saving and restoring a device's settings share on top of the console
// login: the save file they name (a plain name in the program folder, with
// the device's IP going with every result so that a batch finds the row), and
// the answer to the last command line, collected across the pieces it may
// arrive in.

#include "skyvane/operations/console_answer.h"
#include "skyvane/operations/console_operation.h"

#include <filesystem>
#include <string>

namespace skyvane {

class SettingsOperation : public ConsoleOperation {
public:
    static constexpr std::size_t kMaxAnswerBytes = ConsoleAnswer::kMaxBytes;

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
    std::optional<PromptKind> collectAnswer(std::string_view text) { return answer_.collect(text); }
    const std::string& answer() const { return answer_.text(); }
    void clearAnswer() { answer_.clear(); }

private:
    std::filesystem::path programDirectory_;
    std::filesystem::path saveFile_;
    ConsoleAnswer answer_; // since the last line sent
};

} // namespace skyvane
