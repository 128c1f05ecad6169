/*
 * Gives a page one device list and a search button. SetUpDeviceList wires them up and must run
 * before any method that touches the list. Search posts a start-search request, and OnSearchResult
 * puts its result in the list. PostBatch and ApplyBatchStep drive a batch's requests and fill in
 * the result column of its rows.
 */
#include "skyvane/pages/device_list_page.h"

#include "skyvane/operations/skyvane_strings.h"
#include "skyvane/pages/device_list_ctrl.h"

#include <QPushButton>

namespace skyvane {

void DeviceListPage::SetUpDeviceList(DeviceListCtrl& list, QPushButton& searchButton,
                                     std::uint32_t columnMask) {
    list_ = &list;
    searchButton_ = &searchButton;
    list.SetColumnMask(columnMask);
    SetDefaultButton(&searchButton);
    connect(&searchButton, &QPushButton::clicked, this, &DeviceListPage::Search);
}

void DeviceListPage::FocusList() {
    SetDefaultButton(searchButton_);
    list_->setFocus();
}

void DeviceListPage::Search() {
    FocusList();
    Host().OpenProgress(SkyvaneStrings().Text(msg::kSearching));
    Host().PostRequest(MessageBlock::make(code::kStartSearch));
}

void DeviceListPage::OnResult(const MessageBlock& result) {
    OnSearchResult(result);
}

bool DeviceListPage::OnSearchResult(const MessageBlock& result) {
    // Returns false for any other result, so a page can route that result elsewhere.
    if (result.code != code::ResultOf(code::kStartSearch))
        return false;
    if (result.ok) {
        const bool filled = list_->Fill(result.devices);
        // In both branches, the progress dialog is closed before any stop message is shown.
        Host().CloseProgress();
        if (!filled)
            ShowStopMessage(msg::kCheckConnection);
    } else {
        Host().CloseProgress();
        ShowStopMessage(result.messageId);
    }
    list_->setFocus();
    return true;
}

void DeviceListPage::PostBatch(std::vector<BatchPost> posts) {
    for (BatchPost& post : posts) {
        // The old result of each posted row is blanked first; rows with no IP are skipped.
        if (!post.row.ip.empty())
            List().SetResult(post.row.ip, {});
        Host().PostRequest(std::move(post.block));
    }
}

void DeviceListPage::ApplyBatchStep(BatchStep step) {
    // Marks are applied before the outcome is handled, so a stopped batch still shows the rows it
    // finished.
    for (const BatchMark& mark : step.marks)
        List().SetResult(mark.row.ip, mark.ok ? "OK" : "NG");
    switch (step.outcome) {
    case BatchStep::Outcome::Continue:
        PostBatch(std::move(step.posts));
        break;
    case BatchStep::Outcome::Finished:
        Host().CloseProgress();
        List().setFocus();
        break;
    case BatchStep::Outcome::Stopped:
        Host().CloseProgress();
        ShowStopMessage(step.messageId);
        break;
    case BatchStep::Outcome::Ignored:
        break;
    }
}

} // namespace skyvane
