#include "skyvane/forms/device_list_model.h"

#include "common/text/cp932.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace skyvane {
namespace {

// The next character of a CP932 text as one code: a lead byte and the byte
// after it make one 16-bit code, any other byte is a code of its own.
unsigned NextCharacter(std::string_view text, std::size_t& pos) {
    unsigned code = static_cast<unsigned char>(text[pos++]);
    if (kit::IsLeadByte(static_cast<unsigned char>(code)) && pos < text.size())
        code = (code << 8) | static_cast<unsigned char>(text[pos++]);
    return code;
}

// Compares two CP932 texts character by character, as the list has always
// sorted them: half-width katakana (one byte each) come before every
// double-byte character, where a byte comparison would put them after the
// kana and kanji whose lead byte is 0x81..0x9F.
bool CharacterLess(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const unsigned ca = NextCharacter(a, i);
        const unsigned cb = NextCharacter(b, j);
        if (ca != cb)
            return ca < cb;
    }
    return i == a.size() && j < b.size();
}

} // namespace

const ColumnLayout& DeviceColumnLayout(int column) {
    static constexpr std::array<ColumnLayout, kColumnCount> layouts = {{
        {"", 26},
        {"WM", 36},
        {"IPｱﾄﾞﾚｽ", 110},
        {"MACｱﾄﾞﾚｽ", 108},
        {"ｼｽﾃﾑ名", 120},
        {"SSID(11a)", 120},
        {"SSID(11b/g)", 120},
        {"電波", 45},
        {"結果", 45},
        {"機種", 100},
        {"ｻﾌﾞﾈｯﾄﾏｽｸ", 100},
        {"ﾃﾞﾌｫﾙﾄｹﾞｰﾄｳｪｲ", 100},
        {"DHCP", 100},
        {"Ver", 60},
        {"主装置識別", 100},
        {"ﾕｰｻﾞ名", 100},
        {"ﾊﾟｽﾜｰﾄﾞ", 100},
    }};
    return layouts.at(static_cast<std::size_t>(column));
}

std::string IpSortKey(std::string_view ip) {
    int fields[4] = {0, 0, 0, 0};
    if (std::count(ip.begin(), ip.end(), '.') == 3) {
        std::size_t start = 0;
        for (int& field : fields) {
            const std::size_t dot = std::min(ip.find('.', start), ip.size());
            // Leading digits, as a C conversion reads them.
            const std::string text(ip.substr(start, dot - start));
            field = std::atoi(text.c_str());
            start = dot + 1;
        }
    }
    char key[64];
    std::snprintf(key, sizeof key, "%03d.%03d.%03d.%03d", fields[0], fields[1], fields[2],
                  fields[3]);
    return key;
}

void DeviceListModel::Reset() {
    rows_.clear();
    ascending_.fill(false);
    markedColumn_.reset();
}

bool DeviceListModel::Fill(const std::vector<DeviceRecord>& devices) {
    Reset();
    if (devices.empty())
        return false;
    for (const DeviceRecord& d : devices) {
        DeviceRow row;
        row.id = static_cast<int>(rows_.size());
        row.kindImage = d.kind;
        auto set = [&row](int column, std::string text) {
            row.text[static_cast<std::size_t>(column)] = std::move(text);
        };
        set(kColumnKindName, KindTableText(d.kind));
        set(kColumnBands, BandLetters(d.bandFlags));
        set(kColumnIp, d.ip);
        set(kColumnMac, d.mac);
        set(kColumnSystemName, d.systemName);
        set(kColumnSsidA, d.ssidA);
        set(kColumnSsidBG, d.ssidBG);
        set(kColumnMask, d.mask);
        set(kColumnGateway, d.gateway);
        set(kColumnDhcp, d.dhcp);
        set(kColumnVersion, d.version);
        set(kColumnMainUnit, d.mainUnit);
        set(kColumnUser, d.user);
        set(kColumnPassword, d.password);
        if (d.signal != kSignalNone) {
            row.signalImage = d.signal;
            set(kColumnSignal, KindTableText(d.signal));
        }
        rows_.push_back(std::move(row));
    }
    // Both sorts run on cleared directions, so both are ascending; the second
    // keeps the IP order inside each kind.
    Sort(kColumnIp);
    Sort(kColumnImage);
    return true;
}

void DeviceListModel::SortByHeader(int column) {
    if (column < 0 || column >= kColumnCount)
        throw std::out_of_range("device list column");
    Sort(column);
    markedColumn_ = column;
}

void DeviceListModel::Sort(int column) {
    int sortColumn = column;
    if (column == kColumnImage) {
        // The image column has no text: it sorts by the kind name.
        ascending_[kColumnImage] = !ascending_[kColumnImage];
        sortColumn = kColumnKindName;
    }
    auto& ascending = ascending_[static_cast<std::size_t>(sortColumn)];
    ascending = !ascending;

    auto key = [sortColumn](const DeviceRow& row) {
        return sortColumn == kColumnIp ? IpSortKey(row[kColumnIp]) : row[sortColumn];
    };
    if (ascending) {
        std::stable_sort(rows_.begin(), rows_.end(), [&](const DeviceRow& a, const DeviceRow& b) {
            return CharacterLess(key(a), key(b));
        });
    } else {
        std::stable_sort(rows_.begin(), rows_.end(), [&](const DeviceRow& a, const DeviceRow& b) {
            return CharacterLess(key(b), key(a));
        });
    }
}

void DeviceListModel::SetResult(int id, std::string result) {
    for (DeviceRow& row : rows_) {
        if (row.id == id)
            row.text[kColumnResult] = std::move(result);
    }
}

std::string DeviceListModel::HeaderText(int column) const {
    std::string text(DeviceColumnLayout(column).header);
    if (markedColumn_ == column)
        text += ascending_[static_cast<std::size_t>(column)] ? "△" : "▽";
    return text;
}

} // namespace skyvane
