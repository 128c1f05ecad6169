#include "skyvane/cli/encrypt_session.h"

#include "common/text/cp932.h"
#include "skyvane/forms/encryption_form.h"
#include "skyvane/forms/page_messages.h"
#include "skyvane/operations/skyvane_strings.h"

#include <algorithm>

namespace skyvane::cli {
namespace {

std::string Offered(const std::vector<EncryptionChoice>& entries) {
    std::string names;
    for (const EncryptionChoice choice : entries)
        names += (names.empty() ? "" : ", ") + std::string(TypeName(choice));
    return names;
}

const char* BandName(Band band) {
    return band == Band::A ? "a" : "bg";
}

} // namespace

EncryptSession::EncryptSession(EncryptOptions options, std::ostream& out, std::ostream& err,
                               RandomWord random)
    : options_(std::move(options)), out_(out), err_(err), random_(std::move(random)),
      batch_(EncryptionFailureStops) {}

void EncryptSession::Message(int messageId) {
    err_ << messageId << ' ' << kit::Cp932ToUtf8Lossy(SkyvaneStrings().Text(messageId)) << '\n';
}

SessionStep EncryptSession::Usage(const std::string& text) {
    err_ << "skyvane-cli: " << text << '\n';
    return {{}, 2};
}

SessionStep EncryptSession::Refuse(int messageId, int exitCode) {
    Message(messageId);
    return {{}, exitCode};
}

SessionStep EncryptSession::Begin() {
    const EncryptionType& type = TypeOf(options_.type);
    // A given key is checked before anything goes on the network.
    if (!options_.generateKey && !KeyIsValid(type, options_.key))
        return Refuse(msg::kKeyInvalid, 2);
    err_ << kit::Cp932ToUtf8Lossy(SkyvaneStrings().Text(msg::kSearching)) << '\n';
    SessionStep step;
    step.posts.push_back(MessageBlock::Make(code::kStartSearch));
    return step;
}

SessionStep EncryptSession::OnResult(const MessageBlock& result) {
    if (result.code == code::ResultOf(code::kStartSearch))
        return OnSearch(result);
    if (result.code == code::ResultOf(code::kStartEncryption))
        return OnBatchResult(result);
    return {};
}

SessionStep EncryptSession::OnSearch(const MessageBlock& result) {
    if (!result.ok)
        return Refuse(result.messageId, 1);
    DeviceListModel list;
    if (!list.Fill(result.devices))
        return Refuse(msg::kCheckConnection, 1);

    // The radios and the drop-down as the page shows them for this list.
    const BandMode mode = DecideBandMode(list.rows());
    const TypeOffer offer = OfferTypes(mode, options_.band);
    if ((options_.band == Band::A && !offer.aEnabled) ||
        (options_.band == Band::BG && !offer.bgEnabled)) {
        return Usage(std::string("--band ") + BandName(options_.band) +
                     " is not offered for these devices; offered: " + BandName(offer.checked));
    }
    if (std::find(offer.entries.begin(), offer.entries.end(), options_.type) ==
        offer.entries.end()) {
        return Usage("--type " + std::string(TypeName(options_.type)) +
                     " is not offered for these devices on --band " + BandName(options_.band) +
                     "; offered: " + Offered(offer.entries));
    }

    SelectedRows selected;
    for (const std::string& ip : options_.ips) {
        const auto row = std::find_if(list.rows().begin(), list.rows().end(),
                                      [&ip](const DeviceRow& r) { return r[kColumnIp] == ip; });
        if (row == list.rows().end()) {
            err_ << "skyvane-cli: no device answered the search at " << ip << '\n';
            return Refuse(msg::kCheckConnection, 1);
        }
        selected.push_back(&*row);
    }
    // The page's selection runs in list order.
    std::sort(selected.begin(), selected.end());

    const EncryptionType& type = TypeOf(options_.type);
    const std::string key = options_.generateKey ? GenerateKey(type, random_) : options_.key;
    if (const int message = QueueEncryptionBatch(selected, options_.band, type, key, batch_))
        return Refuse(message, 2);
    if (options_.generateKey)
        out_ << "key " << key << std::endl;
    err_ << kit::Cp932ToUtf8Lossy(SkyvaneStrings().Text(msg::kSettingEncryption)) << '\n';
    return Post(batch_.Start());
}

SessionStep EncryptSession::Post(std::vector<BatchPost> posts) {
    SessionStep step;
    for (BatchPost& post : posts)
        step.posts.push_back(std::move(post.block));
    return step;
}

SessionStep EncryptSession::OnBatchResult(const MessageBlock& result) {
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
