#include "skyvane/operations/connection_diagram.h"

#include "common/text/cp932.h"
#include "skyvane/operations/skyvane_strings.h"

#include <cstdint>
#include <limits>
#include <list>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace skyvane {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kMacTextSize = 12;
// A terminal's anchor is judged by the text from this many bytes before it to
// the end of its line.
constexpr std::size_t kTerminalWindow = 30;

// The texts of the diagram, in CP932.
struct Texts {
    std::string accessPoint = kit::Sjis("<無線ｱｸｾｽﾎﾟｲﾝﾄ>");
    std::string station = kit::Sjis("<無線ｽﾃｰｼｮﾝ>");
    std::string handset = kit::Sjis("<IPｺｰﾄﾞﾚｽ電話機>");
    std::string card = kit::Sjis("<無線LANｶｰﾄﾞ等>");
    std::string behindStation = kit::Sjis("<無線ｽﾃｰｼｮﾝ配下の端末>");
    std::string noSystemName = kit::Sjis("ｼｽﾃﾑ名未設定");
    std::string noMainUnit = kit::Sjis("主装置名未設定");
};
const Texts& DiagramTexts() {
    static const Texts texts;
    return texts;
}

bool IsLowerHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// The diagram text as a list of lines, each ending with the one CR LF it
// holds (a device's own text may contain a CR LF; it then spans two lines, as
// it would in the plain text). Finding the first occurrence of a text and
// inserting after a line are what the builder does for every entry, so the
// lines carry order numbers, an index of every 12-digit hexadecimal stretch
// they contain and one of their tails from each '<': searches and insertions
// stay fast however long the diagram grows, with the same result as in the
// plain text.
class DiagramText {
    struct Line {
        std::string text;
        std::uint64_t order = 0;
    };

public:
    using LineRef = std::list<Line>::iterator;
    struct MacHit {
        LineRef line;
        std::size_t at; // byte offset in the line
    };

    bool empty() const { return lines_.empty(); }
    void append(std::string_view chunk) { insert(lines_.end(), chunk); }
    void insertAfter(LineRef line, std::string_view chunk) { insert(std::next(line), chunk); }

    // The line on which the first occurrence of `needle` ends: a text that
    // ends with CR LF and holds a '<' (a main-unit or access-point line).
    std::optional<LineRef> findEnding(std::string_view needle) {
        const std::vector<std::string_view> pieces = SplitLines(needle);
        const std::string_view first = pieces.front();
        const auto bracket = first.find('<');
        const auto candidates = bracketTails_.find(std::hash<std::string_view>{}(
            bracket == std::string_view::npos ? first : first.substr(bracket)));
        if (candidates == bracketTails_.end())
            return std::nullopt;
        std::optional<LineRef> start, end;
        for (const LineRef line : candidates->second) {
            if ((start && (*start)->order < line->order) || !line->text.ends_with(first))
                continue;
            auto last = line;
            bool whole = true;
            for (std::size_t i = 1; i < pieces.size() && whole; ++i) {
                ++last;
                whole = last != lines_.end() && last->text == pieces[i];
            }
            if (whole) {
                start = line;
                end = last;
            }
        }
        return end;
    }

    // The first occurrence of a MAC text (12 lowercase hexadecimal digits).
    std::optional<MacHit> findMac(const std::string& mac) {
        const auto found = macLines_.find(mac);
        if (found == macLines_.end())
            return std::nullopt;
        LineRef first = found->second.front();
        for (const LineRef line : found->second) {
            if (line->order < first->order)
                first = line;
        }
        return MacHit{first, first->text.find(mac)};
    }

    // The text from `before` bytes ahead of the hit (or the start) to the end
    // of the hit's line.
    std::string window(const MacHit& hit, std::size_t before) const {
        std::string text = hit.line->text.substr(hit.at > before ? hit.at - before : 0);
        std::size_t missing = hit.at >= before ? 0 : before - hit.at;
        for (auto line = std::list<Line>::const_iterator(hit.line);
             missing > 0 && line != lines_.begin();) {
            --line;
            const std::size_t take = std::min(missing, line->text.size());
            text.insert(0, line->text, line->text.size() - take, take);
            missing -= take;
        }
        return text;
    }

    std::string str() const {
        std::size_t size = 0;
        for (const Line& line : lines_)
            size += line.text.size();
        std::string text;
        text.reserve(size);
        for (const Line& line : lines_)
            text += line.text;
        return text;
    }

private:
    static constexpr std::uint64_t kOrderGap = std::uint64_t{1} << 32;

    // A chunk ending with CR LF, cut after each CR LF.
    static std::vector<std::string_view> SplitLines(std::string_view chunk) {
        std::vector<std::string_view> lines;
        while (!chunk.empty()) {
            const auto end = chunk.find(kLineEnd);
            const std::size_t size =
                end == std::string_view::npos ? chunk.size() : end + kLineEnd.size();
            lines.push_back(chunk.substr(0, size));
            chunk.remove_prefix(size);
        }
        return lines;
    }

    void insert(LineRef before, std::string_view chunk) {
        for (const std::string_view text : SplitLines(chunk)) {
            const std::uint64_t order = orderBefore(before);
            const LineRef line = lines_.insert(before, Line{std::string(text), order});
            index(line);
        }
    }

    // An order number between the line ahead of `before` and `before`.
    std::uint64_t orderBefore(LineRef before) {
        for (;;) {
            const std::uint64_t low = before == lines_.begin() ? 0 : std::prev(before)->order;
            if (low <= std::numeric_limits<std::uint64_t>::max() - 2 * kOrderGap) {
                const std::uint64_t high =
                    before == lines_.end() ? low + 2 * kOrderGap : before->order;
                if (high - low >= 2)
                    return low + (high - low) / 2;
            }
            renumber();
        }
    }

