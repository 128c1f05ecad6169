#include "common/text/string_table.h"

#include "common/text/cp932.h"

namespace kit {

// Each entry is converted with Sjis here, so a text CP932 cannot hold aborts at construction. A
// repeated id keeps its first text.
StringTable::StringTable(std::initializer_list<std::pair<int, std::string_view>> utf8Entries) {
    for (const auto& [id, utf8] : utf8Entries) {
        texts_.emplace(id, Sjis(utf8));
    }
}

const std::string& StringTable::Text(int id) const {
    static const std::string empty;
    const auto found = texts_.find(id);
    return found == texts_.end() ? empty : found->second;
}

} // namespace kit
