#pragma once

#include "fileerror.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quelmora::text {

// The one reader of the free format that every file of the system is written in.
//
// A file is a sequence of items. A number item ends at a comma, at a blank or at a line end;
// blanks and line ends before it are skipped, and a comma (or a line end) after its trailing
// blanks belongs to it, so "1, 2", "1 2" and "1\n2" read alike and an empty item between two
// commas reads as 0. A text item is either quoted (then it may hold commas and blanks and ends
// at the closing quote) or runs from its first non-blank character to the next comma or line
// end, trailing blanks dropped; a text read at an empty line is "". Booleans are "#TRUE#" and
// "#FALSE#". Every failure throws FileError naming the file and the line.
class FreeFormatReader
{
public:
    // text is already decoded (UTF-8); fileName is used in error messages only. Its lines are
    // bound by their characters, never more than the bytes a file held them in, so that any text
    // ReadTextFile took is taken here too.
    FreeFormatReader(std::string text, std::string fileName);
    FreeFormatReader(FreeFormatReader&&) noexcept;
    FreeFormatReader& operator=(FreeFormatReader&&) noexcept;
    ~FreeFormatReader();

    // Opens a file, which is read and decoded piece by piece as the items are read: what the
    // reader holds follows the items, not the length of the file, so a file of gigabytes that
    // holds no number (the NUL bytes a crash leaves) fails at its first item. A missing or
    // unreadable file throws FileError. `piece` is the number of bytes read at a time; a smaller
    // file is read in one piece of its own size, so opening it costs memory by its size.
    static FreeFormatReader Open(const std::string& path, size_t piece = 1 << 20);

    // A number item of more characters than this is not a number (none of more than a hundred
    // reads as one): its reading stops there.
    static constexpr size_t MaxNumberItem = 4096;

    float ReadSingle();
    double ReadDouble();
    int16_t ReadInteger(); // 16-bit, rounded half to even, out of range is an error
    int32_t ReadLong();
    uint8_t ReadByte();
    bool ReadBoolean();
    // A text item or a line longer than MaxLineLength throws FileError (LineTooLong) naming the
    // line it starts on.
    std::string ReadText();
    // The rest of the current line as it stands (a trailing CR never belongs to it).
    std::string ReadLine();
    // The `count` single-precision items of table row `row` (1-based, for messages). A file that
    // ends inside the row throws FileError (ShortRow) naming the line the row starts on, the
    // items it holds and the count expected.
    void ReadRow(int row, float* values, int count);

    // True when nothing but blanks and line ends remains. Like LineOfNextItem, it looks over them
    // where they lie in the file without keeping them, so a run of them of any length costs a
    // piece of memory; a run of blanks longer than MaxLineLength is refused (LineTooLong) at its
    // line.
    bool AtEnd() const;

    // Line of the next character (1-based).
    int Line() const { return m_line; }
    // Line of the next item: blanks and line ends before it are passed over.
    int LineOfNextItem() const;
    const std::string& FileName() const { return m_fileName; }

private:
    struct Source;
    // Whether the character at m_text[i] exists, reading more of the file as needed.
    bool Has(size_t i) const { return i < m_text.size() || More(i); }
    bool More(size_t i) const;
    // Drops what has been read from the text held (between items only).
    void Compact();
    // Drops the text held once all of it has been passed.
    void DropPassed();
    bool AtLineEnd() const;
    // Bytes that the character m_text[i] == c took in the file: a line's bound counts the file's
    // bytes, not those of the text decoded from them.
    size_t FileBytes(char c) const;
    // Passes one character of a text or of a run of blanks that has taken fileBytes of its line
    // so far, refusing it once it is too long.
    void Advance(size_t& fileBytes);
    void SkipBlanks();
    void SkipBlanksAndLineEnds();
    struct Ahead
    {
        int line; // of the next item
        bool item; // whether there is one
    };
    // Looks past blanks and line ends without taking them in.
    Ahead LookAhead() const;
    void ConsumeLineEnd();
    // After an item: skip blanks, then take one comma or one line end.
    void FinishItem();
    std::string_view NumberItem(
        int& itemLine, FileError::Kind tooLong = FileError::Kind::NotANumber);
    [[noreturn]] void Fail(FileError::Kind kind, int line, std::string item = {}) const;

    // The text read so far and not yet dropped; the rest of an opened file is still in m_source.
    mutable std::string m_text;
    mutable std::unique_ptr<Source> m_source;
    std::string m_fileName;
    std::string m_item; // the last number item read
    size_t m_pos = 0;
    int m_line = 1;
};

// The longest line any reader takes, in bytes as the file holds them (a Windows-1251 letter is
// one, though it decodes to two); a longer one is refused (FileError
// LineTooLong) naming its line, so that a file of gigabytes without a line end (the NUL bytes of
// a sparse file or of one a crash left) fails after its first megabyte instead of being read
// whole. No real line comes near it: the longest are table rows, and a row of 32,767 numbers of
// 15 characters is half of it; titles, well names and folder paths are a few hundred bytes.
inline constexpr size_t MaxLineLength = 1 << 20;

// Every item counts one character at least (a digit, or the comma of an empty item), so a table
// of rows x columns items needs a file of at least that many bytes. Counts read from a header are
// checked with this before tables are sized from them.
inline bool FileCanHold(long long fileBytes, long long rows, long long columns)
{
    return rows <= 0 || columns <= 0 || (fileBytes >= 0 && rows <= fileBytes / columns);
}

// Whole text of a file, decoded (UTF-8, else Windows-1251). Throws FileError.
std::string ReadTextFile(const std::string& path);

} // namespace quelmora::text
