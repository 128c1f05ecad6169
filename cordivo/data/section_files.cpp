#include "cordivo/data/section_files.h"

#include "common/platform/atomic_file.h"
#include "cordivo/data/text_lines.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace kit {
namespace {

// Each Visit* lists the section's keys in the order the handset expects them
// and hands each key with its value to `visit`; the same list serves the reader
// (mutable values) and the writer (const values).

template <typename Octets, typename Visit>
void VisitAddress(const std::string& prefix, Octets& octets, Visit& visit) {
    for (std::size_t i = 0; i < octets.size(); ++i) {
        visit(prefix + "[" + std::to_string(i) + "]", octets[i]);
    }
}

template <typename Values, typename Visit> void VisitWirelessKeys(Values& v, Visit visit) {
    visit(std::string("version"), v.version);
    for (std::size_t n = 0; n < v.profiles.size(); ++n) {
        auto& profile = v.profiles[n];
        const std::string prefix = "wireless[" + std::to_string(n) + "].";
        visit(prefix + "ssid", profile.ssid);
        visit(prefix + "security_mode", profile.securityMode);
        visit(prefix + "passkey", profile.passkey);
        visit(prefix + "dhcp", profile.dhcp);
        VisitAddress(prefix + "IPAddress", profile.ipAddress, visit);
        VisitAddress(prefix + "SubNetMask", profile.subnetMask, visit);
        VisitAddress(prefix + "DefaultGW", profile.defaultGw, visit);
        VisitAddress(prefix + "DefaultGW2", profile.defaultGw2, visit);
        VisitAddress(prefix + "PrimaryDNS", profile.primaryDns, visit);
        VisitAddress(prefix + "SecondaryDNS", profile.secondaryDns, visit);
    }
    visit(std::string("wireless.DatRate"), v.dataRate);
    for (std::size_t i = 0; i < v.scanChannels.size(); ++i) {
        visit("wireless.ScanChannel[" + std::to_string(i) + "]", v.scanChannels[i]);
    }
    visit(std::string("wireless.WirelessPort"), v.wirelessPort);
}

template <typename Values, typename Visit> void VisitMailKeys(Values& v, Visit visit) {
    visit(std::string("version"), v.version);
    visit(std::string("UserName"), v.userName);
    visit(std::string("MailAddr"), v.mailAddr);
    visit(std::string("Reply"), v.reply);
    visit(std::string("POPServer"), v.popServer);
    visit(std::string("SMTPServer"), v.smtpServer);
    visit(std::string("POPbeforeSMTP"), v.popBeforeSmtp);
    visit(std::string("POPAccount"), v.popAccount);
    visit(std::string("POPPassword"), v.popPassword);
    visit(std::string("POPPort"), v.popPort);
    visit(std::string("SMTPPort"), v.smtpPort);
    visit(std::string("StoreCopy"), v.storeCopy);
    visit(std::string("SignatureIns"), v.signatureIns);
    visit(std::string("Signature"), v.signature);
    visit(std::string("Quote"), v.quote);
    visit(std::string("CheckInterval"), v.checkInterval);
    visit(std::string("CheckInterval_fg"), v.checkIntervalFlag);
}

template <typename Values, typename Visit> void VisitEtcKeys(Values& v, Visit visit) {
    visit(std::string("version"), v.version);
    visit(std::string("MannerRingVol"), v.mannerRingVol);
    visit(std::string("MannerMailVol"), v.mannerMailVol);
    visit(std::string("MannerVibrator"), v.mannerVibrator);
    visit(std::string("MannerMode"), v.mannerMode);
    visit(std::string("LockNo"), v.lockNo);
    visit(std::string("LockMode"), v.lockMode);
    visit(std::string("RingSound"), v.ringSound);
    visit(std::string("MailSound"), v.mailSound);
    visit(std::string("RingSoundFile"), v.ringSoundFile);
    visit(std::string("MailSoundFile"), v.mailSoundFile);
    visit(std::string("RingVibrator"), v.ringVibrator);
    visit(std::string("MailVibrator"), v.mailVibrator);
    visit(std::string("PowerSaveMode"), v.powerSaveMode);
    visit(std::string("Contrast"), v.contrast);
    visit(std::string("QuickMode"), v.quickMode);
    visit(std::string("KeyTouch"), v.keyTouch);
    visit(std::string("RingVol"), v.ringVol);
    visit(std::string("RecvVol"), v.recvVol);
    visit(std::string("SpeakerVol"), v.speakerVol);
    visit(std::string("ten"), v.ten);
}

// The section as the readers and the update both see it, so that the update
// only ever writes a value the reader has read. It begins after the first line
// that contains "[" + section + "]" and runs to the end of the file, later
// sections included: a line starting with "[" ends nothing. A line holds an
// entry when it has a "="; its key is the text up to and including the first
// "=", exactly as written (case and blanks count), and its value the rest of
// the line. The first line of a key holds the key's value; a later line with
// the same key is neither read nor written, and a line without "=" is no entry.
//
// `onLine(line, key)` sees every line of the file in order; `key` is empty
// unless the line holds its key's value. False when no line holds the section
// name.
template <typename OnLine>
bool ForEachSectionLine(std::string_view fileText, std::string_view section, OnLine onLine) {
    const std::string header = "[" + std::string(section) + "]";
    bool inside = false;
    std::unordered_set<std::string_view> seen;
    ForEachLine(fileText, [&](std::string_view line) {
        std::string_view key;
        if (!inside) {
            inside = line.find(header) != std::string_view::npos;
        } else if (const auto equals = line.find('='); equals != std::string_view::npos) {
            if (seen.insert(line.substr(0, equals + 1)).second) {
                key = line.substr(0, equals + 1);
            }
        }
        onLine(line, key);
    });
    return inside;
}

// The values of the section's keys, each under its key with the "=".
std::unordered_map<std::string, std::string> SectionEntries(std::string_view fileText,
                                                            std::string_view section) {
    std::unordered_map<std::string, std::string> entries;
    ForEachSectionLine(fileText, section, [&](std::string_view line, std::string_view key) {
        if (!key.empty()) {
            entries.emplace(key, line.substr(key.size()));
        }
    });
    return entries;
}

template <typename Values, typename VisitKeys>
std::optional<Values> ReadSection(const std::filesystem::path& path, std::string_view section,
                                  VisitKeys visitKeys, const Values& absent) {
    const auto text = kit::ReadWholeFile(path);
    if (!text) {
        return std::nullopt;
    }
    const auto entries = SectionEntries(*text, section);
    Values values = absent;
    visitKeys(values, [&](const std::string& key, std::string& value) {
        if (const auto found = entries.find(key + "="); found != entries.end()) {
            value = found->second;
        }
    });
    return values;
}

template <typename Values, typename VisitKeys>
std::vector<std::string> Entries(const Values& values, VisitKeys visitKeys) {
    std::vector<std::string> entries;
    visitKeys(values, [&](const std::string& key, const std::string& value) {
        entries.push_back(key + "=" + value);
    });
    return entries;
}

struct WirelessKeys {
    template <typename V, typename F> void operator()(V& v, F f) const { VisitWirelessKeys(v, f); }
};
struct MailKeys {
    template <typename V, typename F> void operator()(V& v, F f) const { VisitMailKeys(v, f); }
};
struct EtcKeys {
    template <typename V, typename F> void operator()(V& v, F f) const { VisitEtcKeys(v, f); }
};

} // namespace

