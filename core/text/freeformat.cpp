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

// A run of blanks and line ends being passed: the line reached and the blanks on it.
struct Passage
{
    int line = 1;
    bool cr = false; // the last character was a CR, so a LF now ends no other line
    size_t blanks = 0; // blanks since the last line end (or since the passage began)

    // Takes c when it is a blank or a line end; false for anything else.
    bool Take(char c) { return TakeRun(&c, 1) == 1; }
    bool TooLong() const { return blanks > MaxLineLength; }

    // Takes the blanks and line ends that s[0..n) begins with and returns how many, stopping
    // early at a run of blanks past the bound. Kept in locals, which writes of characters could
    // otherwise alias, so that a long run goes at the rate it is read.
    size_t TakeRun(const char* s, size_t n)
    {
        int l = line;
        bool r = cr;
        size_t b = blanks;
        size_t k = 0;
        for (; k < n && b <= MaxLineLength; ++k) {
            const char c = s[k];
            if (c == '\n') {
                l += r ? 0 : 1;
                r = false;
                b = 0;
            } else if (c == '\r') {
                ++l;
                r = true;
                b = 0;
            } else if (IsBlank(c)) {
                ++b;
                r = false;
            } else {
                break;
            }
        }
        line = l;
        cr = r;
        blanks = b;
        return k;
    }
};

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

    // The last stretch of the file passed ahead of the reader, from `from` on with the passage
    // `entry`: it ended at `to` in the passage `exit`, where `item` tells whether anything but
    // blanks and line ends follows. Looking ahead twice, or skipping what was looked over,
    // reads it once.
    struct Gap
    {
        long long from = -1, to = 0;
        Passage entry, exit;
        bool item = false;
        // Passes the stretch again when it starts at `at` in the passage p.
        bool PassAgain(long long at, Passage& p) const
        {
            if (from != at || entry.cr != p.cr || entry.blanks != p.blanks)
                return false;
            p.line += exit.line - entry.line;
            p.cr = exit.cr;
            p.blanks = exit.blanks;
            return true;
        }
    } gap;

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

    // Passes the blanks and line ends of the file after what has been read of it, without keeping
    // them, and goes back there: what it holds follows the piece, not the length of the run.
    // True when anything else follows. A run of blanks longer than a line is refused where it
    // passes the bound.
    bool LookPast(Passage& p)
    {
        if (gap.PassAgain(offset, p))
            return gap.item;
        Gap next;
        next.from = offset;
        next.entry = p;
        std::string bytes(std::min<size_t>(piece, 1 << 16), '\0');
        long long at = offset;
        bool item = false;
        for (bool more = true; more && !item;) {
            const size_t got = Read(bytes.data(), bytes.size());
            more = got == bytes.size();
            const size_t k = p.TakeRun(bytes.data(), got);
            if (p.TooLong())
                throw FileError(FileError::Kind::LineTooLong, path, p.line);
            at += static_cast<long long>(k);
            // Bytes that are neither are ASCII of an item, part of a character, or the DOS
            // end-of-file mark, which ends the data.
            if (k < got) {
                item = bytes[k] != '\x1A';
                more = false;
            }
        }
        Seek(offset);
        next.to = at;
        next.exit = p;
        next.item = item;
        gap = next;
        return item;
    }

    // Goes on from the end of the stretch a look ahead passed, when it starts here in the
    // passage p.
    bool SkipPast(Passage& p)
    {
        if (!gap.PassAgain(offset, p))
            return false;
        Seek(gap.to);
        offset = gap.to;
        return true;
    }

    // Reads up to `count` bytes, fewer only where the file ends.
    size_t Read(char* into, size_t count) { return in.Read(into, count); }

    // The next read starts at byte `at`. A file that cannot be gone back in is unreadable here.
    void Seek(long long at) { in.Seek(at); }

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

size_t FreeFormatReader::FileBytes(char c) const
{
    // Text decoded from Windows-1251 took one byte of the file for each character; so, as the
    // least it could have taken, does text handed over already decoded.
    const bool bytePerCharacter = !m_source || m_source->encoding == Source::Encoding::Cp1251;
    return bytePerCharacter && (static_cast<unsigned char>(c) & 0xC0) == 0x80 ? 0 : 1;
}

void FreeFormatReader::Advance(size_t& fileBytes)
{
    fileBytes += FileBytes(m_text[m_pos++]);
    if (fileBytes > MaxLineLength)
        Fail(FileError::Kind::LineTooLong, m_line);
}

void FreeFormatReader::DropPassed()
{
    if (m_pos == m_text.size()) {
        m_text.clear();
        m_pos = 0;
    }
}

void FreeFormatReader::SkipBlanks()
{
    size_t run = 0;
    for (;;) {
        DropPassed();
        if (!Has(m_pos) || !IsBlank(m_text[m_pos]))
            return;
        Advance(run);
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
    // What is passed is dropped as it goes, so that a run of line ends of any length costs no
    // more than a piece of the file.
    Passage p { m_line };
    for (;;) {
        if (m_pos == m_text.size()) {
            DropPassed();
            if (m_source && !m_source->ended)
                m_source->SkipPast(p);
        }
        if (!Has(m_pos) || !p.Take(m_text[m_pos]))
            break;
        ++m_pos;
        if (p.TooLong())
            Fail(FileError::Kind::LineTooLong, p.line);
    }
    m_line = p.line;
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

FreeFormatReader::Ahead FreeFormatReader::LookAhead() const
{
    Passage p { m_line };
    for (size_t i = m_pos; Has(i); ++i) {
        if (!p.Take(m_text[i]))
            return { p.line, true };
        if (p.TooLong())
            Fail(FileError::Kind::LineTooLong, p.line);
        // The rest of the file is looked over where it lies instead of being taken in.
        if (i + 1 == m_text.size() && m_source && !m_source->ended) {
            const bool item = m_source->LookPast(p);
            return { p.line, item };
        }
    }
    return { p.line, false };
}

bool FreeFormatReader::AtEnd() const { return !LookAhead().item; }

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
    size_t fileBytes = 0;
    if (m_text[m_pos] == '"') {
        Advance(fileBytes);
        while (Has(m_pos) && m_text[m_pos] != '"' && !IsLineEnd(m_text[m_pos])) {
            item += m_text[m_pos];
            Advance(fileBytes);
        }
        if (Has(m_pos) && m_text[m_pos] == '"')
            Advance(fileBytes);
        // Anything between the closing quote and the next comma or line end is dropped.
        while (Has(m_pos) && m_text[m_pos] != ',' && !IsLineEnd(m_text[m_pos]))
            Advance(fileBytes);
        FinishItem();
        return item;
    }
    while (Has(m_pos) && m_text[m_pos] != ',' && !IsLineEnd(m_text[m_pos])) {
        item += m_text[m_pos];
        Advance(fileBytes);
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
    size_t fileBytes = 0;
    while (Has(m_pos) && !IsLineEnd(m_text[m_pos])) {
        line += m_text[m_pos];
        Advance(fileBytes);
    }
    ConsumeLineEnd();
    return line;
}

int FreeFormatReader::LineOfNextItem() const { return LookAhead().line; }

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
