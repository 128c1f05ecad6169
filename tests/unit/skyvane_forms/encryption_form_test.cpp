/*
 * Tests the encryption form's logic: the console commands for each device kind, type and band, and
 * the band mode taken from the kinds in the list. It also tests which types and band the form
 * offers, whether a selection may take a setting, and how a batch is queued and stopped. Rows
 * builds rows whose kind column is the given string; the IP, user and password follow from the
 * row's position, so the nth row is 10.0.0.n. Drain runs a BatchQueue to the end by answering
 * every post with a successful result, and records the posts in the order they were given.
 */
#include "skyvane/forms/encryption_form.h"
#include "skyvane/forms/page_messages.h"
#include "skyvane/operations/skyvane_strings.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skyvane {
namespace {

using C = EncryptionChoice;
using Lines = std::vector<std::string>;

// User and password are derived from the IP, so each queued request can be traced back to its row.
DeviceRow Row(const char* kind, const char* ip) {
    DeviceRow row;
    row.text[kColumnKindName] = kind;
    row.text[kColumnIp] = ip;
    row.text[kColumnUser] = std::string("user-") + ip;
    row.text[kColumnPassword] = std::string("pw-") + ip;
    return row;
}

std::vector<DeviceRow> Rows(std::initializer_list<const char*> kinds) {
    std::vector<DeviceRow> rows;
    int n = 1;
    for (const char* kind : kinds)
        rows.push_back(Row(kind, ("10.0.0." + std::to_string(n++)).c_str()));
    return rows;
}

// The selection holds pointers into rows, so rows must outlive it; the tests keep each case's rows
// in a local variable for the call.
SelectedRows All(const std::vector<DeviceRow>& rows) {
    SelectedRows selected;
    for (const DeviceRow& row : rows)
        selected.push_back(&row);
    return selected;
}

// These keys have exactly the lengths WEP 64 and the 26- and 32-digit hex types require.
const std::string kWep64Key = "0123456789";
const std::string kHex26 = "0123456789abcdef0123456789";
const std::string kHex32 = "0123456789abcdef0123456789abcdef";

TEST(EncryptionCommands, ExactListPerKindTypeAndBand) {
    struct Case {
        int kind;
        C type;
        Band band;
        std::string key;
        Lines commands;
    } cases[] = {
        {kKindDualBandAccessPoint,
         C::Wep64,
         Band::A,
         kWep64Key,
         {"config wlan 0", "set wep disable", "set key 1 40 0123456789", "set key 1 default",
          "set wep enable", "set authentication sha", "set cipher wep", "set keysource flash"}},
        {kKindDualBandAccessPoint,
         C::Wep128,
         Band::BG,
         kHex26,
         {"config wlan 1", "set wep disable", "set key 1 104 " + kHex26, "set key 1 default",
          "set wep enable", "set authentication sha", "set cipher wep", "set keysource flash"}},
        {kKindAccessPoint,
         C::Wep152,
         Band::A,
         kHex32,
         {"set wep disable", "set key 1 128 " + kHex32, "set key 1 default", "set wep enable",
          "set authentication sha", "set cipher wep"}},
        {kKindAccessPoint,
         C::AesOcb,
         Band::A,
         kHex32,
         {"set wep disable", "set key 1 128 " + kHex32, "set key 1 default", "set wep enable",
          "set authentication open", "set cipher aes"}},
        {kKindDualBandAccessPoint,
         C::AesOcb,
         Band::A,
         kHex32,
         {"config wlan 0", "set wep disable", "set key 1 128 " + kHex32, "set key 1 default",
          "set wep enable", "set authentication open", "set cipher aes"}},
        {kKindStation,
         C::Wep64,
         Band::A,
         kWep64Key,
         {"set wep disable", "set key 1 40 0123456789", "set key 1 default", "set cipher wep",
          "set wep enable", "set authentication sha"}},
        {kKindStation,
         C::AesOcb,
         Band::A,
         kHex32,
         {"set wep disable", "set key 1 128 " + kHex32, "set key 1 default", "set cipher aes",
          "set wep enable", "set authentication open"}},
        {kKindStation, C::None, Band::A, "", {"set wep disable"}},
        {kKindDualBandAccessPoint,
         C::AesCcm,
         Band::A,
         "passphrase!",
         {"config wlan 0", "set wep enable", "set authentication wpa-psk", "set cipher aes-ccm",
          "set passphrase passphrase!"}},
        {kKindDualBandAccessPoint,
         C::Tkip,
         Band::BG,
         "passphrase!",
         {"config wlan 1", "set wep enable", "set authentication wpa-psk", "set cipher tkip",
          "set passphrase passphrase!"}},
        {kKindDualBandAccessPoint,
         C::None,
         Band::BG,
         "",
         {"config wlan 1", "set authentication open", "set keysource flash", "set cipher wep",
          "set wep disable"}},
        {kKindAccessPoint, C::None, Band::A, "", {"set wep disable"}},
        {kKindAccessPoint, C::Unlisted, Band::A, "", {"set wep disable"}},
    };
    // Dual-band access points are expected to begin with config wlan 0 for band A and config wlan
    // 1 for BG, and their WEP lists end with set keysource flash. Stations set the cipher before
    // enabling WEP. The WPA types send a passphrase instead of a key. The key bits are 40, 104 or
    // 128 by type. No encryption and the unlisted type reduce to set wep disable, except on a
    // dual-band access point in band BG.
    for (const auto& c : cases) {
        EXPECT_EQ(EncryptionCommands(c.kind, TypeOf(c.type), c.band, c.key), c.commands)
            << "kind " << c.kind << " " << TypeOf(c.type).text;
    }
}

TEST(EncryptionBandMode, DecidedByTheKindsInTheList) {
    struct Case {
        std::vector<DeviceRow> rows;
        BandMode mode;
    } cases[] = {
        {Rows({"AP"}), BandMode::AOnly},
        {Rows({"AP", "ST", "--"}), BandMode::AOnly},
        {Rows({"ST", "AP2", "AP2"}), BandMode::AOnly},
        {Rows({"AP2", "IPCL"}), BandMode::BGOnly},
        {Rows({"AP2", "IPCL", "ST"}), BandMode::Both},
        {Rows({"AP", "AP2"}), BandMode::Both},
        {Rows({"AP", "IPCL"}), BandMode::Both},
        {Rows({"AP2"}), BandMode::Both},
        {Rows({"ST"}), BandMode::Both},
        {Rows({"IPCL"}), BandMode::Both},
        {{}, BandMode::Both},
    };
    // Each case fixes the mode for one mix of kinds; an empty list is expected to give Both.
    for (const auto& c : cases)
        EXPECT_EQ(DecideBandMode(c.rows), c.mode) << c.rows.size() << " rows";
}

TEST(EncryptionTypeOffer, RadiosAndDropDownPerModeAndBand) {
    const std::vector<C> aOnly{C::None, C::Wep64, C::Wep128, C::Wep152, C::AesOcb};
    const std::vector<C> all{C::None,   C::Wep64,  C::Wep128, C::Wep152,
                             C::AesOcb, C::AesCcm, C::Tkip};
    const std::vector<C> bg{C::None, C::Wep64, C::Wep128, C::Wep152, C::AesCcm, C::Tkip};
    struct Case {
        BandMode mode;
        Band requested;
        TypeOffer offer;
    } cases[] = {
        {BandMode::AOnly, Band::A, {true, false, Band::A, aOnly, C::AesOcb}},
        {BandMode::AOnly, Band::BG, {true, false, Band::A, aOnly, C::AesOcb}},
        {BandMode::BGOnly,
         Band::A,
         {false, true, Band::BG, {C::None, C::Wep64, C::Wep128}, C::Wep128}},
        {BandMode::Both, Band::A, {true, true, Band::A, all, C::Tkip}},
        {BandMode::Both, Band::BG, {true, true, Band::BG, bg, C::Tkip}},
    };
    // AOnly ignores a BG request and offers band A with the a-only list. BGOnly offers only no
    // encryption and the two shorter WEP types, with Wep128 as the last field.
    for (const auto& c : cases)
        EXPECT_EQ(OfferTypes(c.mode, c.requested), c.offer) << static_cast<int>(c.mode);
}

TEST(EncryptionSelection, RefusesDevicesThatCannotTakeTheSetting) {
    struct Case {
        std::vector<DeviceRow> rows;
        Band band;
        C type;
        bool allowed;
    } cases[] = {
        {Rows({"AP", "ST", "AP2"}), Band::A, C::AesOcb, true},
        {Rows({"AP", "IPCL"}), Band::A, C::Wep64, false},
        {Rows({"AP"}), Band::BG, C::Wep64, false},
        {Rows({"ST"}), Band::A, C::Tkip, false},
        {Rows({"AP"}), Band::A, C::AesCcm, false},
        {Rows({"AP2"}), Band::A, C::Tkip, true},
        {Rows({"AP2"}), Band::BG, C::Tkip, true},
        {Rows({"AP2"}), Band::BG, C::AesOcb, false},
        {Rows({"AP2"}), Band::BG, C::Wep152, true},
        {Rows({"--"}), Band::BG, C::Tkip, true},
    };
    // In these cases, an IPCL row refuses a band-A WEP 64 setting; a single-band AP refuses band
    // BG and AES CCM; ST refuses TKIP; and AP2 refuses AES OCB in band BG. A row of no kind adds
    // no refusal.
    for (const auto& c : cases) {
        const std::vector<DeviceRow> rows = c.rows;
        EXPECT_EQ(SelectionAllowed(All(rows), c.band, TypeOf(c.type)), c.allowed)
            << rows.front()[kColumnKindName] << " " << TypeOf(c.type).text;
    }
}

// commands holds only the count of commands, because the exact lists are checked in the first
// test.
struct Queued {
    std::string ip;
    std::string kind;
    int requestKind;
    std::string user, password;
    std::size_t commands;

