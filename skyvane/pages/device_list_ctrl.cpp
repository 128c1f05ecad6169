/*
 * Keeps a DeviceListModel and mirrors it into QTreeWidget items. Every change goes to the model
 * first; ShowRows then rebuilds all items from the model's rows, and ShowHeader relabels the
 * columns. Each item carries its row's id in column 0's UserRole. That id is how the selection and
 * the current item survive a rebuild, and how SetResult finds a row's items. Selection relies on
 * the items being in the model's row order.
 */
#include "skyvane/pages/device_list_ctrl.h"

#include "common/qt/qt_text.h"
#include "skyvane/pages/device_images.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <set>

namespace skyvane {
namespace {

constexpr int kRowIdRole = Qt::UserRole;

} // namespace

DeviceListCtrl::DeviceListCtrl(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(kColumnCount);
    setRootIsDecorated(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setSortingEnabled(false); // the model sorts, by its own rules
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setIconSize(QSize(16, 16));
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(header(), &QHeaderView::sectionClicked, this, &DeviceListCtrl::SortByHeader);
    SetColumnMask(kDefaultColumnMask);
}

void DeviceListCtrl::SetColumnMask(std::uint32_t mask) {
    // A new model is built for the mask; columns outside it are hidden, and the rest take the
    // model's width.
    model_ = DeviceListModel(mask);
    for (int column = 0; column < kColumnCount; ++column) {
        setColumnHidden(column, !model_.IsShown(column));
        if (model_.IsShown(column))
            setColumnWidth(column, model_.Width(column));
    }
    ShowRows();
    ShowHeader();
}

bool DeviceListCtrl::Fill(const std::vector<DeviceRecord>& devices) {
    // Updates stay off while the list is emptied and refilled. Because the list is cleared first,
    // ShowRows finds nothing selected, so a new search result starts with no selection.
    setUpdatesEnabled(false);
    clear();
    const bool filled = model_.Fill(devices);
    ShowRows();
    ShowHeader();
    setUpdatesEnabled(true);
    return filled;
}

void DeviceListCtrl::Reset() {
    model_.Reset();
    ShowRows();
    ShowHeader();
}

void DeviceListCtrl::SortByHeader(int column) {
    model_.SortByHeader(column);
    ShowRows();
    ShowHeader();
}

SelectedRows DeviceListCtrl::Selection() const {
    SelectedRows selected;
    const auto& rows = model_.rows();
    // Item i stands for rows[i], because ShowRows adds items in row order; the loop stops at the
    // shorter of the two.
    for (int i = 0; i < topLevelItemCount() && i < static_cast<int>(rows.size()); ++i) {
        if (topLevelItem(i)->isSelected())
            selected.push_back(&rows[static_cast<std::size_t>(i)]);
    }
    return selected;
}

void DeviceListCtrl::SelectRows(const std::vector<int>& positions) {
    clearSelection();
    for (int position : positions) {
        // topLevelItem gives null for a position outside the list, and such positions are skipped.
        if (QTreeWidgetItem* item = topLevelItem(position))
            item->setSelected(true);
    }
}

void DeviceListCtrl::SetResult(const std::string& ip, const std::string& result) {
    const auto& rows = model_.rows();
    // Only the first row with this IP is matched; when two rows share an IP, the second keeps its
    // old result.
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&ip](const DeviceRow& r) { return r[kColumnIp] == ip; });
    if (row == rows.end())
        return;
    const int id = row->id;
    model_.SetResult(id, result);
    // Only this row's item text changes; there is no rebuild, so order and selection stay as they
    // are.
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (topLevelItem(i)->data(0, kRowIdRole).toInt() == id)
            topLevelItem(i)->setText(kColumnResult, kit::ToQString(result));
    }
}

void DeviceListCtrl::ShowRows() {
    std::set<int> selectedIds;
    for (const QTreeWidgetItem* item : selectedItems())
        selectedIds.insert(item->data(0, kRowIdRole).toInt());
    // The current id is -1 when there is no current item.
    const int current = currentItem() != nullptr ? currentItem()->data(0, kRowIdRole).toInt() : -1;

    clear();
    QList<QTreeWidgetItem*> items;
    for (const DeviceRow& row : model_.rows()) {
        auto* item = new QTreeWidgetItem;
        item->setData(0, kRowIdRole, row.id);
        // Column 0 carries only the kind image; text is set from column 1 on.
        item->setIcon(kColumnImage, DeviceImage(row.kindImage));
        for (int column = 1; column < kColumnCount; ++column)
            item->setText(column, kit::ToQString(row[column]));
        // Signal image 0 adds no icon.
        if (row.signalImage != 0)
            item->setIcon(kColumnSignal, DeviceImage(row.signalImage));
        items.append(item);
    }
    addTopLevelItems(items);
    for (QTreeWidgetItem* item : items) {
        const int id = item->data(0, kRowIdRole).toInt();
        if (selectedIds.count(id) != 0)
            item->setSelected(true);
        if (id == current)
            setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    }
}

void DeviceListCtrl::ShowHeader() {
    QStringList labels;
    for (int column = 0; column < kColumnCount; ++column)
        labels.append(QString::fromUtf8(model_.HeaderText(column)));
    setHeaderLabels(labels);
}

void DeviceListCtrl::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    if (ctrl && event->key() == Qt::Key_A) {
        selectAll();
        return;
    }
    if (ctrl && event->key() == Qt::Key_Plus && event->modifiers().testFlag(Qt::KeypadModifier)) {
        return; // would fit every column to its contents, opening hidden ones
    }
    QTreeWidget::keyPressEvent(event);
}

void DeviceListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base handler runs first, so the click has already updated the selection before it is
    // checked.
    QTreeWidget::mouseDoubleClickEvent(event);
    const auto held = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    if ((event->modifiers() & held) == 0 && !selectedItems().isEmpty())
        Q_EMIT SettingsScreenRequested();
}

} // namespace skyvane
