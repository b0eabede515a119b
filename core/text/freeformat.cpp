#include "freeformat.h"

#include "encoding.h"
#include "numbertext.h"
#include "roundedinteger.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

namespace quelmora::text {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

std::string TrimRight(std::string s)
{
    while (!s.empty() && IsBlank(s.back()))
        s.pop_back();
    return s;
}

} // namespace

std::string ReadTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        std::error_code ec;
        const bool exists = std::filesystem::exists(path, ec);
        throw FileError(exists ? FileError::Kind::Unreadable : FileError::Kind::Missing, path, 0);
    }
    const std::streamoff size = in.tellg();
    std::string bytes;
    if (size > 0) {
        bytes.resize(static_cast<size_t>(size));
        in.seekg(0);
        in.read(bytes.data(), size);
        if (in.gcount() != size)
            throw FileError(FileError::Kind::Unreadable, path, 0);
    }
    return DecodeText(std::move(bytes));
}

FreeFormatReader::FreeFormatReader(std::string text, std::string fileName)
    : m_text(std::move(text))
    , m_fileName(std::move(fileName))
{
    // A DOS end-of-file mark ends the data.
    const auto eof = m_text.find('\x1A');
    if (eof != std::string::npos)
        m_text.resize(eof);
}

FreeFormatReader FreeFormatReader::Open(const std::string& path)
{
    return FreeFormatReader(ReadTextFile(path), path);
}

void FreeFormatReader::Fail(FileError::Kind kind, int line, std::string item) const
{
    throw FileError(kind, m_fileName, line, std::move(item));
}

bool FreeFormatReader::AtLineEnd() const
{
    return m_pos >= m_text.size() || IsLineEnd(m_text[m_pos]);
}

void FreeFormatReader::SkipBlanks()
{
    while (m_pos < m_text.size() && IsBlank(m_text[m_pos]))
        ++m_pos;
}

void FreeFormatReader::ConsumeLineEnd()
{
    if (m_pos >= m_text.size())
        return;
    if (m_text[m_pos] == '\r') {
        ++m_pos;
        if (m_pos < m_text.size() && m_text[m_pos] == '\n')
            ++m_pos;
        ++m_line;
    } else if (m_text[m_pos] == '\n') {
        ++m_pos;
        ++m_line;
    }
}

void FreeFormatReader::SkipBlanksAndLineEnds()
{
    for (;;) {
        SkipBlanks();
        if (m_pos < m_text.size() && IsLineEnd(m_text[m_pos]))
            ConsumeLineEnd();
        else
            return;
    }
}

void FreeFormatReader::FinishItem()
{
    SkipBlanks();
    if (m_pos < m_text.size()) {
        if (m_text[m_pos] == ',')
            ++m_pos;
        else if (IsLineEnd(m_text[m_pos]))
            ConsumeLineEnd();
    }
}

bool FreeFormatReader::AtEnd() const
{
    for (size_t i = m_pos; i < m_text.size(); ++i)
        if (!IsBlank(m_text[i]) && !IsLineEnd(m_text[i]))
            return false;
    return true;
}

std::string_view FreeFormatReader::NumberItem(int& itemLine)
{
    SkipBlanksAndLineEnds();
    itemLine = m_line;
    if (m_pos >= m_text.size())
        Fail(FileError::Kind::PastEnd, m_line);
    if (m_text[m_pos] == '"') {
        ++m_pos;
        const size_t start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != '"' && !IsLineEnd(m_text[m_pos]))
            ++m_pos;
        const std::string_view item(m_text.data() + start, m_pos - start);
        if (m_pos < m_text.size() && m_text[m_pos] == '"')
            ++m_pos;
        FinishItem();
        return item;
    }
    if (m_text[m_pos] == ',') {
        ++m_pos; // an empty item
        return {};
    }
    const size_t start = m_pos;
    while (m_pos < m_text.size() && m_text[m_pos] != ',' && !IsBlank(m_text[m_pos])
        && !IsLineEnd(m_text[m_pos]))
        ++m_pos;
    const std::string_view item(m_text.data() + start, m_pos - start);
    FinishItem();
    return item;
}

