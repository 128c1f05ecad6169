/*
 * Maps a page index to its frame title and tracks which page is active, with Activate reporting
 * whether the newly activated page should search by itself.
 */
#include "skyvane/forms/page_activation.h"

#include <algorithm>
#include <stdexcept>

namespace skyvane {

std::string_view PageTitle(int page) {
    static constexpr std::array<std::string_view, kPageCount> titles = {
        "各種設定",       "ＩＰアドレス変更", "暗号タイプ設定",
        "オプション設定", "自動登録",         "接続図表示"};
    return titles.at(static_cast<std::size_t>(page));
}

bool PageActivation::Activate(int page) {
    if (page < 0 || page >= kPageCount)
        throw std::out_of_range("page index");
    const bool allVisited = std::all_of(visited_.begin(), visited_.end(), [](bool v) { return v; });
    // Visited is read before this call marks the page, so the activation that completes the set
    // never searches: with pages 0–4 visited, activating 5 returns false.
    const bool search = viewChange_ == 1 && allVisited && active_ && *active_ != page;
    active_ = page;
    visited_[static_cast<std::size_t>(page)] = true;
    return search;
}

} // namespace skyvane
