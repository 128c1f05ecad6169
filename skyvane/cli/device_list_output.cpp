/*
 * Turns search records into the CLI's text output. SortAsDeviceList reorders the records through
 * DeviceListModel so they match the device list. PlainLines and JsonArray then convert every CP932
 * field to UTF-8 and write one tab-separated line or one JSON object per device. The password is
 * written only with Passwords::Shown.
 */
#include "skyvane/cli/device_list_output.h"

#include "common/text/cp932.h"
#include "skyvane/forms/device_list_model.h"

#include <cstdio>

namespace skyvane::cli {
namespace {

std::string Utf8(const std::string& cp932) {
    return kit::Cp932ToUtf8Lossy(cp932);
}

// kSignalNone gives an empty column; any other value is shown through KindTableText.
std::string SignalText(int signal) {
    return signal == kSignalNone ? "" : KindTableText(signal);
}

void AppendJsonString(std::string& out, const std::string& utf8) {
    out += '"';
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

} // namespace

// Each row's id is used as the index of its record in devices; the records are moved into the new
// vector in row order.
void SortAsDeviceList(std::vector<DeviceRecord>& devices) {
    DeviceListModel list;
    list.Fill(devices);
    std::vector<DeviceRecord> sorted;
    sorted.reserve(devices.size());
    for (const DeviceRow& row : list.rows())
        sorted.push_back(std::move(devices[static_cast<std::size_t>(row.id)]));
    devices = std::move(sorted);
}

std::string PlainLines(const std::vector<DeviceRecord>& devices, Passwords passwords) {
    std::string out;
    for (const auto& d : devices) {
        // When the password is hidden its column stays, empty, so every line has 15 fields and 14
        // tabs.
        const std::string columns[] = {BandLetters(d.bandFlags),
                                       d.ip,
                                       d.mac,
                                       d.systemName,
                                       d.ssidA,
                                       d.ssidBG,
                                       SignalText(d.signal),
                                       KindTableText(d.kind),
                                       d.mask,
                                       d.gateway,
                                       d.dhcp,
                                       d.version,
                                       d.mainUnit,
                                       d.user,
                                       passwords == Passwords::Shown ? d.password : ""};
        // Tabs go only between columns, never after the last one.
        bool first = true;
        for (const auto& column : columns) {
            if (!first)
                out += '\t';
            out += Utf8(column);
            first = false;
        }
        out += '\n';
    }
    return out;
}

std::string JsonArray(const std::vector<DeviceRecord>& devices, Passwords passwords) {
    std::string out = "[";
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const auto& d = devices[i];
        // The first object starts with a newline and every later one with a comma and a newline;
        // two devices give "[\n  {...},\n  {...}\n]\n".
        out += i == 0 ? "\n  {" : ",\n  {";
        // text appends the key and the escaped UTF-8 value, then ", " unless last is set.
        const auto text = [&](const char* key, const std::string& cp932, bool last = false) {
            out += '"';
            out += key;
            out += "\": ";
            AppendJsonString(out, Utf8(cp932));
            if (!last)
                out += ", ";
        };
        // number always appends ", ", so a number can never be the last field of an object.
        const auto number = [&](const char* key, int value) {
            out += '"';
            out += key;
            out += "\": " + std::to_string(value) + ", ";
        };
        number("kind", d.kind);
        text("kindName", KindTableText(d.kind));
        text("bands", BandLetters(d.bandFlags));
        text("mac", d.mac);
        text("dhcp", d.dhcp);
        text("ip", d.ip);
        text("mask", d.mask);
        text("gateway", d.gateway);
        text("systemName", d.systemName);
        text("ssidA", d.ssidA);
        text("ssidBG", d.ssidBG);
        text("mainUnit", d.mainUnit);
        if (passwords == Passwords::Shown)
            text("password", d.password);
        text("user", d.user);
        number("signal", d.signal);
        // version closes the object without a trailing separator.
        text("version", d.version, true);
        out += '}';
    }
    // An empty list gives "[]\n".
    out += devices.empty() ? "]\n" : "\n]\n";
    return out;
}

} // namespace skyvane::cli
