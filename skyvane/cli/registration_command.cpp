#include "skyvane/cli/registration_command.h"

#include "common/text/cp932.h"
#include "skyvane/forms/page_messages.h"
#include "skyvane/forms/registration_form.h"
#include "skyvane/operations/skyvane_strings.h"

#include <algorithm>
#include <iostream>

namespace skyvane::cli {
namespace {

std::uint32_t StartCode(RegistrationSession::Job job) {
    return job == RegistrationSession::Job::Acl ? code::kStartAclAdd : code::kStartAutoRegister;
}

} // namespace

std::optional<std::vector<std::string>> ParseSelection(const std::vector<std::string>& rest) {
    if (rest.size() != 2 || rest[0] != "--select")
        return std::nullopt;
    std::vector<std::string> ips;
    std::string_view list = rest[1];
    while (true) {
        const auto comma = list.find(',');
        const auto ip = list.substr(0, comma);
        if (!ParseIpv4Strict(ip))
            return std::nullopt;
        ips.emplace_back(ip);
        if (comma == std::string_view::npos)
            return ips;
        list.remove_prefix(comma + 1);
    }
}

RegistrationSession::RegistrationSession(Job job, std::vector<std::string> ips, std::ostream& out,
                                         std::ostream& err)
    : job_(job), ips_(std::move(ips)), out_(out), err_(err),
      batch_(job == Job::Acl ? AclFailureStops : AutoRegisterFailureStops) {}

MessageBlockPtr RegistrationSession::Begin() {
    err_ << kit::Cp932ToUtf8Lossy(SkyvaneStrings().Text(msg::kSearching)) << '\n';
    return MessageBlock::Make(code::kStartSearch);
}

void RegistrationSession::Message(int messageId) {
    err_ << messageId << ' ' << kit::Cp932ToUtf8Lossy(SkyvaneStrings().Text(messageId)) << '\n';
}

Reaction RegistrationSession::Fail(int messageId, int exitCode) {
    Message(messageId);
    return {{}, exitCode};
}

Reaction RegistrationSession::Post(std::vector<BatchPost> posts) {
    Reaction reaction;
    for (BatchPost& post : posts)
        reaction.posts.push_back(std::move(post.block));
    return reaction;
}

Reaction RegistrationSession::OnResult(const MessageBlock& result) {
    if (result.code == code::ResultOf(code::kStartSearch))
        return OnSearch(result);
    if (result.code == code::ResultOf(StartCode(job_)))
        return OnBatchResult(result);
    return {};
}

Reaction RegistrationSession::OnSearch(const MessageBlock& result) {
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

Reaction RegistrationSession::OnBatchResult(const MessageBlock& result) {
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

int RunRegistrationCommand(QCoreApplication& app, const CommandLine& commandLine) {
    const auto ips = ParseSelection(commandLine.rest);
    if (!ips) {
        std::cerr << "usage: skyvane-cli [--settings FILE] [--verbose] autoreg --select IP\n"
                     "       skyvane-cli [--settings FILE] [--verbose] acl --select IP[,IP...]\n";
        return 2;
    }
    RegistrationSession session(commandLine.command == "acl"
                                    ? RegistrationSession::Job::Acl
                                    : RegistrationSession::Job::AutoRegister,
                                *ips, std::cout, std::cerr);
    return RunOnWorker(app, commandLine, session.Begin(),
                       [&](const MessageBlock& result) { return session.OnResult(result); });
}

} // namespace skyvane::cli