    bool operator==(const Queued&) const = default;
};

// Start gives the first posts. Each later result is marked ok and carries the IP of the last
// recorded post, and OnResult gives the posts that follow it, until the queue stops running.
std::vector<Queued> Drain(BatchQueue& queue) {
    std::vector<Queued> queued;
    auto take = [&](std::vector<BatchPost> posts) {
        for (const BatchPost& post : posts) {
            const auto& request = std::get<ConsoleRequest>(post.block->request);
            EXPECT_EQ(post.block->code, code::kStartEncryption);
            queued.push_back({post.row.ip, post.row.kind, request.kind, request.user,
                              request.password, request.commands.size()});
        }
    };
    take(queue.Start());
    while (queue.Running()) {
        MessageBlock result;
        result.code = code::ResultOf(code::kStartEncryption);
        result.ok = true;
        result.text = queued.back().ip;
        take(queue.OnResult(result).posts);
    }
    return queued;
}

TEST(EncryptionBatch, StationsFirstThenAccessPointsInListOrder) {
    const auto rows = Rows({"AP2", "ST", "AP", "--", "ST", "AP2"});
    BatchQueue queue(EncryptionFailureStops);
    // A return of 0 means the batch was queued. Both ST rows are expected first, then the access
    // points in list order, and the "--" row is skipped. The request kind is 2 for stations, 8 for
    // dual-band and 1 for single-band access points. The counts of 6 for ST and 8 for AP2 match
    // the band-A Wep64 lists in the first test.
    ASSERT_EQ(QueueEncryptionBatch(All(rows), Band::A, TypeOf(C::Wep64), kWep64Key, queue), 0);
    const std::vector<Queued> expected{
        {"10.0.0.2", "ST", 2, "user-10.0.0.2", "pw-10.0.0.2", 6},
        {"10.0.0.5", "ST", 2, "user-10.0.0.5", "pw-10.0.0.5", 6},
        {"10.0.0.1", "AP2", 8, "user-10.0.0.1", "pw-10.0.0.1", 8},
        {"10.0.0.3", "AP", 1, "user-10.0.0.3", "pw-10.0.0.3", 6},
        {"10.0.0.6", "AP2", 8, "user-10.0.0.6", "pw-10.0.0.6", 8},
    };
    EXPECT_EQ(Drain(queue), expected);
}

TEST(EncryptionBatch, ChecksInOrderAndQueuesNothingOnAFailure) {
    struct Case {
        const char* name;
        std::vector<DeviceRow> rows;
        C type;
        std::string key;
        int message;
    } cases[] = {
        {"handset and bad key: selection first", Rows({"ST", "IPCL"}), C::Wep64, "xyz",
         msg::kDeviceNotAllowed},
        {"bad key", Rows({"ST"}), C::Wep64, "012345678", msg::kKeyInvalid},
        {"key with no encryption", Rows({"AP"}), C::None, "0123456789", msg::kKeyInvalid},
        {"nothing selected", {}, C::None, "", msg::kSelectDevice},
        {"only rows of no kind", Rows({"--"}), C::None, "", msg::kSelectDevice},
    };
    // The checks run in a fixed order, selection before key, so an IPCL row with a bad key reports
    // kDeviceNotAllowed. Rows of no kind count as nothing selected, and every failure leaves the
    // queue empty.
    for (const auto& c : cases) {
        const std::vector<DeviceRow> rows = c.rows;
        BatchQueue queue(EncryptionFailureStops);
        EXPECT_EQ(QueueEncryptionBatch(All(rows), Band::A, TypeOf(c.type), c.key, queue), c.message)
            << c.name;
        EXPECT_TRUE(queue.Empty()) << c.name;
    }
}

TEST(EncryptionBatch, FailedAccessPointStopsFailedStationDoesNot) {
    // A failed station lets the batch continue; a failed access point of either kind stops it,
    // whatever the message.
    EXPECT_FALSE(EncryptionFailureStops({"10.0.0.1", "ST"}, msg::kSetAgain));
    EXPECT_TRUE(EncryptionFailureStops({"10.0.0.2", "AP"}, msg::kSetAgain));
    EXPECT_TRUE(EncryptionFailureStops({"10.0.0.3", "AP2"}, msg::kNetworkFailed));
}

} // namespace
} // namespace skyvane
