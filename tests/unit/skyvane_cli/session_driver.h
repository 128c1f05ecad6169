#pragma once

// What the skyvane-cli tests share: a command line as its words, a message line
// as the command prints it, and the worker's side of a batch session (the
// search result, then one result for each block the session posts).

#include "common/text/cp932.h"
#include "skyvane/cli/cli_session.h"
#include "skyvane/operations/skyvane_strings.h"

#include <cstddef>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace skyvane::cli::test {

inline std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The line the command prints for message `id`.
inline std::string Message(int id) {
    return std::to_string(id) + ' ' + kit::Cp932ToUtf8Lossy(SkyvaneStrings().Text(id)) + '\n';
}

inline MessageBlockPtr SearchFound(std::vector<DeviceRecord> devices) {
    auto result = MessageBlock::make(code::ResultOf(code::kStartSearch));
    result->ok = true;
    result->devices = std::move(devices);
    return result;
}

// The result of the block started with `start` for the device at `ip`.
inline MessageBlockPtr BatchResult(std::uint32_t start, const std::string& ip, bool ok,
                                   int message = 0) {
    auto result = MessageBlock::make(code::ResultOf(start));
    result->ok = ok;
    result->messageId = message;
    result->text = ip;
    return result;
}

// From `step` on, answers each block the session posts with `answer(block, n)`
// (n counts the answers from 0) until the session ends; `answers` is how many
// the test has. Fails when the session neither ends nor posts one block.
inline std::optional<int>
AnswerEachBlock(Session& session, SessionStep step, std::size_t answers,
                const std::function<MessageBlockPtr(const MessageBlock&, std::size_t)>& answer) {
    std::size_t next = 0;
    while (!step.exitCode) {
        if (step.posts.size() != 1 || next >= answers) {
            ADD_FAILURE() << "the session neither ended nor posted one block";
            return std::nullopt;
        }
        const MessageBlockPtr result = answer(*step.posts[0], next);
        ++next;
        step = session.OnResult(*result);
    }
    return step.exitCode;
}

} // namespace skyvane::cli::test
