/*
 * Shared search plumbing for the list pages: StartDeviceSearch opens the progress dialog and posts
 * the request, and HandleSearchResult later matches the answer and fills the page's list.
 */
#include "skyvane/app/device_search.h"

#include "common/ui/message_box.h"
#include "skyvane/console/skyvane_strings.h"

namespace skyvane {

void StartDeviceSearch(PageHost& host) {
    host.OpenProgress(SkyvaneStrings().Text(msg::kSearching));
    host.PostRequest(MessageBlock::Make(code::kStartSearch));
}

bool HandleSearchResult(QWidget& page, PageHost& host, DeviceListCtrl& list,
                        const MessageBlock& result) {
    if (result.code != code::ResultOf(code::kStartSearch))
        return false;
    if (result.ok) {
        const bool filled = list.Fill(result.devices);
        host.CloseProgress();
        if (!filled)
            kit::ui::ShowStop(&page, SkyvaneStrings().Text(msg::kCheckConnection));
    } else {
        host.CloseProgress();
        kit::ui::ShowStop(&page, SkyvaneStrings().Text(result.messageId));
    }
    // Focus returns to the list whether the search worked or failed.
    list.setFocus();
    return true;
}

} // namespace skyvane