float FreeFormatReader::ReadSingle()
{
    int line = 0;
    const std::string_view item = NumberItem(line);
    if (item.empty())
        return 0.0f;
    if (auto v = ParseSingle(item))
        return *v;
    Fail(FileError::Kind::NotANumber, line, std::string(item));
}

double FreeFormatReader::ReadDouble()
{
    int line = 0;
    const std::string_view item = NumberItem(line);
    if (item.empty())
        return 0.0;
    if (auto v = ParseDouble(item))
        return *v;
    Fail(FileError::Kind::NotANumber, line, std::string(item));
}

int32_t FreeFormatReader::ReadLong()
{
    int line = 0;
    const std::string_view item = NumberItem(line);
    if (item.empty())
        return 0;
    const auto v = ParseDouble(item);
    if (!v)
        Fail(FileError::Kind::NotANumber, line, std::string(item));
    const auto r = RoundedInteger<int32_t>(*v); // halves to the even neighbour
    if (!r)
        Fail(FileError::Kind::OutOfRange, line, std::string(item));
    return *r;
}

int16_t FreeFormatReader::ReadInteger()
{
    const int line = m_line;
    const int32_t v = ReadLong();
    if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max())
        Fail(FileError::Kind::OutOfRange, line, std::to_string(v));
    return static_cast<int16_t>(v);
}

uint8_t FreeFormatReader::ReadByte()
{
    const int line = m_line;
    const int32_t v = ReadLong();
    if (v < 0 || v > 255)
        Fail(FileError::Kind::OutOfRange, line, std::to_string(v));
    return static_cast<uint8_t>(v);
}

bool FreeFormatReader::ReadBoolean()
{
    int line = 0;
    const std::string_view item = NumberItem(line);
    if (item == "#TRUE#")
        return true;
    if (item == "#FALSE#")
        return false;
    if (auto v = ParseDouble(item))
        return *v != 0.0;
    Fail(FileError::Kind::BadValue, line, std::string(item));
}

std::string FreeFormatReader::ReadText()
{
    SkipBlanks();
    if (m_pos >= m_text.size())
        Fail(FileError::Kind::PastEnd, m_line);
    std::string item;
    if (IsLineEnd(m_text[m_pos])) {
        ConsumeLineEnd();
        return item;
    }
    if (m_text[m_pos] == '"') {
        ++m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != '"' && !IsLineEnd(m_text[m_pos]))
            item += m_text[m_pos++];
        if (m_pos < m_text.size() && m_text[m_pos] == '"')
            ++m_pos;
        // Anything between the closing quote and the next comma or line end is dropped.
        while (m_pos < m_text.size() && m_text[m_pos] != ',' && !IsLineEnd(m_text[m_pos]))
            ++m_pos;
        FinishItem();
        return item;
    }
    while (m_pos < m_text.size() && m_text[m_pos] != ',' && !IsLineEnd(m_text[m_pos]))
        item += m_text[m_pos++];
    FinishItem();
    return TrimRight(std::move(item));
}

std::string FreeFormatReader::ReadLine()
{
    if (m_pos >= m_text.size())
        Fail(FileError::Kind::PastEnd, m_line);
    std::string line;
    while (m_pos < m_text.size() && !IsLineEnd(m_text[m_pos]))
        line += m_text[m_pos++];
    ConsumeLineEnd();
    return line;
}

int FreeFormatReader::LineOfNextItem() const
{
    int line = m_line;
    for (size_t i = m_pos; i < m_text.size(); ++i) {
        const char c = m_text[i];
        if (c == '\n' || (c == '\r' && (i + 1 >= m_text.size() || m_text[i + 1] != '\n')))
            ++line;
        else if (!IsBlank(c) && c != '\r')
            return line;
    }
    return line;
}

void FreeFormatReader::ReadRow(int row, float* values, int count)
{
    const int startLine = LineOfNextItem();
    for (int k = 0; k < count; ++k) {
        if (AtEnd())
            throw FileError::ShortRow(m_fileName, startLine, row, k, count);
        values[k] = ReadSingle();
    }
}

} // namespace quelmora::text
