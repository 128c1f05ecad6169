#pragma once

// A program's string table: message numbers mapped to their texts. Each
// program lists its texts once, in resources/<program>/strings.inc, as
//   KIT_STRING(102, "環境設定ファイルが異常です。確認して下さい。")
// (UTF-8 in the source); the table hands them out as CP932 bytes.

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace kit {

class StringTable {
public:
    StringTable(std::initializer_list<std::pair<int, std::string_view>> utf8Entries);

    // The CP932 text of `id`; empty when the table has no such entry.
    const std::string& Text(int id) const;
    bool Contains(int id) const { return texts_.count(id) != 0; }

private:
    std::map<int, std::string> texts_;
};

} // namespace kit
