/*
 * Turns the listing lines of a save file into console commands for a restore. BuildRestoreScript
 * splits the file with TextLines and takes the password from the first line that contains
 * "Password: ". It hands every later line to ConvertSettingLine, which walks SettingKeyTable in
 * order and lets the first applicable row's rule build the command through Tail and its helpers.
 * Any command that would not go out as one console line makes the whole script TooLong.
 * FilterForFile picks which rows apply from the file name's first two letters and the device kind.
 */
#include "skyvane/console/setting_key_table.h"

#include "common/text/cp932.h"
#include "skyvane/console/console_line.h"

namespace skyvane {
namespace {

constexpr auto npos = std::string_view::npos;

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != npos;
}

// True when `text` goes out as exactly one console line: it fits the line
// buffer, and holds no CR that would end the line early and run the rest as
// a command of its own.
bool FitsOneLine(std::string_view text) {
    return text.size() <= kMaxCommandBytes && !Contains(text, "\r");
}

// Example: "Shared Key  1, size 104, ABC" gives " 1", then " 104", then " ABC", so the command is
// "set key  1 104 ABC" (two blanks after "key", one from the prefix and one from the line).
std::optional<std::string> KeyCommand(std::string_view line, std::size_t keyEnd) {
    // Shared Key  1, size 104, K: index from the key's end to ", size", the
    // size from after "size" to the next ",", then everything after that ",".
    const std::size_t e = line.find(", size", keyEnd);
    const std::size_t size = line.find("size", keyEnd);
    if (e == npos || size == npos)
        return std::nullopt;
    // s skips the four letters of "size"; the size is then taken up to the next comma.
    const std::size_t s = size + 4;
    const std::size_t c = line.find(',', s);
    if (c == npos)
        return std::nullopt;
    std::string out(line.substr(keyEnd, e - keyEnd));
    out += line.substr(s, c - s);
    out += line.substr(c + 1);
    return out;
}

std::optional<std::string> SpecCommand(std::string_view line, std::size_t keyStart) {
    // spec n: a - b - c  ->  "a " "b " "c"
    const std::size_t colon = line.find(':', keyStart);
    // The check needs at least the blank after the colon; a colon that ends the line does not
    // convert.
    if (colon == npos || colon + 2 > line.size())
        return std::nullopt;
    const std::size_t a = colon + 2;
    const std::size_t d1 = line.find(" - ", a);
    if (d1 == npos)
        return std::nullopt;
    const std::size_t d2 = line.find(" - ", d1 + 3);
    if (d2 == npos)
        return std::nullopt;
    // Each part keeps the blank before its " - ", so "spec 1: a - b - c" gives "a b c" and the
    // command "set spec a b c".
    std::string out(line.substr(a, d1 + 1 - a));
    out += line.substr(d1 + 3, d2 + 1 - (d1 + 3));
    out += line.substr(d2 + 3);
    return out;
}

std::optional<std::string> EdcfCommand(std::string_view line, std::size_t keyEnd) {
    // EDCF Port n: MIN=x MAX=y  ->  " n" " " "x " "y"
    const std::size_t colon = line.find(':', keyEnd);
    if (colon == npos)
        return std::nullopt;
    const std::size_t min = line.find("MIN=", colon);
    if (min == npos)
        return std::nullopt;
    const std::size_t max = line.find("MAX=", min + 4);
    if (max == npos)
        return std::nullopt;
    // Example: "EDCF Port 1: MIN=3 MAX=7" gives " 1", " ", "3 " and "7", so the command is "set
    // edcf_port 1 3 7"; the prefix has no blank of its own.
    std::string out(line.substr(keyEnd, colon - keyEnd));
    out += ' ';
    out += line.substr(min + 4, max - (min + 4));
    out += line.substr(max + 4);
    return out;
}

std::optional<std::string> AclCommand(std::string_view line, std::size_t keyStart) {
    // acl n: address - rest  ->  " address" " " "rest"
    const std::size_t colon = line.find(':', keyStart);
    if (colon == npos)
        return std::nullopt;
    // The dash is searched only after the first colon, so colons inside the address do not move
    // it.
    const std::size_t dash = line.find(" - ", colon + 1);
    if (dash == npos)
        return std::nullopt;
    // Example: "acl 2: X - Y" gives " X Y", so the command is "set acl allow  X Y".
    std::string out(line.substr(colon + 1, dash - (colon + 1)));
    out += ' ';
    out += line.substr(dash + 3);
    return out;
}

// The text that follows the prefix; std::nullopt when the line does not
// convert (an empty rest under rule C, or a listing line of the wrong form).
std::optional<std::string> Tail(const SettingKeyRow& row, std::string_view line, std::size_t at) {
    // keyEnd is where the key's first occurrence in the line ends; rules A, C and Excl take
    // everything after it.
    const std::size_t keyEnd = at + row.key.size();
    const std::string_view rest = line.substr(keyEnd);
    switch (row.rule) {
    case ConversionRule::A:
        return std::string(rest);
    case ConversionRule::C:
        if (rest.empty())
            return std::nullopt;
        return std::string(rest);
    case ConversionRule::B:
        // B looks for "Disabled" in the whole line, key included, not only after the key.
        return std::string(Contains(line, "Disabled") ? "disable" : "enable");
    case ConversionRule::Key:
        return KeyCommand(line, keyEnd);
    case ConversionRule::Auth:
        // The order matters: "WPA-PSK" is tested before "WPA", which it contains, and any line
        // with none of these words gives "sha".
        if (Contains(line, "Open"))
            return std::string("open-system");
        if (Contains(line, "WPA-PSK"))
            return std::string("WPA-PSK");
        if (Contains(line, "WPA"))
            return std::string("WPA");
        return std::string("sha");
    case ConversionRule::MHz: {
        // Example: "Radio Frequency: 2412 MHz" gives "2412 " with its blank before "MHz", so the
        // command is "set frequency 2412 ".
        const std::size_t mhz = line.find("MHz", keyEnd);
        if (mhz == npos)
            return std::nullopt;
        return std::string(line.substr(keyEnd, mhz - keyEnd));
    }
    case ConversionRule::Spec:
        return SpecCommand(line, at);
    case ConversionRule::Excl:
        // An empty rest is passed on, and ConvertSettingLine turns it into "del exclusiveStr".
        return std::string(rest);
    case ConversionRule::Edcf:
        return EdcfCommand(line, keyEnd);
    case ConversionRule::Acl:
        return AclCommand(line, at);
    case ConversionRule::Avup:
        if (Contains(line, "HTTP"))
            return std::string("http");
        if (Contains(line, "FTP"))
            return std::string("ftp");
        return std::string("none");
    case ConversionRule::Main:
        if (Contains(line, "R4400"))
            return std::string("r4400");
        if (Contains(line, "MVT"))
            return std::string("mvt");
        return std::string("olun");
    case ConversionRule::Never:
        // A Never row still matches, so its line is skipped and no later row is tried.
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<DeviceFilter> FilterForFile(std::string_view fileName, int deviceKind) {
    // A name shorter than two bytes gives a shorter head and matches neither family. Device kinds
    // 1 and 8 count as access points and every other kind as a station.
    const std::string head = kit::AsciiUpper(fileName.substr(0, 2));
    const bool accessPoint = deviceKind == 1 || deviceKind == 8;
    if (head == "AP")
        return accessPoint ? DeviceFilter::AccessPoint : DeviceFilter::ApFileOnStation;
    if (head == "ST")
        return accessPoint ? DeviceFilter::StFileOnAp : DeviceFilter::Station;
    return std::nullopt;
}

const std::vector<SettingKeyRow>& SettingKeyTable() {
    using R = ConversionRule;
    // The order is part of the rules: keys are found anywhere in a line and the first applicable
    // row wins. Rows with filter 1 or 2 apply only under that exact DeviceFilter, so filters 3 and
    // 4 see only the filter-0 rows. The save header's "Encryption: Disabled" line follows the
    // password line, so it converts like a listing line, to "set wep disable".
    static const std::vector<SettingKeyRow> table{
        {"Login Username: ", "set login ", 0, R::A},
        {"DHCP Mode: ", "set dhcp ", 0, R::B},
        {"SSID: ", "set ssid ", 0, R::A},
        {"SSID Suppress: ", "set ssidsuppress ", 1, R::B},
        {"Shared Key ", "set key ", 0, R::Key},
        {"cipher selection: ", "set cipher ", 0, R::A},
        {"Authentication Type: ", "set authentication ", 0, R::Auth},
        {"Encryption: ", "set wep ", 0, R::B},
        {"Radio Frequency: ", "set frequency ", 1, R::MHz},
        {"Auto Channel Select: ", "set autochannelselect ", 1, R::B},
        {"Data Rate: ", "set rate ", 0, R::A},
        {"Data Rate Debug: ", "set rate_debug ", 0, R::A},
        {"Access Check: ", "set acl ", 1, R::B},
        {"spec ", "set spec ", 1, R::Spec},
        {"IPKT Address: ", "set ipkt_addr ", 0, R::A},
        {"IPKT port: ", "set ipkt_port ", 0, R::A},
        {"Electric Field Show: ", "set electric_show ", 2, R::B},
        {"Send MultiCast Address: ", "set send_ipMulti ", 0, R::A},
        {"Send Multicast port: ", "set send_portMulti ", 0, R::A},
        {"EXCLUSIVE Mode: ", "set exclusiveMode ", 0, R::B},
        {"EXCLUSIVE Str: ", "set exclusiveStr ", 0, R::Excl},
        {"EDCF Port", "set edcf_port", 0, R::Edcf},
        {"acl ", "set acl allow ", 1, R::Acl},
        {"EDCF Mode: ", "set edcf ", 1, R::B},
        {"Wlan0: ", "set wlanstate ", 1, R::B},
        {"Wlan1: ", "set wlanstate ", 1, R::B},
        {"Key Source: ", "set keysource ", 1, R::A},
        {"RADIUS address: ", "set radiusname ", 1, R::C},
        {"RADIUS port: ", "set radiusport ", 1, R::C},
        {"RADIUS Secret: ", "set radiussecret ", 1, R::C},
        {kit::Sjis("予備"), kit::Sjis("set 予備"), 1, R::Never},
        {"Wireless Lan Mode: ", "set wirtelessmode ", 1, R::C},
        {"TransmitPower: ", "set power ", 1, R::C},
        {"Channel: ", "set channel ", 1, R::C},
        {"Passphrase ", "set passphrase", 1, R::C},
        {"Superg Feautures ", "set superg ", 1, R::B},
        {"11g Only Allowed: ", "set 11gonly ", 1, R::B},
        {"Current wlan: ", "config wlan ", 1, R::C},
        {"AVUP Compulsion: ", "set avupcompflag ", 1, R::B},
        {"AVUP Display: ", "set avupdisplayflag ", 1, R::B},
        {"AVUP System: ", "set avupsystem ", 1, R::Avup},
        {"AVUP DNS Primary: ", "set avupdnsprimary ", 1, R::C},
        {"AVUP DNS Secondary: ", "set avupdnssecondary ", 1, R::C},
        {"AVUP TIME: ", "set avuptime ", 1, R::C},
        {"AVUP URL: ", "set avupurl ", 1, R::C},
        {"AVUP FTP Server: ", "set avupftpserver ", 1, R::C},
        {"AVUP FTP Port: ", "set avupftpport ", 1, R::C},
        {"AVUP FTP Imagepass: ", "set avupftpimagepass ", 1, R::C},
        {"AVUP FTP Username: ", "set avupftpusername ", 1, R::C},
        {"AVUP FTP Password: ", "set avupftppassword ", 1, R::C},
        {"AVUP FTP Filename: ", "set avupftpfilename ", 1, R::C},
        {"AVUP FTP UpdateFile: ", "set avupftpupdatefile ", 1, R::C},
        {"MAIN System: ", "set mainsystem ", 1, R::Main},
        {"MAX REGISTER IPCL: ", "set maxregistipcl ", 1, R::C},
        {"MAX TALK IPCL: ", "set maxtalkipcl ", 1, R::C},
        {"WAN Default GW: ", "set wandefaultgw ", 1, R::C},
        {"BUSY DISC: ", "set busydisc ", 1, R::B},
        {"BUSY NOTICE: ", "set busynotice ", 1, R::B},
        {"RTP Interval: ", "set rtpinterval ", 1, R::C},
        {"DUMMY_IP Address", "set gateway ", 1, R::C},
        {"DUMMY_IP Subnet Mask ", "set ipmask ", 1, R::C},
    };
    return table;
}

LineConversion ConvertSettingLine(std::string_view line, DeviceFilter filter) {
    for (const SettingKeyRow& row : SettingKeyTable()) {
        // A row with filter 0 applies to every device; any other filter must equal the chosen
        // DeviceFilter.
        if (row.filter != 0 && row.filter != static_cast<int>(filter))
            continue;
        const std::size_t at = line.find(row.key);
        if (at == npos)
            continue;
        LineConversion out;
        std::optional<std::string> tail = Tail(row, line, at);
        if (!tail)
            return out; // the first matching row decides, even when it skips
        // Only Excl maps an empty tail to a delete; under rule A an empty tail leaves the bare
        // prefix as the command.
        out.command = row.rule == ConversionRule::Excl && tail->empty()
                          ? std::string("del exclusiveStr")
                          : row.prefix + *tail;
        if (!FitsOneLine(out.command)) {
            out.kind = LineConversion::Kind::TooLong;
            out.command.clear();
            return out;
        }
        out.kind = LineConversion::Kind::Command;
        // The caller puts kKeyDefaultCommand after each key command.
        out.sharedKey = row.rule == ConversionRule::Key;
        return out;
    }
    return {};
}

std::vector<std::string_view> TextLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    // A last line without LF is kept, and an LF at the very end adds no empty line: "a\r\nb\n"
    // gives "a" and "b".
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        std::string_view line = bytes.substr(0, lf);
        bytes = lf == npos ? std::string_view{} : bytes.substr(lf + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // The NUL cut comes after the CR is dropped, so a CR before a NUL stays in the line.
        line = line.substr(0, line.find('\0'));
        lines.push_back(line);
    }
    return lines;
}

RestoreScript BuildRestoreScript(std::string_view fileBytes, DeviceFilter filter) {
    RestoreScript script;
    const std::vector<std::string_view> lines = TextLines(fileBytes);
    std::size_t next = 0;
    for (; next < lines.size(); ++next) {
        // The password line is searched from the top; the lines before it are never converted.
        if (Contains(lines[next], "Password: "))
            break;
    }
    if (next == lines.size()) {
        script.status = RestoreScript::Status::NoPassword;
        return script;
    }
    // The header line is "Password: " and the password.
    script.password = std::string(lines[next].substr(10));
    if (!FitsOneLine(script.password)) {
        script.status = RestoreScript::Status::TooLong;
        return script;
    }
    for (++next; next < lines.size(); ++next) {
        LineConversion line = ConvertSettingLine(lines[next], filter);
        if (line.kind == LineConversion::Kind::TooLong) {
            script.status = RestoreScript::Status::TooLong;
            // One oversized line clears every command gathered so far, so a TooLong script carries
            // no commands.
            script.commands.clear();
            return script;
        }
        if (line.kind == LineConversion::Kind::Command) {
            script.commands.push_back(std::move(line.command));
            if (line.sharedKey)
                script.commands.emplace_back(kKeyDefaultCommand);
        }
    }
    return script;
}

} // namespace skyvane
