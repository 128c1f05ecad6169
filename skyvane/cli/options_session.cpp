/*
 * Runs the options page's batches. Begin checks the file name and the FTP server, then posts a
 * search. OnResult sends the search's result to OnSearch and each result the queue expects to
 * BatchOutput::Follow, and ignores the rest. OnSearch selects the rows and plans the batch into
 * batch_, hands each handset to Cordivo in turn and only then starts the queued rows. The
 * constructor fixes batch_'s stop rule: UpdateFailureStops for update, SaveOrFirmwareFailureStops
 * for save and firmware.
 */
#include "skyvane/cli/options_session.h"

#include "common/platform/path_text.h"
#include "skyvane/forms/page_messages.h"
#include "skyvane/operations/skyvane_strings.h"

namespace skyvane::cli {
namespace {

// Only a firmware batch with an "img" file needs the server; an empty address or "..." counts as
// no server.
bool NeedsFtpServer(const OptionsCommand& command, const kit::SharedSettings& settings) {
    return command.batch == OptionsCommand::Batch::Firmware &&
           HasOptionExtension(command.file.name, "img") &&
           (settings.serverAddress.empty() || settings.serverAddress == "...");
}

} // namespace

OptionsSession::OptionsSession(OptionsCommand command, const kit::SharedSettings& settings,
                               CordivoRunner runCordivo, std::ostream& out, std::ostream& err,
                               std::size_t width)
    : command_(std::move(command)), settings_(settings), runCordivo_(std::move(runCordivo)),
      output_(out, err),
      batch_(command_.batch == OptionsCommand::Batch::Update ? UpdateFailureStops
                                                             : SaveOrFirmwareFailureStops,
             width) {}

SessionStep OptionsSession::Begin() {
    // The file's name is checked before anything goes on the network.
    if (command_.batch != OptionsCommand::Batch::Save && !IsValidOptionFileName(command_.file.name))
        return output_.Refuse(msg::kBadFileName, 2);
    // A missing server is reported as a usage error before the search is posted.
    if (NeedsFtpServer(command_, settings_))
        return output_.Usage("no FTP server in " + kit::PathToUtf8(settings_.file));
    output_.Progress(msg::kSearching);
    SessionStep step;
    step.posts.push_back(MessageBlock::make(code::kStartSearch));
    return step;
}

SessionStep OptionsSession::OnResult(const MessageBlock& result) {
    if (result.code == code::ResultOf(code::kStartSearch))
        return OnSearch(result);
    if (batch_.Expects(result))
        return output_.Follow(batch_, result);
    return {};
}

// Each planner queues rows on batch_ and returns the handsets, a nonzero refusal message or the
// progress text; the final return is reached only for a value outside the three batches.
OptionsBatch OptionsSession::Plan(const SelectedRows& selected) {
    switch (command_.batch) {
    case OptionsCommand::Batch::Save:
        return PlanSaveBatch(selected, batch_);
    case OptionsCommand::Batch::Update:
        return PlanUpdateBatch(selected, command_.file, settings_.programDirectory, batch_);
    case OptionsCommand::Batch::Firmware:
        return PlanFirmwareBatch(selected, command_.file, settings_, batch_);
    }
    return {};
}

SessionStep OptionsSession::OnSearch(const MessageBlock& result) {
    DeviceListModel list;
    SelectedRows selected;
    if (auto refused = output_.Select(result, command_.ips, list, selected))
        return std::move(*refused);
    const OptionsBatch batch = Plan(selected);
    if (batch.message != 0)
        return output_.Refuse(batch.message, 2);
    const std::string handsetKind = KindTableText(kKindHandset);
    // Handsets run one after the other, before batch_ starts; each runCordivo_ call returns the
    // end of a finished run.
    for (auto handset = batch.handsets.begin(); handset != batch.handsets.end(); ++handset) {
        const CordivoRun run = runCordivo_(handset->arguments);
        // A zero message marks the handset OK; any other message is printed after its NG line.
        const int message = CordivoHandOverMessage(run.end);
        output_.Mark(handset->ip, handsetKind, message == 0);
        if (message != 0)
            output_.Message(message);
        if (run.interrupted) {
            // Ctrl-C: the handset's own run ended as it was; nothing else starts.
            for (auto rest = handset + 1; rest != batch.handsets.end(); ++rest)
                output_.NotReached(rest->ip, handsetKind);
            for (const BatchRow& row : batch_.Discard())
                output_.NotReached(row.ip, row.kind);
            return output_.Refuse(msg::kCancelled, 1);
        }
    }
    // With no progress text the command finishes here and posts nothing to the worker.
    if (batch.progressText == 0)
        return output_.Finish();
    output_.Progress(batch.progressText);
    return BatchOutput::Post(batch_.Start());
}

} // namespace skyvane::cli
