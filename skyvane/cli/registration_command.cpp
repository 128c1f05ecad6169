/*
 * Runs the automatic registration page's jobs. Begin posts a search; OnResult sends the search's
 * result to OnSearch and each later result the queue expects to BatchOutput::Follow. The job
 * chosen at construction fixes both batch_'s stop rule and which queuing function OnSearch calls.
 */
#include "skyvane/cli/registration_command.h"

#include "skyvane/forms/page_messages.h"
#include "skyvane/forms/registration_form.h"
#include "skyvane/operations/skyvane_strings.h"

namespace skyvane::cli {

RegistrationSession::RegistrationSession(Job job, std::vector<std::string> ips, std::ostream& out,
                                         std::ostream& err, std::size_t width)
    : job_(job), ips_(std::move(ips)), output_(out, err),
      batch_(job == Job::Acl ? AclFailureStops : AutoRegisterFailureStops, width) {}

SessionStep RegistrationSession::Begin() {
    output_.Progress(msg::kSearching);
    SessionStep step;
    step.posts.push_back(MessageBlock::make(code::kStartSearch));
    return step;
}

SessionStep RegistrationSession::OnResult(const MessageBlock& result) {
    if (result.code == code::ResultOf(code::kStartSearch))
        return OnSearch(result);
    if (batch_.Expects(result))
        return output_.Follow(batch_, result);
    // A result that is neither the search's nor one the queue expects leaves the session
    // unchanged.
    return {};
}

SessionStep RegistrationSession::OnSearch(const MessageBlock& result) {
    DeviceListModel list;
    SelectedRows selected;
    if (auto refused = output_.Select(result, ips_, list, selected))
        return std::move(*refused);
    const bool acl = job_ == Job::Acl;
    // A nonzero message from the queuing function refuses the selection with exit code 2, before
    // anything is posted.
    if (const int message =
            acl ? QueueAclAddition(selected, batch_) : QueueAutoRegister(selected, batch_))
        return output_.Refuse(message, 2);
    output_.Progress(acl ? msg::kAddingAcl : msg::kAutoRegistering);
    return BatchOutput::Post(batch_.Start());
}

} // namespace skyvane::cli