    void renumber() {
        std::uint64_t order = 0;
        for (Line& line : lines_)
            line.order = order += kOrderGap;
    }

    void index(LineRef line) {
        const std::string& text = line->text;
        std::size_t run = 0; // hexadecimal digits ending at `i`
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '<') {
                // Every tail from a '<' on: a text ending with CR LF is found
                // through the tail from its own first '<'.
                Add(bracketTails_[std::hash<std::string_view>{}(std::string_view(text).substr(i))],
                    line);
            }
            run = IsLowerHex(text[i]) ? run + 1 : 0;
            if (run >= kMacTextSize)
                Add(macLines_[text.substr(i + 1 - kMacTextSize, kMacTextSize)], line);
        }
    }

    static void Add(std::vector<LineRef>& lines, LineRef line) {
        if (lines.empty() || lines.back() != line)
            lines.push_back(line);
    }

    std::list<Line> lines_;
    std::unordered_map<std::string, std::vector<LineRef>> macLines_;
    // Lines by the hash of each of their tails that starts with '<'.
    std::unordered_map<std::size_t, std::vector<LineRef>> bracketTails_;
};

class DiagramBuilder {
public:
    explicit DiagramBuilder(const std::vector<DeviceRecord>& devices) {
        for (const DeviceRecord& device : devices) {
            byMac_.emplace(device.mac, &device); // the first of a MAC counts
            if (device.kind == kKindStation)
                stationSecondMacs_.insert(device.secondMac);
        }
    }

    void add(const StationList& list) {
        addAccessPoint(list.accessPoint);
        for (const StationEntry& entry : list.entries) {
            if (entry.kind == StationEntry::kStation || entry.kind == StationEntry::kHandset)
                addStationOrHandset(entry);
        }
        for (const StationEntry& entry : list.entries) {
            if (entry.kind == StationEntry::kTerminal)
                addTerminal(entry);
        }
    }

    std::string text() const {
        return text_.empty() ? SkyvaneStrings().Text(msg::kNoAccessPoint) : text_.str();
    }

private:
    const DeviceRecord* find(const std::string& mac) const {
        const auto found = byMac_.find(mac);
        return found == byMac_.end() ? nullptr : found->second;
    }

    static std::string DeviceLine(std::string_view indent, const DeviceRecord& device,
                                  const std::string& label) {
        const Texts& texts = DiagramTexts();
        return std::string(indent) + "+----<" + device.ip + ">-<" + device.mac + ">-<" +
               (device.systemName.empty() ? texts.noSystemName : device.systemName) + ">-" + label +
               std::string(kLineEnd);
    }

    static std::string UnknownLine(std::string_view indent, const std::string& mac,
                                   const std::string& label) {
        return std::string(indent) + "+----<***.***.***.***>-<" + mac + ">-" + label +
               std::string(kLineEnd);
    }

    // The main-unit line and, under it, the access point's line.
    void addAccessPoint(const MacAddress& mac) {
        const DeviceRecord* accessPoint = find(MacText(mac));
        if (accessPoint == nullptr)
            return;
        const Texts& texts = DiagramTexts();
        const std::string line = DeviceLine("    ", *accessPoint, texts.accessPoint);
        const std::string mainUnit =
            "<" + (accessPoint->mainUnit.empty() ? texts.noMainUnit : accessPoint->mainUnit) + ">" +
            std::string(kLineEnd);
        const auto mainUnitLine = text_.findEnding(mainUnit);
        if (!mainUnitLine) {
            text_.append(mainUnit);
            text_.append(line);
        } else if (!text_.findEnding(line)) {
            text_.insertAfter(*mainUnitLine, line);
        }
    }

    void addStationOrHandset(const StationEntry& entry) {
        const Texts& texts = DiagramTexts();
        const std::string mac = MacText(entry.mac);
        const DeviceRecord* device = find(mac);
        const std::string line =
            device ? DeviceLine("        ", *device,
                                device->kind == kKindStation ? texts.station : texts.handset)
                   : UnknownLine("        ", mac, texts.card);
        if (const auto anchor = text_.findMac(MacText(entry.anchor)))
            text_.insertAfter(anchor->line, line);
    }

    void addTerminal(const StationEntry& entry) {
        const std::string mac = MacText(entry.mac);
        // A station also lists itself as a terminal by its second MAC.
        if (stationSecondMacs_.count(mac) != 0)
            return;
        const auto anchor = text_.findMac(MacText(entry.anchor));
        if (!anchor)
            return;
        const Texts& texts = DiagramTexts();
        const std::string window = text_.window(*anchor, kTerminalWindow);
        if (window.find(texts.accessPoint) != std::string::npos) {
            text_.insertAfter(anchor->line, UnknownLine("        ", mac, texts.card));
        } else if (window.find(texts.station) != std::string::npos) {
            text_.insertAfter(anchor->line, UnknownLine("            ", mac, texts.behindStation));
        }
    }

    std::unordered_map<std::string, const DeviceRecord*> byMac_;
    std::unordered_set<std::string> stationSecondMacs_;
    DiagramText text_;
};

} // namespace

std::string BuildConnectionDiagram(const std::vector<DeviceRecord>& devices,
                                   const std::vector<StationList>& stationLists) {
    DiagramBuilder builder(devices);
    for (const StationList& list : stationLists)
        builder.add(list);
    return builder.text();
}

} // namespace skyvane
