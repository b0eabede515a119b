#include "fileerror.h"

#include "freeformat.h"

#include <string_view>

namespace quelmora::text {

namespace {

std::string Describe(FileError::Kind kind, bool english)
{
    using K = FileError::Kind;
    switch (kind) {
    case K::Missing:
        return english ? "file not found" : "файл не найден";
    case K::Unreadable:
        return english ? "file cannot be read" : "файл не читается";
    case K::Unwritable:
        return english ? "file cannot be written" : "файл не записывается";
    case K::PastEnd:
        return english ? "the file ends too early" : "файл кончается раньше времени";
    case K::NotANumber:
        return english ? "a number is expected" : "ожидается число";
    case K::OutOfRange:
        return english ? "the number is out of range" : "число вне допустимого диапазона";
    case K::BadValue:
        return english ? "invalid value" : "недопустимое значение";
    case K::ShortRow:
        return english ? "the row is short" : "строка таблицы неполна";
    case K::CountBeyondFile:
        return english ? "the count exceeds what its table file holds"
                       : "число больше, чем содержит файл таблицы";
    case K::NotFinite:
        return english ? "a value to be written is not a finite number"
                       : "записываемое значение не является конечным числом";
    case K::NoneSelected:
        return english ? "no observation is selected" : "не выбрано ни одного наблюдения";
    case K::NoValue:
        return english ? "no point has a value" : "ни одна точка не получила значения";
    case K::LineTooLong:
        return english
            ? "the line is too long (over " + std::to_string(MaxLineLength) + " bytes)"
            : "строка слишком длинная (более " + std::to_string(MaxLineLength) + " байт)";
    case K::TableTooLarge:
        return english ? "the count makes a table too large"
                       : "число требует слишком большой таблицы";
    case K::NotRegular:
        return english ? "not a regular file" : "не является обычным файлом";
    }
    return {};
}

// The characters of an item that a message shows by a symbol instead: C1 controls, and the
// format characters that would reorder, or break into lines, the message around them (bidi marks,
// embeddings, overrides and isolates, the Arabic letter mark, line and paragraph separators).
bool IsHiddenControl(char32_t c)
{
    return (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F
        || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The bytes of the character that starts at item[k]: its lead byte and the continuation bytes
// that lead byte announces (never more than four bytes, however the item goes on).
std::size_t CharacterLength(const std::string& item, std::size_t k)
{
    const auto lead = static_cast<unsigned char>(item[k]);
    const std::size_t announced = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::size_t length = 1;
    while (length < announced && k + length < item.size()
        && (static_cast<unsigned char>(item[k + length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

char32_t CodePoint(std::string_view character)
{
    const auto lead = static_cast<unsigned char>(character[0]);
    if (character.size() == 1)
        return lead;
    char32_t c = lead & (0x7F >> character.size());
    for (std::size_t k = 1; k < character.size(); ++k)
        c = (c << 6) | (static_cast<unsigned char>(character[k]) & 0x3F);
    return c;
}

// `item` as a message shows it: at most `most` characters of it, then "..." when it goes on; the
// cut never splits a UTF-8 character. C0 controls are shown by their pictures (NUL as U+2400),
// C1 controls and the hidden format characters above by U+FFFD, so that none of them cuts,
// garbles or reverses the message.
std::string Shown(const std::string& item, std::size_t most)
{
    std::string quoted;
    std::size_t k = 0;
    for (std::size_t shown = 0; k < item.size() && shown < most; ++shown) {
        const std::string_view character(item.data() + k, CharacterLength(item, k));
        k += character.size();
        const char32_t c = CodePoint(character);
        if (c < 0x20 || c == 0x7F) {
            const unsigned picture = c == 0x7F ? 0x2421 : 0x2400 + c;
            quoted += static_cast<char>(0xE0 | (picture >> 12));
            quoted += static_cast<char>(0x80 | ((picture >> 6) & 0x3F));
            quoted += static_cast<char>(0x80 | (picture & 0x3F));
        } else if (IsHiddenControl(c)) {
            quoted += "\uFFFD";
        } else {
            quoted += character;
        }
    }
    return k < item.size() ? quoted + "..." : quoted;
}

} // namespace

std::string QuotedText(const std::string& item)
{
    constexpr std::size_t MaxQuoted = 40; // characters
    return Shown(item, MaxQuoted);
}

std::string ShownPath(const std::string& path)
{
    constexpr std::size_t LongestPath = 4096; // bytes, PATH_MAX of Linux
    return path.size() > LongestPath ? QuotedText(path) : Shown(path, path.size());
}

std::string FileError::Compose(Kind kind, const std::string& file, int line,
    const std::string& item, const Details& details, bool english)
{
    std::string text = ShownPath(file);
    if (line > 0)
        text += (english ? ", line " : ", строка ") + std::to_string(line);
    text += ": " + Describe(kind, english);
    if (kind == Kind::ShortRow) {
        const std::string row = std::to_string(details.row);
        const std::string held = std::to_string(details.held);
        const std::string expected = std::to_string(details.expected);
        text += english
            ? " (row " + row + " holds " + held + " items, " + expected + " expected)"
            : " (в строке " + row + " значений " + held + ", ожидается " + expected + ")";
    }
    if (!item.empty())
        text += " (\"" + QuotedText(item) + "\")";
    if (kind == Kind::CountBeyondFile)
        text += ": " + ShownPath(details.related);
    if (kind == Kind::TableTooLarge) {
        const std::string cells = std::to_string(details.cells);
        const std::string limit = std::to_string(details.limit);
        text += english ? ": " + cells + " values, at most " + limit
                        : ": значений " + cells + ", допускается не более " + limit;
    }
    return text;
}

FileError::FileError(Kind kind, std::string file, int line, std::string item)
    : FileError(kind, std::move(file), line, std::move(item), Details {})
{ }

FileError::FileError(Kind kind, std::string file, int line, std::string item, Details details)
    : std::runtime_error(Compose(kind, file, line, item, details, true))
    , m_kind(kind)
    , m_file(std::move(file))
    , m_line(line)
    , m_item(std::move(item))
    , m_details(std::move(details))
{ }

FileError FileError::ShortRow(std::string file, int line, int row, int held, int expected)
{
    return FileError(
        Kind::ShortRow, std::move(file), line, {}, Details { {}, row, held, expected, 0, 0 });
}

FileError FileError::CountBeyondFile(std::string file, int line, long long count, std::string table)
{
    return FileError(Kind::CountBeyondFile, std::move(file), line, std::to_string(count),
        Details { std::move(table), 0, 0, 0, 0, 0 });
}

FileError FileError::TableTooLarge(
    std::string file, int line, long long count, long long cells, long long limit)
{
    Details details;
    details.cells = cells;
    details.limit = limit;
    return FileError(
        Kind::TableTooLarge, std::move(file), line, std::to_string(count), std::move(details));
}

std::string FileError::Message(bool english) const
{
    return Compose(m_kind, m_file, m_line, m_item, m_details, english);
}

} // namespace quelmora::text
