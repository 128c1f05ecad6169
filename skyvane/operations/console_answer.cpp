/*
 * Appends each console chunk to the stored answer unless the combined text reads as a login or
 * password prompt.
 */
#include "skyvane/operations/console_answer.h"

namespace skyvane {

std::optional<PromptKind> ConsoleAnswer::collect(std::string_view chunk) {
    std::string answer = text_ + std::string(chunk);
    const PromptKind prompt = ClassifyPrompt(answer);
    if (prompt == PromptKind::Login || prompt == PromptKind::Password)
        return std::nullopt;
    text_ = std::move(answer);
    return prompt;
}

} // namespace skyvane
