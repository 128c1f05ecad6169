// The connection diagram from arbitrary search results and station lists:
// nothing may crash, and the text must be exactly what the plain reading of
// the drawing rules gives (searching and inserting in one string), so every
// byte of it comes from the inputs' own texts or the diagram's fixed words.

#include "common/text/cp932.h"
#include "skyvane/operations/connection_diagram.h"
#include "skyvane/operations/skyvane_strings.h"

#include <cstddef>
#include <cstdint>

namespace {

using namespace skyvane;

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    // Once the input runs out this returns 0, so every later choice takes its first option: no
    // devices, no lists, empty texts. Short inputs still build a valid case.
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    // MACs from a small set, so that anchors meet.
    MacAddress mac() {
        // Only the last byte varies, over 0..5, so there are at most six distinct addresses.
        // Access points, entry addresses and anchors often coincide, which exercises both the
        // found and the not-found branches.
        return {0x00, 0x80, 0x45, 0x12, 0x00, static_cast<std::uint8_t>(byte() % 6)};
    }
    // Texts that may hold MAC texts, CR LF, angle brackets and double-byte characters.
    std::string text(std::size_t maxPieces) {
        static const char* const kPieces[] = {
            "0",    "a", "f", "<",        ">",        "\r",           "\n",
            "\r\n", "-", " ", "\x96\xBC", "\x83\x41", "008045120001", "0080451200"};
        std::string out;
        // The piece count is byte() % (maxPieces + 1); text(6) gives 0 to 6 pieces, each chosen by
        // one more byte.
        for (std::size_t n = byte() % (maxPieces + 1); n > 0; --n)
            out += kPieces[byte() % std::size(kPieces)];
        return out;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// The drawing rules read literally, on one string.
std::string PlainDiagram(const std::vector<DeviceRecord>& devices,
                         const std::vector<StationList>& lists) {
    // Returns the first device with that address text, so when records repeat an address the
    // earliest one wins.
    const auto find = [&](const std::string& mac) -> const DeviceRecord* {
        for (const auto& d : devices)
            if (d.mac == mac)
                return &d;
        return nullptr;
    };
    const auto name = [](const DeviceRecord& d) {
        return d.systemName.empty() ? kit::Sjis("ｼｽﾃﾑ名未設定") : d.systemName;
    };
    // Gives the index just past the next CR LF at or after at, or the text's end. For example,
    // "ab\r\ncd" with at 0 gives 4.
    const auto afterLine = [](const std::string& t, std::size_t at) {
        const auto end = t.find("\r\n", at);
        return end == std::string::npos ? t.size() : end + 2;
    };
    std::string t;
    for (const auto& list : lists) {
        // When the unit heading d is missing, the heading and the access point line are appended.
        // Otherwise the line goes directly under the heading unless that exact line already
        // exists, so a later access point of the same unit ends up above an earlier one.
        if (const DeviceRecord* ap = find(MacText(list.accessPoint))) {
            const std::string e = "    +----<" + ap->ip + ">-<" + ap->mac + ">-<" + name(*ap) +
                                  kit::Sjis(">-<無線ｱｸｾｽﾎﾟｲﾝﾄ>\r\n");
            const std::string d =
                "<" + (ap->mainUnit.empty() ? kit::Sjis("主装置名未設定") : ap->mainUnit) + ">\r\n";
            const auto at = t.find(d);
            if (at == std::string::npos)
                t += d + e;
            else if (t.find(e) == std::string::npos)
                t.insert(at + d.size(), e);
        }
        // Kinds '2' and 'A' go after the line holding the first occurrence of the anchor's address
        // text. That text can also sit inside a name or unit text, since the pieces include such
        // texts. When the anchor is absent, the entry is dropped.
        for (const auto& entry : list.entries) {
            if (entry.kind != '2' && entry.kind != 'A')
                continue;
            const std::string m1 = MacText(entry.mac);
            const DeviceRecord* device = find(m1);
            const std::string f =
                device
                    ? "        +----<" + device->ip + ">-<" + device->mac + ">-<" + name(*device) +
                          kit::Sjis(device->kind == kKindStation ? ">-<無線ｽﾃｰｼｮﾝ>\r\n"
                                                                 : ">-<IPｺｰﾄﾞﾚｽ電話機>\r\n")
                    : "        +----<***.***.***.***>-<" + m1 + kit::Sjis(">-<無線LANｶｰﾄﾞ等>\r\n");
            const auto at = t.find(MacText(entry.anchor));
            if (at != std::string::npos)
                t.insert(afterLine(t, at), f);
        }
        // This pass runs after all '2' and 'A' entries of the same list, so it can anchor on lines
        // they inserted.
        for (const auto& entry : list.entries) {
            if (entry.kind != '3')
                continue;
            const std::string m1 = MacText(entry.mac);
            bool own = false;
            for (const auto& d : devices)
                own = own || (d.kind == kKindStation && d.secondMac == m1);
            const auto at = t.find(MacText(entry.anchor));
            if (own || at == std::string::npos)
                continue;
            // The window runs from up to 30 bytes before the anchor (from 0 when at < 30) to the
            // end of its line. The access point word is checked first, so it wins when both words
            // appear.
            const std::size_t from = at >= 30 ? at - 30 : 0;
            const std::string window = t.substr(from, afterLine(t, at) - from);
            std::string g;
            if (window.find(kit::Sjis("<無線ｱｸｾｽﾎﾟｲﾝﾄ>")) != std::string::npos)
                g = "        +----<***.***.***.***>-<" + m1 + kit::Sjis(">-<無線LANｶｰﾄﾞ等>\r\n");
            else if (window.find(kit::Sjis("<無線ｽﾃｰｼｮﾝ>")) != std::string::npos)
                g = "            +----<***.***.***.***>-<" + m1 +
                    kit::Sjis(">-<無線ｽﾃｰｼｮﾝ配下の端末>\r\n");
            else
                continue;
            t.insert(afterLine(t, at), g);
        }
    }
    // An empty diagram becomes the fixed no-access-point message.
    return t.empty() ? SkyvaneStrings().Text(msg::kNoAccessPoint) : t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    static constexpr int kKinds[] = {kKindOther, kKindAccessPoint, kKindStation,
                                     kKindDualBandAccessPoint, kKindHandset};
    std::vector<DeviceRecord> devices(in.byte() % 10);
    for (auto& d : devices) {
        d.kind = kKinds[in.byte() % std::size(kKinds)];
        d.mac = MacText(in.mac());
        d.secondMac = MacText(in.mac());
        d.ip = in.byte() % 3 == 0 ? "" : "10.0.0." + std::to_string(in.byte());
        d.systemName = in.text(6);
        // The cut at 8 bytes can split a two-byte piece, which tests partial characters in the
        // heading.
        d.mainUnit = in.text(3).substr(0, 8);
    }
    // Builds 0..11 lists of 0..8 entries each. Kinds '1' and 0x3200 are skipped by both passes of
    // the plain reading.
    std::vector<StationList> lists(in.byte() % 12);
    for (auto& list : lists) {
        list.accessPoint = in.mac();
        list.entries.resize(in.byte() % 9);
        static constexpr std::uint16_t kEntryKinds[] = {'2', 'A', '3', '1', 0x3200};
        for (auto& entry : list.entries)
            entry = {kEntryKinds[in.byte() % std::size(kEntryKinds)], in.mac(), in.mac()};
    }
    // Any byte of difference between the builder and the plain reading traps.
    if (BuildConnectionDiagram(devices, lists) != PlainDiagram(devices, lists))
        __builtin_trap();
    return 0;
}
