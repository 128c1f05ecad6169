#pragma once

// Which of Skyvane's six pages is active, and the rule that makes a page
// search by itself when the user switches to it: with automatic view change
// on, once every page has been activated at least once, activating a page
// other than the active one asks that page to search.

#include <array>
#include <optional>
#include <string_view>

namespace skyvane {

enum PageIndex : int {
    kMainPage = 0,         // 各種設定, CSkyvaneView
    kIpChangePage = 1,     // ＩＰアドレス変更, CIpsetView
    kEncryptionPage = 2,   // 暗号タイプ設定, CWepView
    kOptionsPage = 3,      // オプション設定, COptView
    kAutoRegisterPage = 4, // 自動登録, CAtEntView
    kDiagramPage = 5,      // 接続図表示, CCnntView
};
inline constexpr int kPageCount = 6;

// The title a page's frame shows while it is active (UTF-8, display only).
std::string_view PageTitle(int page);

class PageActivation {
public:
    explicit PageActivation(int viewChange) : viewChange_(viewChange) {}

    // Activates `page`; true when the page is to search by itself.
    bool Activate(int page);

    std::optional<int> active() const { return active_; }
    bool visited(int page) const { return visited_.at(static_cast<std::size_t>(page)); }

private:
    int viewChange_;
    std::array<bool, kPageCount> visited_{};
    std::optional<int> active_; // ActiveView: none until the first activation
};

} // namespace skyvane
