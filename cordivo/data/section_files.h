#pragma once

// Readers and writers of the [Wireless], [Mail] and [Etc] sections of the
// handset's data files, and the in-place section update they share.
//
// The files belong to the handset: Cordivo never creates one. A writer only
// replaces the values of keys the file already has and keeps every other line
// as the handset wrote it. A file is never left half-written: the new content is
// built completely and then renamed over the old file.

#include "cordivo/data/section_values.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// Section names as they appear between the brackets.
inline constexpr std::string_view kWirelessSection = "Wireless";
inline constexpr std::string_view kMailSection = "Mail";
inline constexpr std::string_view kEtcSection = "Etc";

// The section's values, read from the lines the section writers may rewrite:
// every line after the first line that contains "[" + section + "]", to the end
// of the file. A key's value is the text after the first "=" of the first line
// whose text up to that "=" is the key, exactly (case and blanks count); a key
// without such a line (or a file without the section line) gives an empty
// text, or its value in `absent`. nullopt when the file cannot be read to its
// end; the dialog then reports the failure and nothing is written back.
std::optional<WirelessValues> ReadWirelessSection(const std::filesystem::path& path,
                                                  const WirelessValues& absent = {});
std::optional<MailValues> ReadMailSection(const std::filesystem::path& path,
                                          const MailValues& absent = {});
std::optional<EtcValues> ReadEtcSection(const std::filesystem::path& path,
                                        const EtcValues& absent = {});

// Put the values back into the file with UpdateSection: the version first, then
// every key of the section in its fixed order. False when the file cannot be
// read, has no section line or cannot be replaced; the file is then unchanged
// and the caller shows DataFileWriteFailedText().
bool WriteWirelessSection(const std::filesystem::path& path, const WirelessValues& values);
bool WriteMailSection(const std::filesystem::path& path, const MailValues& values);
bool WriteEtcSection(const std::filesystem::path& path, const EtcValues& values);

// The section entries the writers apply, "key=value" each, in the fixed order.
std::vector<std::string> WirelessEntries(const WirelessValues& values);
std::vector<std::string> MailEntries(const MailValues& values);
std::vector<std::string> EtcEntries(const EtcValues& values);

// The in-place update of one section, on the file's bytes. Lines are copied up
// to and including the first line that contains "[" + section + "]"; of the
// later lines (through later sections too), the line that holds a key's value
// as the readers see it - the first line whose text up to and including its
// first "=" starts one of `newEntries` - is replaced by that entry, and every
// other line is kept. Entries whose keys the file lacks are not added. Each
// line is written with CR LF. nullopt when no line holds the section name.
std::optional<std::string> RewriteSection(std::string_view fileText, std::string_view section,
                                          const std::vector<std::string>& newEntries);

// RewriteSection applied to the file at `path`, which is then replaced
// atomically. False (file unchanged) when it cannot be read to its end, lacks
// the section line or cannot be replaced.
bool UpdateSection(std::string_view section, const std::vector<std::string>& newEntries,
                   const std::filesystem::path& path);

} // namespace kit
