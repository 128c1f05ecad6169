#pragma once

// The base of the pages built around a device list and its "検索" button
// (main settings, encryption type, options, automatic registration): the
// search runs from the button or on a page switch with the progress dialog
// open, and its result fills the list.

#include "skyvane/forms/batch_queue.h"
#include "skyvane/pages/skyvane_page.h"

#include <cstdint>
#include <vector>

class QPushButton;

namespace skyvane {

class DeviceListCtrl;

class DeviceListPage : public SkyvanePage {
    Q_OBJECT

public:
    using SkyvanePage::SkyvanePage;

    DeviceListCtrl& List() { return *list_; }

    // Opens the progress dialog with message 131 and posts a search request.
    void Search();

protected:
    // Called by the page once its template is set up: the list shows the
    // columns of `columnMask`, and `searchButton` searches and is the default.
    void SetUpDeviceList(DeviceListCtrl& list, QPushButton& searchButton, std::uint32_t columnMask);

    // Makes "検索" the default button and gives the list the focus, as every
    // button of these pages does first.
    void FocusList();

    void AutoSearch() override { Search(); }
    // The search result, handled by OnSearchResult.
    void OnResult(const MessageBlock& result) override;
    // Fills the list, closes the progress dialog and shows message 106 when
    // nothing answered, or the failure's message. False when `result` is not
    // a search result.
    bool OnSearchResult(const MessageBlock& result);

    // A batch on the shared queue: posts each request after clearing its
    // row's result (the restart confirmation belongs to no row), and applies
    // what the queue made of a result — rows marked "OK"/"NG", the next
    // requests posted, or the progress dialog closed with the list focused or
    // the stop message shown.
    void PostBatch(std::vector<BatchPost> posts);
    void ApplyBatchStep(BatchStep step);

private:
    DeviceListCtrl* list_ = nullptr;
    QPushButton* searchButton_ = nullptr;
};

} // namespace skyvane
