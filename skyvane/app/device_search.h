#pragma once

// The device search every list page runs: from its "検索" button or on a page
// switch, with the progress dialog open; the result fills the page's list.

#include "skyvane/app/device_list_ctrl.h"
#include "skyvane/app/page_host.h"

namespace skyvane {

// Opens the progress dialog with message 131 and posts a search request.
void StartDeviceSearch(PageHost& host);

// Handles a search result: fills the list, closes the progress dialog and
// shows message 106 when nothing answered, or the failure's message. False
// when `result` is not a search result.
bool HandleSearchResult(QWidget& page, PageHost& host, DeviceListCtrl& list,
                        const MessageBlock& result);

} // namespace skyvane
