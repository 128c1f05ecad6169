/*
 * Runs the encrypt command as a batch. Begin checks a key that was given and posts a search. The
 * search result goes to OnSearch, which selects rows by IP, checks the band and type against what
 * the page would offer, queues the setting and starts the batch. Later results the batch expects
 * go through output_.Follow. A refusal ends with exit code 2.
 */
#include "skyvane/cli/encrypt_session.h"

#include "common/text/cp932.h"
#include "skyvane/forms/encryption_form.h"
#include "skyvane/forms/page_messages.h"
#include "skyvane/operations/skyvane_strings.h"

#include <algorithm>

namespace skyvane::cli {
namespace {

// Joins the names with ", ", e.g. "none, wep64".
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

// batch_ runs up to width blocks at once, with EncryptionFailureStops as its failure rule.
EncryptSession::EncryptSession(EncryptOptions options, std::ostream& out, std::ostream& err,
                               RandomWord random, std::size_t width)
    : options_(std::move(options)), out_(out), err_(err), output_(out, err),
      random_(std::move(random)), batch_(EncryptionFailureStops, width) {}

SessionStep EncryptSession::Begin() {
    const EncryptionType& type = TypeOf(options_.type);
    // A given key is checked before anything goes on the network.
    if (!options_.generateKey && !KeyIsValid(type, options_.key))
        return output_.Refuse(msg::kKeyInvalid, 2);
    output_.Progress(msg::kSearching);
    SessionStep step;
    step.posts.push_back(MessageBlock::make(code::kStartSearch));
    return step;
}

SessionStep EncryptSession::OnResult(const MessageBlock& result) {
    // The search result is handled first; a result the batch does not expect gets an empty step
    // and is ignored.
    if (result.code == code::ResultOf(code::kStartSearch))
        return OnSearch(result);
    if (batch_.Expects(result))
        return output_.Follow(batch_, result);
    return {};
}

SessionStep EncryptSession::OnSearch(const MessageBlock& result) {
    DeviceListModel list;
    SelectedRows selected;
    // Select returns a step when the result or the IPs cannot be used; otherwise list and selected
    // are filled.
    if (auto refused = output_.Select(result, options_.ips, list, selected))
        return std::move(*refused);

    // The radios and the drop-down as the page shows them for this list.
    const BandMode mode = DecideBandMode(list.rows());
    const TypeOffer offer = OfferTypes(mode, options_.band);
    if ((options_.band == Band::A && !offer.aEnabled) ||
        (options_.band == Band::BG && !offer.bgEnabled)) {
        // The message names the band that the page would have checked.
        return output_.Usage(
            std::string("--band ") + BandName(options_.band) +
            " is not offered for these devices; offered: " + BandName(offer.checked));
    }
    if (std::find(offer.entries.begin(), offer.entries.end(), options_.type) ==
        offer.entries.end()) {
        return output_.Usage("--type " + std::string(TypeName(options_.type)) +
                             " is not offered for these devices on --band " +
                             BandName(options_.band) + "; offered: " + Offered(offer.entries));
    }

    const EncryptionType& type = TypeOf(options_.type);
    // The key is generated only after the band and type checks pass.
    const std::string key = options_.generateKey ? GenerateKey(type, random_) : options_.key;
    // A nonzero message means the batch could not be queued.
    if (const int message = QueueEncryptionBatch(selected, options_.band, type, key, batch_))
        return output_.Refuse(message, 2);
    // The page sets access points and stations only; any other selected row
    // keeps its empty result column, here a "-" line.
    for (const DeviceRow* row : selected) {
        const std::string& kind = (*row)[kColumnKindName];
        // A kind of 0 is not set by the page: it is named on stderr and marked as skipped, and the
        // other rows still go ahead.
        if (EncryptionKindOf(kind) != 0)
            continue;
        err_ << "skyvane-cli: " << (*row)[kColumnIp] << " is not set: its kind is "
             << kit::Cp932ToUtf8Lossy(kind) << '\n';
        output_.Skip({(*row)[kColumnIp], kind});
    }
    if (options_.generateKey)
        out_ << "key " << key << std::endl;
    output_.Progress(msg::kSettingEncryption);
    // Posts the blocks the batch starts with.
    return BatchOutput::Post(batch_.Start());
}

} // namespace skyvane::cli
