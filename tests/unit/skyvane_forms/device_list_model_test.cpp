/*
 * Tests DeviceListModel. It turns device records into text rows, groups them by kind name with
 * numeric IP order within each group, and sorts on header clicks with an arrow on the sorted
 * header. Fill replaces every row and returns false when given no records. It leaves headers
 * without an arrow, though a click on a column the fill ordered by turns it to descending. Column
 * masks decide which columns get a width, and IpSortKey gives the zero-padded key that makes IP
 * text sort numerically.
 */
#include "common/text/cp932.h"
#include "skyvane/forms/device_list_model.h"

#include <gtest/gtest.h>

namespace skyvane {
namespace {

DeviceRecord Device(int kind, std::string ip, std::string mac) {
    DeviceRecord d;
    d.kind = kind;
    d.ip = std::move(ip);
    d.mac = std::move(mac);
    return d;
}

// Collects one column's text from every row in display order, so a test can compare the whole
// order at once.
std::vector<std::string> Column(const DeviceListModel& list, int column) {
    std::vector<std::string> texts;
    for (const auto& row : list.rows())
        texts.push_back(row[column]);
    return texts;
}

TEST(DeviceListFill, GroupsByKindNameEachGroupInNumericIpOrder) {
    DeviceListModel list;
    ASSERT_TRUE(list.Fill(
        {Device(kKindStation, "10.0.0.10", "01"), Device(kKindHandset, "10.0.0.3", "02"),
         Device(kKindAccessPoint, "10.0.0.10", "03"), Device(kKindStation, "10.0.0.9", "04"),
         Device(kKindDualBandAccessPoint, "192.168.0.1", "05"),
         Device(kKindAccessPoint, "10.0.0.9", "06"), Device(kKindOther, "", "07")}));
    EXPECT_EQ(Column(list, kColumnKindName),
              (std::vector<std::string>{"--", "AP", "AP", "AP2", "IPCL", "ST", "ST"}));
    EXPECT_EQ(Column(list, kColumnMac),
              (std::vector<std::string>{"07", "06", "03", "05", "02", "04", "01"}));
    // A fill sorts the rows but leaves every header at its plain layout text.
    for (int column = 0; column < kColumnCount; ++column)
        EXPECT_EQ(list.HeaderText(column), DeviceColumnLayout(column).header)
            << "no arrow after a fill";
}

TEST(DeviceListFill, RowTextsComeFromTheRecord) {
    DeviceRecord d = Device(kKindStation, "10.1.2.3", "0080451200a1");
    d.bandFlags = 0x0500;
    d.signal = kSignalOutOfRange;
    d.systemName = kit::Sjis("倉庫");
    d.dhcp = "1";
    d.version = "2.10";
    DeviceRecord quiet = Device(kKindAccessPoint, "10.1.2.4", "0080451200a2");
    DeviceListModel list;
    ASSERT_TRUE(list.Fill({d, quiet}));
    // Grouping by kind name puts the AP record first, though it was second in the input.
    const DeviceRow& ap = list.rows()[0];
    const DeviceRow& st = list.rows()[1];
    EXPECT_EQ(st.kindImage, kKindStation);
    EXPECT_EQ(st[kColumnBands], "a g");
    EXPECT_EQ(st.signalImage, kSignalOutOfRange);
    EXPECT_EQ(st[kColumnSignal], kit::Sjis("圏外"));
    EXPECT_EQ(st[kColumnSystemName], kit::Sjis("倉庫"));
    EXPECT_EQ(st[kColumnDhcp], "1");
    EXPECT_EQ(st[kColumnVersion], "2.10");
    // The station shows 0 although it is the second row, so id matches the record's place in the
    // input, not its sorted place.
    EXPECT_EQ(st.id, 0);
    EXPECT_EQ(ap.signalImage, 0);
    EXPECT_EQ(ap[kColumnSignal], "") << "no signal, no text";
}

TEST(DeviceListFill, AnEmptyResultEmptiesTheList) {
    DeviceListModel list;
    ASSERT_TRUE(list.Fill({Device(kKindAccessPoint, "10.0.0.1", "01")}));
    // Sorting first shows that an empty fill also drops the arrow from the header.
    list.SortByHeader(kColumnIp);
    EXPECT_FALSE(list.Fill({}));
    EXPECT_TRUE(list.rows().empty());
    EXPECT_EQ(list.HeaderText(kColumnIp), "IPｱﾄﾞﾚｽ");
}

TEST(DeviceListSort, HeaderClicksAlternateDirectionAndArrow) {
    DeviceListModel list;
    ASSERT_TRUE(list.Fill({Device(kKindAccessPoint, "10.0.0.10", "b"),
                           Device(kKindAccessPoint, "10.0.0.9", "a"),
                           Device(kKindAccessPoint, "9.255.0.1", "c")}));
    const std::vector<std::string> ascending{"9.255.0.1", "10.0.0.9", "10.0.0.10"};
    const std::vector<std::string> descending(ascending.rbegin(), ascending.rend());
    // The fill left column 2 ascending, so the first click turns it round.
    struct Click {
        int column;
        std::vector<std::string> ips;
        std::string header;
    };
    // Three clicks on one column alternate descending, ascending, descending, with ▽ for
    // descending and △ for ascending on that header.
    for (const auto& click :
         {Click{kColumnIp, descending, "IPｱﾄﾞﾚｽ▽"}, Click{kColumnIp, ascending, "IPｱﾄﾞﾚｽ△"},
          Click{kColumnIp, descending, "IPｱﾄﾞﾚｽ▽"}}) {
        list.SortByHeader(click.column);
        EXPECT_EQ(Column(list, kColumnIp), click.ips);
        EXPECT_EQ(list.HeaderText(kColumnIp), click.header);
    }
    list.SortByHeader(kColumnMac); // never sorted: ascending, and the arrow moves
    EXPECT_EQ(Column(list, kColumnMac), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(list.HeaderText(kColumnMac), "MACｱﾄﾞﾚｽ△");
    EXPECT_EQ(list.HeaderText(kColumnIp), "IPｱﾄﾞﾚｽ");
}

TEST(DeviceListSort, ImageColumnSortsByKindNameAndIsStable) {
    DeviceListModel list;
    ASSERT_TRUE(
        list.Fill({Device(kKindStation, "10.0.0.1", "1"), Device(kKindAccessPoint, "10.0.0.2", "2"),
                   Device(kKindStation, "10.0.0.3", "3")}));
    list.SortByHeader(kColumnImage); // the fill sorted it ascending: now descending
    // By kind name descending, both ST rows precede the AP and keep their input order, 1 then 3,
    // which the check relies on to show a stable sort.
    EXPECT_EQ(Column(list, kColumnMac), (std::vector<std::string>{"1", "3", "2"}));
    EXPECT_EQ(list.HeaderText(kColumnImage), "▽");
}

TEST(DeviceListSort, TextsCompareByCharacterNotByByte) {
    // Half-width katakana are one-byte characters and so come before every
    // double-byte one; a shorter text comes before the longer one it begins.
    const std::vector<std::string> ascending{"AP",
                                             kit::Sjis("ｱｸｾｽ"),
                                             kit::Sjis("ﾝ"),
                                             kit::Sjis("あ"),
                                             kit::Sjis("あい"),
                                             kit::Sjis("倉庫"),
                                             kit::Sjis("熙")};
    std::vector<DeviceRecord> devices;
    // Reversing the input means only the sort can produce ascending order.
    for (auto it = ascending.rbegin(); it != ascending.rend(); ++it) {
        devices.push_back(Device(kKindAccessPoint, "10.0.0.1", *it));
        devices.back().systemName = *it;
    }
    DeviceListModel list;
    ASSERT_TRUE(list.Fill(devices));
    // Kind and IP are equal on every row, so the fill leaves them in input order, and one click
    // sorts this never-sorted column ascending.
    list.SortByHeader(kColumnSystemName);
    EXPECT_EQ(Column(list, kColumnSystemName), ascending);
}

TEST(DeviceListColumns, MasksShowTheirColumns) {
    // main uses kMainPageColumnMask. batch uses the default mask, which shows the result and
    // version columns and hides kind name and password. A width of 0 means the column is hidden.
    const DeviceListModel main(kMainPageColumnMask), batch;
    EXPECT_EQ(main.Width(kColumnSignal), 45);
    EXPECT_EQ(main.Width(kColumnResult), 0);
    EXPECT_EQ(batch.Width(kColumnResult), 45);
    EXPECT_EQ(batch.Width(kColumnVersion), 60);
    EXPECT_EQ(batch.Width(kColumnKindName), 0);
    EXPECT_EQ(batch.Width(kColumnPassword), 0);
}

TEST(IpSortKey, PadsFieldsAndZeroesOtherTexts) {
    const std::pair<const char*, const char*> cases[] = {
        {"10.0.0.9", "010.000.000.009"},  {"192.168.1.200", "192.168.001.200"},
        {"", "000.000.000.000"},          {"1.2.3", "000.000.000.000"},
        {"1.2.3.4.5", "000.000.000.000"}, {"1.x.3.4", "001.000.003.004"}};
    for (const auto& [ip, key] : cases)
        EXPECT_EQ(IpSortKey(ip), key) << ip;
}

} // namespace
} // namespace skyvane
