/*
 * Saves a device's settings to a file over its console. After login, onLoggedIn reads the command
 * list, opens a .partial file beside the target and writes the header. sendNext then sends one
 * command at a time, and onSessionText collects each answer until the arrow appears and appends
 * it. After the last command a quit goes out (kClosing), and the session closing or the answer
 * timer then has finishSave rename the partial file over the target. kSending marks a command in
 * flight and kCancelling a quit after a cancel; every other end fails, and the destructor removes
 * the partial file.
 */
#include "skyvane/console/save_settings_operation.h"

#include "common/platform/atomic_file.h"
#include "skyvane/console/program_file.h"
#include "skyvane/console/save_file_format.h"
#include "skyvane/console/skyvane_strings.h"

namespace skyvane {

SaveSettingsOperation::SaveSettingsOperation(OperationPort& port,
                                             std::filesystem::path programDirectory)
    : ConsoleOperation(port, code::kStartSaveSettings),
      programDirectory_(std::move(programDirectory)) {}

// partialFile_ is set only from the opening of the partial file until a successful rename, so a
// save that stops in between removes its partial file here.
SaveSettingsOperation::~SaveSettingsOperation() {
    if (!partialFile_.empty()) {
        file_.close();
        std::error_code ec;
        std::filesystem::remove(partialFile_, ec);
    }
}

std::optional<int> SaveSettingsOperation::checkRequest() {
    setFailureText(request().ip);
    // A file name that ProgramFilePath rejects ends the request with kFileUnreadable.
    const auto path = ProgramFilePath(programDirectory_, request().fileName);
    if (!path)
        return msg::kFileUnreadable;
    saveFile_ = *path;
    return std::nullopt;
}

bool SaveSettingsOperation::append(std::string_view text) {
    // Flushing after each piece makes a write error show in good() at once, so the step that wrote
    // the piece can fail.
    file_.write(text.data(), static_cast<std::streamsize>(text.size()));
    file_.flush();
    return file_.good();
}

Step SaveSettingsOperation::onLoggedIn(std::string_view) {
    const auto list = kit::ReadWholeFile(programDirectory_ / kCommandListFileName);
    if (!list)
        return fail(msg::kFileUnreadable);
    auto commands = ReadCommandSection(*list, request().kind);
    // An empty section is refused like an unreadable one, since the save would hold only the
    // header.
    if (!commands || commands->empty())
        return fail(msg::kFileUnreadable);
    commands_ = std::move(*commands);
    // A save file marked read-only is not replaced.
    std::error_code ec;
    // Only an existing file without owner write permission stops the save; a status error lets it
    // go on.
    const auto status = std::filesystem::status(saveFile_, ec);
    if (!ec && std::filesystem::exists(status) &&
        (status.permissions() & std::filesystem::perms::owner_write) ==
            std::filesystem::perms::none)
        return fail(msg::kFileUnreadable);
    // The listing goes to a .partial file beside the target, so an existing save stays as it is
    // until finishSave renames the finished file over it.
    std::filesystem::path partial = saveFile_;
    partial += ".partial";
    file_.open(partial, std::ios::binary | std::ios::trunc);
    if (!file_.is_open())
        return fail(msg::kFileUnreadable);
    partialFile_ = std::move(partial);
    if (!append(SaveFileHeader(request().password)))
        return fail(msg::kFileUnwritable);
    return sendNext();
}

Step SaveSettingsOperation::sendNext() {
    answer_.clear();
    // next_ counts the commands already sent; once all have gone out, quit is sent instead and the
    // state turns to kClosing.
    if (next_ == commands_.size()) {
        if (!sendLine("quit"))
            return fail(msg::kNetworkFailed);
        restartTimer(kAnswerMs);
        setState(kClosing);
        return Step::Running;
    }
    if (!sendLine(commands_[next_++]))
        return fail(msg::kNetworkFailed);
    restartTimer(kAnswerMs);
    setState(kSending);
    return Step::Running;
}

Step SaveSettingsOperation::onSessionText(std::string_view text) {
    if (state() != kSending)
        return Step::Running;
    // The answer is built on a copy, so a piece that ends in a login or password prompt never
    // joins answer_.
    std::string answer = answer_ + std::string(text);
    const PromptKind prompt = classifyPrompt(answer);
    // A login or password prompt is no answer to a display command.
    if (prompt == PromptKind::Login || prompt == PromptKind::Password)
        return Step::Running;
    answer_ = std::move(answer);
    if (answer_.find("->") == std::string::npos) {
        // A long answer may come in several pieces; the answer timer that
        // runs since the command went out bounds the wait.
        return answer_.size() > kMaxAnswerBytes ? fail(msg::kTryAgain) : Step::Running;
    }
    port().stopTimer();
    if (!append(SaveTranscript(answer_)))
        return fail(prompt == PromptKind::CommandPrompt ? msg::kFileUnwritable
                                                        : msg::kFileUnreadable);
    return sendNext();
}

// Each state gets its own outcome when the answer timer runs out.
Step SaveSettingsOperation::onSessionTimer() {
    switch (state()) {
    case kSending:
        // Part of an answer came but never its prompt: the listing is incomplete.
        return fail(answer_.empty() ? msg::kNetworkFailed : msg::kTryAgain);
    case kCancelling:
        return fail(msg::kCancelled);
    case kClosing:
        // After quit the whole listing is already written, so a device that stays silent still
        // completes the save.
        return finishSave();
    default:
        return fail(msg::kNetworkFailed);
    }
}

Step SaveSettingsOperation::finishSave() {
    file_.close();
    std::error_code ec;
    // file_.fail() is read after close, so a final flush that fails also counts as unwritable.
    std::filesystem::rename(partialFile_, saveFile_, ec);
    if (ec || file_.fail())
        return fail(msg::kFileUnwritable);
    partialFile_.clear();
    return succeed(request().ip);
}

Step SaveSettingsOperation::onSessionCancel() {
    // A cancel acts only while a command is in flight; in kClosing the save finishes anyway.
    if (state() != kSending)
        return Step::Running;
    // quit ends the session, so onSessionClosed or the timer reports kCancelled; partialFile_
    // stays set and the destructor removes it.
    if (!sendLine("quit"))
        return fail(msg::kCancelled);
    restartTimer(kAnswerMs);
    setState(kCancelling);
    return Step::Running;
}

Step SaveSettingsOperation::onSessionClosed(int) {
    switch (state()) {
    case kCancelling:
        return fail(msg::kCancelled);
    case kClosing:
        return finishSave();
    // A close in any state but kCancelling or kClosing means the device hung up during the
    // listing.
    default:
        return fail(msg::kNetworkFailed);
    }
}

} // namespace skyvane
