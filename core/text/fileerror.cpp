#include "fileerror.h"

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
    }
    return {};
}

} // namespace

FileError::FileError(Kind kind, std::string file, int line, std::string item)
    : std::runtime_error(file + (line > 0 ? ", line " + std::to_string(line) : std::string()) + ": "
        + Describe(kind, true) + (item.empty() ? std::string() : " (\"" + item + "\")"))
    , m_kind(kind)
    , m_file(std::move(file))
    , m_line(line)
    , m_item(std::move(item))
{ }

std::string FileError::Message(bool english) const
{
    std::string text = m_file;
    if (m_line > 0)
        text += english ? ", line " : ", строка ";
    if (m_line > 0)
        text += std::to_string(m_line);
    text += ": " + Describe(m_kind, english);
    if (!m_item.empty())
        text += " (\"" + m_item + "\")";
    return text;
}

} // namespace quelmora::text
