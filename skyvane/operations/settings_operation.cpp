#include "skyvane/operations/settings_operation.h"

#include "skyvane/console/program_file.h"

namespace skyvane {

SettingsOperation::SettingsOperation(OperationPort& port, std::uint32_t startCode,
                                     std::filesystem::path programDirectory)
    : ConsoleOperation(port, startCode), programDirectory_(std::move(programDirectory)) {}

bool SettingsOperation::resolveSaveFile() {
    setFailureText(request().ip);
    const auto path = ProgramFilePath(programDirectory_, request().fileName);
    if (!path)
        return false;
    saveFile_ = *path;
    return true;
}

std::optional<PromptKind> SettingsOperation::collectAnswer(std::string_view text) {
    std::string answer = answer_ + std::string(text);
    const PromptKind prompt = classifyPrompt(answer);
    if (prompt == PromptKind::Login || prompt == PromptKind::Password)
        return std::nullopt;
    answer_ = std::move(answer);
    return prompt;
}

bool SettingsOperation::HasCommandPrompt(std::string_view answer) {
    return answer.find("->") != std::string_view::npos;
}

} // namespace skyvane
