#pragma once

// The rows and columns of the device list that Skyvane's pages share: 17
// columns, of which a page shows those in its column mask; filled from a
// search result and sorted by a column with a stable sort, so that a fill
// leaves the rows grouped by kind, each group in ascending IP order.

#include "skyvane/protocol/device_record.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skyvane {

inline constexpr int kColumnCount = 17;

enum DeviceColumn : int {
    kColumnImage = 0, // the row's image is its kind; sorts by the kind name
    kColumnBands = 1,
    kColumnIp = 2,
    kColumnMac = 3,
    kColumnSystemName = 4,
    kColumnSsidA = 5,
    kColumnSsidBG = 6,
    kColumnSignal = 7,
    kColumnResult = 8,
    kColumnKindName = 9,
    kColumnMask = 10,
    kColumnGateway = 11,
    kColumnDhcp = 12,
    kColumnVersion = 13,
    kColumnMainUnit = 14,
    kColumnUser = 15,
    kColumnPassword = 16,
};

// Columns 0-8 and 13, and the main page's 0-7 and 13 (no result column).
inline constexpr std::uint32_t kDefaultColumnMask = 0x21FF;
inline constexpr std::uint32_t kMainPageColumnMask = 0x20FF;

struct ColumnLayout {
    std::string_view header; // UTF-8, display only
    int width;               // pixels when shown
};
const ColumnLayout& DeviceColumnLayout(int column);

struct DeviceRow {
    int id = 0;                                 // position in the search result; survives sorting
    int kindImage = 0;                          // kind index
    int signalImage = 0;                        // signal index, 0 for none
    std::array<std::string, kColumnCount> text; // CP932; column 0 stays empty

    const std::string& operator[](int column) const {
        return text[static_cast<std::size_t>(column)];
    }
};

// The text an IP address sorts by: "%03d.%03d.%03d.%03d" of its fields, all
// zeros for a text without exactly three dots.
std::string IpSortKey(std::string_view ip);

class DeviceListModel {
public:
    explicit DeviceListModel(std::uint32_t columnMask = kDefaultColumnMask)
        : columnMask_(columnMask) {}

    // Replaces the rows with the result's devices, sorted by IP and then by
    // kind; false when the result had none (the list is then empty).
    bool Fill(const std::vector<DeviceRecord>& devices);
    // Deletes the rows, clears the sort directions and the header arrow.
    void Reset();
    // A click on column `column`'s header: reverses that column's direction
    // (the first click sorts ascending), sorts, and marks the header.
    void SortByHeader(int column);

    // Sets the result column ("OK", "NG" or empty) of the row with `id`.
    void SetResult(int id, std::string result);

    const std::vector<DeviceRow>& rows() const { return rows_; }
    bool IsShown(int column) const { return (columnMask_ >> column) & 1U; }
    int Width(int column) const { return IsShown(column) ? DeviceColumnLayout(column).width : 0; }
    // The header with "△" (ascending) or "▽" (descending) on the column
    // sorted last by a header click (UTF-8).
    std::string HeaderText(int column) const;

private:
    void Sort(int column);

    std::uint32_t columnMask_;
    std::vector<DeviceRow> rows_;
    std::array<bool, kColumnCount> ascending_{};
    std::optional<int> markedColumn_;
};

} // namespace skyvane
