#include "skyvane/cli/registration_command.h"

#include "common/text/cp932.h"
#include "skyvane/forms/page_messages.h"
#include "skyvane/forms/registration_form.h"
#include "skyvane/operations/skyvane_strings.h"

#include <algorithm>

namespace skyvane::cli {
namespace {

std::uint32_t StartCode(RegistrationSession::Job job) {
    return job == RegistrationSession::Job::Acl ? code::kStartAclAdd : code::kStartAutoRegister;
}

} // namespace

std::optional<std::vector<std::string>> ParseSelection(const std::string& list) {
    std::vector<std::string> ips;
    std::string_view rest = list;
    while (true) {
        const auto comma = rest.find(',');
        const auto ip = rest.substr(0, comma);
        if (!ParseIpv4Strict(ip))
            return std::nullopt;
        ips.emplace_back(ip);
        if (comma == std::string_view::npos)
            return ips;
        rest.remove_prefix(comma + 1);
    }
}

RegistrationSession::RegistrationSession(Job job, std::vector<std::string> ips, std::ostream& out,
                                         std::ostream& err)
    : job_(job), ips_(std::move(ips)), out_(out), err_(err),
      batch_(job == Job::Acl ? AclFailureStops : AutoRegisterFailureStops) {}

SessionStep RegistrationSession::Begin() {
    err_ << kit::Cp932ToUtf8Lossy(SkyvaneStrings().Text(msg::kSearching)) << '\n';
    SessionStep step;
    step.posts.push_back(MessageBlock::Make(code::kStartSearch));
    return step;
}

void RegistrationSession::Message(int messageId) {
    err_ << messageId << ' ' << kit::Cp932ToUtf8Lossy(SkyvaneStrings().Text(messageId)) << '\n';
}

SessionStep RegistrationSession::Fail(int messageId, int exitCode) {
    Message(messageId);
    return {{}, exitCode};
}

SessionStep RegistrationSession::Post(std::vector<BatchPost> posts) {
    SessionStep reaction;
    for (BatchPost& post : posts)
        reaction.posts.push_back(std::move(post.block));
    return reaction;
}

SessionStep RegistrationSession::OnResult(const MessageBlock& result) {
    if (result.code == code::ResultOf(code::kStartSearch))
        return OnSearch(result);
    if (result.code == code::ResultOf(StartCode(job_)))
        return OnBatchResult(result);
    return {};
}

SessionStep RegistrationSession::OnSearch(const MessageBlock& result) {
    if (!result.ok)
        return Fail(result.messageId, 1);
    DeviceListModel list;
    if (!list.Fill(result.devices))
        return Fail(msg::kCheckConnection, 1);
    SelectedRows selected;
    for (const std::string& ip : ips_) {
        const auto row = std::find_if(list.rows().begin(), list.rows().end(),
                                      [&ip](const DeviceRow& r) { return r[kColumnIp] == ip; });
        if (row == list.rows().end()) {
            err_ << "skyvane-cli: no device answered the search at " << ip << '\n';
            return Fail(msg::kCheckConnection, 1);
        }
        if (std::find(selected.begin(), selected.end(), &*row) == selected.end())
            selected.push_back(&*row);
    }
    // The page's selection runs in list order.
    std::sort(selected.begin(), selected.end());
    const bool acl = job_ == Job::Acl;
    if (const int message =
            acl ? QueueAclAddition(selected, batch_) : QueueAutoRegister(selected, batch_))
        return Fail(message, 2);
    err_ << kit::Cp932ToUtf8Lossy(
                SkyvaneStrings().Text(acl ? msg::kAddingAcl : msg::kAutoRegistering))
         << '\n';
    return Post(batch_.Start());
}

SessionStep RegistrationSession::OnBatchResult(const MessageBlock& result) {
    BatchStep step = batch_.OnResult(result);
    if (step.mark) {
        out_ << step.mark->ip << ' ' << step.mark->kind << ' ' << (step.ok ? "OK" : "NG")
             << std::endl;
        if (!step.ok) {
            anyFailed_ = true;
            Message(result.messageId);
        }
    }
    switch (step.outcome) {
    case BatchStep::Outcome::Continue:
        return Post(std::move(step.posts));
    case BatchStep::Outcome::Finished:
        return {{}, anyFailed_ ? 1 : 0};
    case BatchStep::Outcome::Stopped:
        for (const BatchRow& row : step.discarded)
            out_ << row.ip << ' ' << row.kind << " -" << std::endl;
        if (!step.mark)
            Message(step.messageId);
        return {{}, 1};
    case BatchStep::Outcome::Ignored:
        break;
    }
    return {};
}

} // namespace skyvane::cli
