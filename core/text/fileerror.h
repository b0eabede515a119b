#pragma once

#include <stdexcept>
#include <string>

namespace quelmora::text {

// Failure of the file layer. It names the file and the line (1-based; 0 when the whole file is
// concerned) so that a caller can tell the user exactly where a test folder is broken.
class FileError : public std::runtime_error
{
public:
    enum class Kind {
        Missing, // a file that must exist does not
        Unreadable, // it exists but cannot be read
        Unwritable, // it cannot be written
        PastEnd, // the file ends before an item that must be read
        NotANumber, // a number is due but the item is not one
        OutOfRange, // the number does not fit the item's type
        BadValue, // an item of another kind is not what it must be (a Boolean, say)
        ShortRow, // a table row ends before its last item (row, held, expected)
        CountBeyondFile, // a count (item) asks for more items than its table file (related) holds
        NotFinite, // a value to be written is infinite or not a number (item)
        NoneSelected, // the file selects nothing to compute
        TableTooLarge, // a count (item) makes a table no file backs larger than the limit
        NoValue, // the selection (item) gives no point a value
        LineTooLong, // a line (or a text item in it) is longer than any reader takes
        NotRegular, // a folder, FIFO, device or socket stands where a file is to be read
    };

    FileError(Kind kind, std::string file, int line, std::string item = {});

    // Row `row` of a table, starting at `line`, holds `held` items of the `expected`.
    static FileError ShortRow(std::string file, int line, int row, int held, int expected);
    // The count at `line` of `file` asks for more items than `table` holds.
    static FileError CountBeyondFile(
        std::string file, int line, long long count, std::string table);

    // The count at `line` of `file` makes a table of `cells` values that no file backs, more than
    // the `limit` the program holds.
    static FileError TableTooLarge(
        std::string file, int line, long long count, long long cells, long long limit);

    Kind kind() const { return m_kind; }
    const std::string& file() const { return m_file; }
    int line() const { return m_line; }
    // The item as read; a message quotes only its first characters.
    const std::string& item() const { return m_item; }
    const std::string& related() const { return m_details.related; }

    // The message in the interface language (English or Russian).
    std::string Message(bool english) const;

private:
    struct Details
    {
        std::string related;
        int row = 0, held = 0, expected = 0;
        long long cells = 0, limit = 0;
    };
    FileError(Kind kind, std::string file, int line, std::string item, Details details);
    static std::string Compose(Kind kind, const std::string& file, int line,
        const std::string& item, const Details& details, bool english);

    Kind m_kind;
    std::string m_file;
    int m_line;
    std::string m_item;
    Details m_details; // the table file of CountBeyondFile, the counts of ShortRow and
                       // TableTooLarge
};

// A text read from a file as a message quotes it: a broken file may hold an item of megabytes (a
// run of digits, the NUL bytes of a file a crash left), and a message quoting it whole floods a
// console and stalls a message box. Its first 40 characters name it well enough, in any script,
// then "..." when it goes on; controls show as their pictures and nothing in it can reorder or
// break the message.
std::string QuotedText(const std::string& item);

// A path as a message shows it: whole, with controls shown as their pictures; a path longer than
// any the system opens was built from the text of a file, not found on disk, and is quoted as
// that text is (QuotedText).
std::string ShownPath(const std::string& path);

} // namespace quelmora::text
