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
    };

    FileError(Kind kind, std::string file, int line, std::string item = {});

    Kind kind() const { return m_kind; }
    const std::string& file() const { return m_file; }
    int line() const { return m_line; }
    const std::string& item() const { return m_item; }

    // The message in the interface language (English or Russian).
    std::string Message(bool english) const;

private:
    Kind m_kind;
    std::string m_file;
    int m_line;
    std::string m_item;
};

} // namespace quelmora::text
