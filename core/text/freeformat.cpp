#include "freeformat.h"

#include "encoding.h"
#include "inputfile.h"
#include "numbertext.h"
#include "roundedinteger.h"

#include <algorithm>
#include <cmath>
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
    InputFile in = InputFile::Open(path);
    const long long size = in.Size();
    std::string bytes;
    if (size > 0) {
        // Read a piece at a time, each line checked as it comes in: a file of gigabytes without a
        // line end is refused after its first megabyte instead of being held whole.
        constexpr size_t Piece = 1 << 20;
        const auto total = static_cast<size_t>(size);
        int line = 1;
        size_t lineStart = 0;
        while (bytes.size() < total) {
            const size_t from = bytes.size();
            const size_t want = std::min(Piece, total - from);
            bytes.resize(from + want);
            if (in.Read(bytes.data() + from, want) != want)
                throw FileError(FileError::Kind::Unreadable, path, 0);
            for (size_t k = from; k < bytes.size(); ++k) {
                if (IsLineEnd(bytes[k])) {
                    // CR LF ends one line.
                    if (!(bytes[k] == '\n' && k > 0 && bytes[k - 1] == '\r'))
                        ++line;
                    lineStart = k + 1;
                } else if (k - lineStart >= MaxLineLength) {
                    throw FileError(FileError::Kind::LineTooLong, path, line);
                }
            }
        }
    }
    return DecodeText(std::move(bytes));
}

// The rest of an opened file. Its encoding is decided as for a whole file (UTF-8 when every byte
// after a leading byte-order mark is, else Windows-1251), but only when the first byte that is
// not ASCII turns up: until then both read alike.
struct FreeFormatReader::Source
{
    enum class Encoding { Undecided, Utf8, Cp1251 };

    std::string path;
    InputFile in;
    size_t piece = 0;
    long long offset = 0; // bytes of the file read so far
    Encoding encoding = Encoding::Undecided;
    bool ended = false;

    // The next piece of the file, decoded (possibly empty).
    std::string Next()
    {
        std::string bytes(piece, '\0');
        const size_t got = in.Read(bytes.data(), piece);
        bytes.resize(got);
        if (got < piece)
            ended = true;
        long long from = offset;
        if (offset == 0 && std::string_view(bytes).substr(0, 3) == "\xEF\xBB\xBF") {
            bytes.erase(0, 3);
            from = 3;
        }
        offset += static_cast<long long>(got);
        if (encoding == Encoding::Undecided
            && std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; }))
            encoding = RestIsUtf8(from) ? Encoding::Utf8 : Encoding::Cp1251;
        if (encoding == Encoding::Cp1251)
            bytes = Cp1251ToUtf8(bytes);
        // A DOS end-of-file mark ends the data.
        const auto eof = bytes.find('\x1A');
        if (eof != std::string::npos) {
            bytes.resize(eof);
            ended = true;
        }
        return bytes;
    }

    // Whether the file from byte `from` to its end is UTF-8, read a piece at a time.
    bool RestIsUtf8(long long from) const
    {
        InputFile rest = InputFile::Open(path);
        rest.Seek(from);
        std::string block;
        std::string bytes(piece, '\0');
        for (;;) {
            const size_t got = rest.Read(bytes.data(), piece);
            block.append(bytes, 0, got);
            if (got < piece)
                return IsValidUtf8(block);
            // A sequence that the piece cuts is kept for the next one.
            size_t cut = block.size();
            for (size_t back = 1; back <= 3 && back <= block.size(); ++back) {
                const auto c = static_cast<unsigned char>(block[block.size() - back]);
                if ((c & 0xC0) == 0x80)
                    continue;
                if (c >= 0xC0)
                    cut = block.size() - back;
                break;
            }
            if (!IsValidUtf8(std::string_view(block).substr(0, cut)))
                return false;
            block.erase(0, cut);
        }
    }
};

FreeFormatReader::FreeFormatReader(std::string text, std::string fileName)
    : m_text(std::move(text))
    , m_fileName(std::move(fileName))
{
    // A DOS end-of-file mark ends the data.
    const auto eof = m_text.find('\x1A');
    if (eof != std::string::npos)
        m_text.resize(eof);
}

FreeFormatReader::FreeFormatReader(FreeFormatReader&&) noexcept = default;
FreeFormatReader& FreeFormatReader::operator=(FreeFormatReader&&) noexcept = default;
FreeFormatReader::~FreeFormatReader() = default;

FreeFormatReader FreeFormatReader::Open(const std::string& path, size_t piece)
{
    auto source = std::make_unique<Source>();
    source->path = path;
    source->in = InputFile::Open(path);
    // Most files are tables of a few hundred bytes, opened many times over: a piece larger than
    // the file would be allocated and zeroed for nothing. One byte more than the file lets the
    // first read find its end.
    const auto size = static_cast<std::uintmax_t>(source->in.Size());
    if (size < piece)
        piece = static_cast<size_t>(size) + 1;
    source->piece = std::max<size_t>(piece, 4);
    FreeFormatReader reader({}, path);
    reader.m_source = std::move(source);
    return reader;
}

bool FreeFormatReader::More(size_t i) const
{
    while (i >= m_text.size()) {
        if (!m_source || m_source->ended)
            return false;
        m_text += m_source->Next();
    }
    return true;
}

