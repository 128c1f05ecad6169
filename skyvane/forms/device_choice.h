#pragma once

// What the main page's buttons do with the selected rows of its device list.

#include "common/platform/command_argument.h"
#include "common/platform/exit_code.h"
#include "skyvane/forms/device_list_model.h"
#include "skyvane/forms/ip_change_form.h"

#include <string>
#include <vector>

namespace skyvane {

// The selected rows, in list order.
using SelectedRows = std::vector<const DeviceRow*>;

// "設定画面起動": the first selected row's web page, or Cordivo for a handset.
struct SettingsScreenChoice {
    enum class Action { NoSelection, OpenWebPage, StartCordivo };
    Action action = Action::NoSelection;
    std::string url;                 // "http://" + IP, for the web page
    kit::CommandArguments arguments; // Cordivo's: "1" and the IP
};
SettingsScreenChoice ChooseSettingsScreen(const SelectedRows& selected);

// The message the main page shows once its Cordivo (mode 1) has ended: 61222
// when it could not be started, 61227 when it crashed (it could not say so
// itself), else 0 - a failure Cordivo reports it has shown in its own box.
int CordivoMenuEndMessage(const kit::ProgramEnd& end);

// "IPｱﾄﾞﾚｽ変更": the first selected row goes to the IP address change page,
// unless a handset is among the selected rows (message 61221) or nothing is
// selected (message 108).
struct IpChangeChoice {
    int message = 0; // 0 when `target` is set
    IpChangeTarget target;
};
IpChangeChoice ChooseIpChangeTarget(const SelectedRows& selected);

} // namespace skyvane