std::optional<WirelessValues> ReadWirelessSection(const std::filesystem::path& path,
                                                  const WirelessValues& absent) {
    return ReadSection(path, kWirelessSection, WirelessKeys{}, absent);
}

std::optional<MailValues> ReadMailSection(const std::filesystem::path& path,
                                          const MailValues& absent) {
    return ReadSection(path, kMailSection, MailKeys{}, absent);
}

std::optional<EtcValues> ReadEtcSection(const std::filesystem::path& path,
                                        const EtcValues& absent) {
    return ReadSection(path, kEtcSection, EtcKeys{}, absent);
}

std::vector<std::string> WirelessEntries(const WirelessValues& values) {
    return Entries(values, WirelessKeys{});
}

std::vector<std::string> MailEntries(const MailValues& values) {
    return Entries(values, MailKeys{});
}

std::vector<std::string> EtcEntries(const EtcValues& values) {
    return Entries(values, EtcKeys{});
}

bool WriteWirelessSection(const std::filesystem::path& path, const WirelessValues& values) {
    return UpdateSection(kWirelessSection, WirelessEntries(values), path);
}

bool WriteMailSection(const std::filesystem::path& path, const MailValues& values) {
    return UpdateSection(kMailSection, MailEntries(values), path);
}

bool WriteEtcSection(const std::filesystem::path& path, const EtcValues& values) {
    return UpdateSection(kEtcSection, EtcEntries(values), path);
}

std::optional<std::string> RewriteSection(std::string_view fileText, std::string_view section,
                                          const std::vector<std::string>& newEntries) {
    // Each entry under its key with the "="; the first entry of a key wins.
    std::unordered_map<std::string_view, std::string_view> byKey;
    for (const std::string& entry : newEntries) {
        if (const auto equals = entry.find('='); equals != std::string::npos) {
            byKey.emplace(std::string_view(entry).substr(0, equals + 1), entry);
        }
    }

    std::string out;
    out.reserve(fileText.size() + fileText.size() / 8 + 64);
    const bool found =
        ForEachSectionLine(fileText, section, [&](std::string_view line, std::string_view key) {
            if (const auto entry = byKey.find(key); entry != byKey.end()) {
                line = entry->second;
            }
            out += line;
            out += "\r\n";
        });
    if (!found) {
        return std::nullopt;
    }
    return out;
}

bool UpdateSection(std::string_view section, const std::vector<std::string>& newEntries,
                   const std::filesystem::path& path) {
    const auto text = kit::ReadWholeFile(path);
    if (!text) {
        return false;
    }
    const auto updated = RewriteSection(*text, section, newEntries);
    return updated && kit::ReplaceFileAtomically(path, *updated);
}

} // namespace kit