void FreeFormatReader::Compact()
{
    if (m_source && m_pos >= m_source->piece) {
        m_text.erase(0, m_pos);
        m_pos = 0;
    }
}

void FreeFormatReader::Fail(FileError::Kind kind, int line, std::string item) const
{
    throw FileError(kind, m_fileName, line, std::move(item));
}

bool FreeFormatReader::AtLineEnd() const { return !Has(m_pos) || IsLineEnd(m_text[m_pos]); }

void FreeFormatReader::CheckLineLength(size_t start, int line) const
{
    if (m_pos - start > MaxLineLength)
        Fail(FileError::Kind::LineTooLong, line);
}

void FreeFormatReader::SkipBlanks()
{
    const size_t start = m_pos;
    while (Has(m_pos) && IsBlank(m_text[m_pos])) {
        ++m_pos;
        CheckLineLength(start, m_line);
    }
}

void FreeFormatReader::ConsumeLineEnd()
{
    if (!Has(m_pos))
        return;
    if (m_text[m_pos] == '\r') {
        ++m_pos;
        if (Has(m_pos) && m_text[m_pos] == '\n')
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
        if (Has(m_pos) && IsLineEnd(m_text[m_pos]))
            ConsumeLineEnd();
        else
            return;
    }
}

void FreeFormatReader::FinishItem()
{
    SkipBlanks();
    if (Has(m_pos)) {
        if (m_text[m_pos] == ',')
            ++m_pos;
        else if (IsLineEnd(m_text[m_pos]))
            ConsumeLineEnd();
    }
}

bool FreeFormatReader::AtEnd() const
{
    for (size_t i = m_pos; Has(i); ++i)
        if (!IsBlank(m_text[i]) && !IsLineEnd(m_text[i]))
            return false;
    return true;
}

std::string_view FreeFormatReader::NumberItem(int& itemLine, FileError::Kind tooLong)
{
    Compact();
    SkipBlanksAndLineEnds();
    itemLine = m_line;
    if (!Has(m_pos))
        Fail(FileError::Kind::PastEnd, m_line);
    // The item is copied before the separator after it is read: reading on may move the text.
    auto take = [this](size_t start) {
        m_item.assign(m_text, start, m_pos - start);
        return std::string_view(m_item);
    };
    // An item this long is no number; its reading stops here instead of at the end of a file of
    // gigabytes without a separator.
    auto checkLength = [&](size_t start) {
        if (m_pos - start > MaxNumberItem)
            Fail(tooLong, itemLine, m_text.substr(start, 64));
    };
    if (m_text[m_pos] == '"') {
        ++m_pos;
        const size_t start = m_pos;
        while (Has(m_pos) && m_text[m_pos] != '"' && !IsLineEnd(m_text[m_pos])) {
            ++m_pos;
            checkLength(start);
        }
        const std::string_view item = take(start);
        if (Has(m_pos) && m_text[m_pos] == '"')
            ++m_pos;
        FinishItem();
        return item;
    }
    if (m_text[m_pos] == ',') {
        ++m_pos; // an empty item
        return {};
    }
    const size_t start = m_pos;
    while (Has(m_pos) && m_text[m_pos] != ',' && !IsBlank(m_text[m_pos])
        && !IsLineEnd(m_text[m_pos])) {
        ++m_pos;
        checkLength(start);
    }
    const std::string_view item = take(start);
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
    const std::string_view item = NumberItem(line, FileError::Kind::BadValue);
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
    Compact();
    SkipBlanks();
    if (!Has(m_pos))
        Fail(FileError::Kind::PastEnd, m_line);
    std::string item;
    if (IsLineEnd(m_text[m_pos])) {
        ConsumeLineEnd();
        return item;
    }
    const size_t start = m_pos;
    if (m_text[m_pos] == '"') {
        ++m_pos;
        while (Has(m_pos) && m_text[m_pos] != '"' && !IsLineEnd(m_text[m_pos])) {
            item += m_text[m_pos++];
            CheckLineLength(start, m_line);
        }
        if (Has(m_pos) && m_text[m_pos] == '"')
            ++m_pos;
        // Anything between the closing quote and the next comma or line end is dropped.
        while (Has(m_pos) && m_text[m_pos] != ',' && !IsLineEnd(m_text[m_pos])) {
            ++m_pos;
            CheckLineLength(start, m_line);
        }
        FinishItem();
        return item;
    }
    while (Has(m_pos) && m_text[m_pos] != ',' && !IsLineEnd(m_text[m_pos])) {
        item += m_text[m_pos++];
        CheckLineLength(start, m_line);
    }
    FinishItem();
    return TrimRight(std::move(item));
}

std::string FreeFormatReader::ReadLine()
{
    Compact();
    if (!Has(m_pos))
        Fail(FileError::Kind::PastEnd, m_line);
    std::string line;
    const size_t start = m_pos;
    while (Has(m_pos) && !IsLineEnd(m_text[m_pos])) {
        line += m_text[m_pos++];
        CheckLineLength(start, m_line);
    }
    ConsumeLineEnd();
    return line;
}

int FreeFormatReader::LineOfNextItem() const
{
    int line = m_line;
    for (size_t i = m_pos; Has(i); ++i) {
        const char c = m_text[i];
        if (c == '\n' || (c == '\r' && (!Has(i + 1) || m_text[i + 1] != '\n')))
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
