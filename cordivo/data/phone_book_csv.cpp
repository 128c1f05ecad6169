#include "cordivo/data/phone_book_csv.h"

#include "common/platform/atomic_file.h"
#include "common/platform/file_source.h"
#include "common/text/cp932.h"
#include "cordivo/data/name_characters.h"
#include "cordivo/data/text_lines.h"

#include <array>
#include <cstdio>
#include <optional>
#include <vector>

namespace kit {
namespace {

constexpr std::size_t kMaxLineCharacters = 153;
constexpr std::size_t kMaxNameCharacters = 20;
constexpr std::size_t kMaxReadingBytes = 20;
constexpr std::size_t kMaxMailCharacters = 64;
constexpr std::size_t kMaxTelCharacters = 32;

// Beyond this many bytes after the header no file can be valid: 500 lines of
// at most 153 characters of at most two bytes each are far smaller. Reading
// stops there, so a huge file costs no more than a small one.
constexpr std::size_t kMaxBodyBytes = 1 << 20;

struct CsvLine {
    std::optional<int> memoryNumber; // none: the line is an addition
    PhoneBookEntry texts;            // name, reading, mail, telNumber
};

// The five fields of a line. A double quote outside a field opens one; inside,
// a double quote closes it only before a comma or the end of the line, else it
// is part of the field. Outside a field a comma moves to the next field and
// anything else is ignored; fields beyond the fifth are ignored.
std::array<std::string, 5> SplitFields(std::string_view line) {
    std::array<std::string, 5> fields;
    std::size_t field = 0;
    bool inside = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inside) {
            if (c == '"' && (i + 1 == line.size() || line[i + 1] == ',')) {
                inside = false;
            } else if (field < fields.size()) {
                fields[field] += c;
            }
        } else if (c == '"') {
            inside = true;
        } else if (c == ',') {
            ++field;
        }
    }
    return fields;
}

bool IsPrintableAscii(unsigned char byte) {
    return byte >= 0x20 && byte <= 0x7E;
}

std::optional<std::optional<int>> ParseMemoryNumber(std::string_view text) {
    if (text.empty()) {
        return std::optional<int>{};
    }
    if (text.size() > 3) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    if (value >= kPhoneBookSize) {
        return std::nullopt;
    }
    return std::optional<int>{value};
}

bool IsValidName(std::string_view name) {
    const auto characters = kit::CharacterCount(name);
    return characters >= 1 && characters <= kMaxNameCharacters &&
           !HasForbiddenNameCharacter(name) && !HasControlByte(name);
}

bool IsValidReading(std::string_view reading) {
    if (reading.empty() || reading.size() > kMaxReadingBytes) {
        return false;
    }
    for (const char c : reading) {
        const auto byte = static_cast<unsigned char>(c);
        if (!IsPrintableAscii(byte) && !(byte >= 0xA0 && byte <= 0xDF)) {
            return false;
        }
    }
    return IsValidName(reading);
}

