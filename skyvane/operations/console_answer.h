#pragma once

// The answer to the last command line sent to a device's console, collected
// across the pieces it may arrive in. An answer is complete once
// HasCommandPrompt (skyvane/console/prompt.h) finds the command prompt in it.

#include "skyvane/console/prompt.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace skyvane {

class ConsoleAnswer {
public:
    // An answer that grows beyond this without a prompt is given up.
    static constexpr std::size_t kMaxBytes = 1 << 20;

    // Adds a received chunk and says how the answer so far reads;
    // std::nullopt (and the chunk is dropped) when it reads as a login or
    // password prompt, which is no answer to a command.
    std::optional<PromptKind> collect(std::string_view chunk);
    const std::string& text() const { return text_; }
    void clear() { text_.clear(); }

private:
    std::string text_;
};

} // namespace skyvane
