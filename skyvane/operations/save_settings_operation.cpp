/*
 * Saves a device's settings listing into a file. After login it reads the device kind's command
 * section from the command list file, opens "<save file>.partial" and writes a header. It then
 * sends each command and appends the transcript of its answer once the command prompt shows. After
 * the last command it sends "quit"; when the session closes or the answer timer ends, the partial
 * file is renamed over the save file and the operation succeeds with the device IP. Until that
 * rename, the destructor removes the partial file, so an earlier save file stays as it was.
 */
#include "skyvane/operations/save_settings_operation.h"

#include "common/platform/atomic_file.h"
#include "skyvane/console/save_file_format.h"
#include "skyvane/operations/skyvane_strings.h"

namespace skyvane {

SaveSettingsOperation::SaveSettingsOperation(OperationPort& port,
                                             std::filesystem::path programDirectory)
    : SettingsOperation(port, code::kStartSaveSettings, std::move(programDirectory)) {}

SaveSettingsOperation::~SaveSettingsOperation() {
    // partialFile_ is non-empty only between a successful open and a successful rename.
    if (!partialFile_.empty()) {
        file_.close();
        std::error_code ec;
        std::filesystem::remove(partialFile_, ec);
    }
}

std::optional<int> SaveSettingsOperation::checkRequest() {
    if (!resolveSaveFile())
        return msg::kFileUnreadable;
    return std::nullopt;
}

bool SaveSettingsOperation::append(std::string_view text) {
    file_.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Flushing after each write lets good() report a write error for this piece at once.
    file_.flush();
    return file_.good();
}

Step SaveSettingsOperation::onLoggedIn(std::string_view) {
    const auto list = kit::ReadWholeFile(programDirectory() / kCommandListFileName);
    if (!list)
        return fail(msg::kFileUnreadable);
    auto commands = ReadCommandSection(*list, request().kind);
    if (!commands || commands->empty())
        return fail(msg::kFileUnreadable);
    commands_ = std::move(*commands);
    // A save file marked read-only is not replaced.
    if (kit::IsMarkedReadOnly(saveFile()))
        return fail(msg::kFileUnreadable);
    std::filesystem::path partial = saveFile();
    partial += ".partial";
    file_.open(partial, std::ios::binary | std::ios::trunc);
    if (!file_.is_open())
        return fail(msg::kFileUnreadable);
    partialFile_ = std::move(partial);
    // The header is built from the request's login password.
    if (!append(SaveFileHeader(request().password)))
        return fail(msg::kFileUnwritable);
    return sendNext();
}

Step SaveSettingsOperation::sendNext() {
    clearAnswer();
    // After the last command, "quit" goes out and kClosing waits for the close or the 2 s timer.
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
    const auto prompt = collectAnswer(text);
    if (!prompt)
        return Step::Running;
    // A collected answer without the command prompt is still incomplete.
    if (!HasCommandPrompt(answer())) {
        // A long answer may come in several pieces; the answer timer that
        // runs since the command went out bounds the wait.
        return answer().size() > kMaxAnswerBytes ? fail(msg::kTryAgain) : Step::Running;
    }
    // Stopped before the write; sendNext restarts it for the next line.
    port().stopTimer();
    if (!append(SaveTranscript(answer())))
        return fail(*prompt == PromptKind::CommandPrompt ? msg::kFileUnwritable
                                                         : msg::kFileUnreadable);
    return sendNext();
}

Step SaveSettingsOperation::onSessionTimer() {
    switch (state()) {
    case kSending:
        // Part of an answer came but never its prompt: the listing is incomplete.
        return fail(answer().empty() ? msg::kNetworkFailed : msg::kTryAgain);
    case kCancelling:
        return fail(msg::kCancelled);
    // The listing is complete once "quit" went out, so a device that stays connected for 2 s still
    // counts as saved.
    case kClosing:
        return finishSave();
    default:
        return fail(msg::kNetworkFailed);
    }
}

Step SaveSettingsOperation::finishSave() {
    file_.close();
    // A failed close or rename leaves partialFile_ set, so the destructor removes the file.
    if (file_.fail() || !kit::RenameOver(partialFile_, saveFile()))
        return fail(msg::kFileUnwritable);
    partialFile_.clear();
    return succeed(request().ip);
}

Step SaveSettingsOperation::onSessionCancel() {
    // A cancel outside kSending is ignored, so a save that is already closing still finishes.
    if (state() != kSending)
        return Step::Running;
    // If "quit" cannot go out, the cancel fails at once instead of waiting.
    if (!sendLine("quit"))
        return fail(msg::kCancelled);
    restartTimer(kAnswerMs);
    setState(kCancelling);
    return Step::Running;
}

Step SaveSettingsOperation::onSessionClosed(int) {
    switch (state()) {
    // A close after a cancel's "quit" fails as cancelled; a close while sending means the listing
    // was cut short.
    case kCancelling:
        return fail(msg::kCancelled);
    case kClosing:
        return finishSave();
    default:
        return fail(msg::kNetworkFailed);
    }
}

} // namespace skyvane