bool IsValidMail(std::string_view mail) {
    if (kit::CharacterCount(mail) > kMaxMailCharacters) {
        return false;
    }
    for (const char c : mail) {
        if (!IsPrintableAscii(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

bool IsValidTelNumber(std::string_view tel) {
    if (kit::CharacterCount(tel) > kMaxTelCharacters) {
        return false;
    }
    for (const char c : tel) {
        if (!((c >= '0' && c <= '9') || c == '#' || c == '*')) {
            return false;
        }
    }
    return true;
}

std::optional<CsvLine> ParseLine(std::string_view line) {
    if (line.empty() || kit::CharacterCount(line) > kMaxLineCharacters) {
        return std::nullopt;
    }
    auto fields = SplitFields(line);
    const auto number = ParseMemoryNumber(fields[0]);
    if (!number || !IsValidName(fields[1]) || !IsValidReading(fields[2]) ||
        !IsValidMail(fields[3]) || !IsValidTelNumber(fields[4])) {
        return std::nullopt;
    }
    CsvLine parsed;
    parsed.memoryNumber = *number;
    parsed.texts.name = std::move(fields[1]);
    parsed.texts.reading = std::move(fields[2]);
    parsed.texts.mail = std::move(fields[3]);
    parsed.texts.telNumber = std::move(fields[4]);
    return parsed;
}

// CP932 text as the import reads it: the code page's converter judges every
// character except 0xA0, which the converter refuses but the reading rule
// counts among the single-byte characters (0xA0 .. 0xDF). A byte after a lead
// byte belongs to the lead byte's pair.
bool IsCp932Text(std::string_view text) {
    std::string judged(text);
    for (std::size_t i = 0; i < judged.size(); ++i) {
        const auto byte = static_cast<unsigned char>(judged[i]);
        if (kit::IsLeadByte(byte)) {
            ++i;
        } else if (byte == 0xA0) {
            judged[i] = ' ';
        }
    }
    return kit::Cp932ToUtf8(judged).has_value();
}

// The lines after the header, each checked; nullopt when the file breaks a
// rule: more than 500 lines, an empty line, a field rule, or bytes that are
// not CP932 text.
std::optional<std::vector<CsvLine>> ParseBody(std::string_view body) {
    if (body.size() > kMaxBodyBytes || !IsCp932Text(body)) {
        return std::nullopt;
    }
    std::vector<CsvLine> lines;
    bool valid = true;
    ForEachLine(body, [&](std::string_view line) {
        if (!valid) {
            return;
        }
        auto parsed = lines.size() < kMaxImportLines ? ParseLine(line) : std::nullopt;
        if (!parsed) {
            valid = false;
            return;
        }
        lines.push_back(std::move(*parsed));
    });
    if (!valid) {
        return std::nullopt;
    }
    return lines;
}

std::string FormatCount(const char* utf8Format, int first, int second = 0) {
    char text[256];
    std::snprintf(text, sizeof text, utf8Format, first, second);
    return kit::Sjis(text);
}

ImportOutcome ImportBody(std::string_view body, PhoneBook& book, ImportMessages& messages) {
    const auto lines = ParseBody(body);
    if (!lines) {
        messages.ShowError(ImportFileInvalidText());
        return ImportOutcome::InvalidFile;
    }
    if (lines->empty()) {
        return ImportOutcome::Imported; // a header alone changes nothing
    }

    PhoneBook merged = book;
    // First pass: lines with a memory number replace their entry.
    for (const CsvLine& line : *lines) {
        if (line.memoryNumber) {
            PhoneBookEntry& entry = merged.entries[*line.memoryNumber];
            entry = line.texts;
            entry.number = MemoryNumberText(*line.memoryNumber);
        }
    }
    // The entries the additions can still take. Counted after the first pass,
    // so that an addition is never dropped without the user being asked.
    const int freeEntries = merged.FreeEntryCount();

    // Second pass: additions fill the free entries from the lowest position;
    // when none is left they are dropped but still counted.
    int additions = 0;
    std::size_t nextFree = 0;
    for (const CsvLine& line : *lines) {
        if (line.memoryNumber) {
            continue;
        }
        ++additions;
        while (nextFree < merged.entries.size() && !merged.entries[nextFree].name.empty()) {
            ++nextFree;
        }
        if (nextFree < merged.entries.size()) {
            PhoneBookEntry& entry = merged.entries[nextFree];
            entry = line.texts;
            entry.number = MemoryNumberText(static_cast<int>(nextFree));
        }
    }

    if (additions > freeEntries) {
        if (freeEntries == 0) {
            messages.ShowError(FormatCount("%d件の追加になりますが空きがありません。", additions));
            return ImportOutcome::NoFreeEntries;
        }
        if (!messages.AskYesNo(
                FormatCount("%d件の追加になりますが%d件の空きしかありません。続行しますか？",
                            additions, freeEntries))) {
            return ImportOutcome::Declined;
        }
    }
    book = std::move(merged);
    return ImportOutcome::Imported;
}

// The bytes after the first line, which is skipped whatever it holds and
// however long it is; reading stops after kMaxBodyBytes + 1 of them, enough to
// refuse the file. nullopt when a read fails before that or before the end.
std::optional<std::string> ReadBody(kit::ByteSource& source) {
    std::array<char, 64 * 1024> piece;
    std::string body;
    bool inHeader = true;
    while (body.size() <= kMaxBodyBytes) {
        const auto count = source.Read(piece);
        if (!count) {
            return std::nullopt;
        }
        if (*count == 0) {
            break;
        }
        std::string_view bytes(piece.data(), *count);
        if (inHeader) {
            const auto newline = bytes.find('\n');
            if (newline == std::string_view::npos) {
                continue;
            }
            inHeader = false;
            bytes.remove_prefix(newline + 1);
        }
        body.append(bytes.substr(0, kMaxBodyBytes + 1 - body.size()));
    }
    return body;
}

} // namespace

std::string FormatPhoneBookCsv(const PhoneBook& book) {
    std::string out =
        kit::Sjis("\"メモリ番号\",\"名前\",\"フリガナ\",\"メールアドレス\",\"電話番号\"\r\n");
    for (int i = 0; i < kPhoneBookSize; ++i) {
        const PhoneBookEntry& entry = book.entries[i];
        if (entry.name.empty()) {
            continue;
        }
        out += "\"" + std::to_string(i) + "\",\"" + entry.name + "\",\"" + entry.reading + "\",\"" +
               entry.mail + "\",\"" + entry.telNumber + "\"\r\n";
    }
    return out;
}

bool ExportPhoneBook(const std::filesystem::path& path, const PhoneBook& book) {
    return kit::ReplaceFileAtomically(path, FormatPhoneBookCsv(book));
}

ImportOutcome ImportPhoneBook(const std::filesystem::path& path, PhoneBook& book,
                              ImportMessages& messages) {
    const auto source = kit::OpenFileSource(path);
    if (!source) {
        return ImportOutcome::CannotOpen;
    }
    const auto body = ReadBody(*source);
    if (!body) {
        return ImportOutcome::CannotOpen;
    }
    return ImportBody(*body, book, messages);
}

ImportOutcome ImportPhoneBookText(std::string_view fileText, PhoneBook& book,
                                  ImportMessages& messages) {
    const auto headerEnd = fileText.find('\n');
    const std::string_view body =
        headerEnd == std::string_view::npos ? std::string_view{} : fileText.substr(headerEnd + 1);
    return ImportBody(body, book, messages);
}

std::string ImportFileInvalidText() {
    return kit::Sjis("インポートファイルが不正です");
}

} // namespace kit
