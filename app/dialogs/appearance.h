#pragma once

#include "core/text/freeformat.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quelmora {

// Colours are 32-bit values: red + 256 * green + 65536 * blue for an ordinary colour; the
// system's colours are negative values (0x80000000 + index).

// A control's font and text colour as kept in settings files: seven lines.
struct FontSettings
{
    std::string Name;
    float Size = 8.25f; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
    int32_t Color = 0;

    bool operator==(const FontSettings&) const = default;
};

// A label's whole appearance: twelve lines.
struct LabelSettings
{
    int BackStyle = 0; // 0 transparent, 1 opaque
    int BorderStyle = 0; // 0 none, 1 single line
    std::string FontName;
    float FontSize = 8.25f; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
    int32_t ForeColor = 0;
    int Alignment = 0; // 0 left, 1 right, 2 centred
    int Charset = 0; // character set of the font: 0 Western, 204 Cyrillic ...
    int32_t BackColor = 0;

    bool operator==(const LabelSettings&) const = default;
};

// Append one record, a value per line ending in CR LF: texts quoted, numbers with "." and no
// leading blank, Booleans as #TRUE# / #FALSE#.
void WriteFontSettings(const FontSettings& font, std::string& out);
void WriteLabelSettings(const LabelSettings& label, std::string& out);

// Read one record at the reader's position. A font record's size comes back as a whole number
// (half to even), so 8.25 points return as 8; a label record keeps its size as text (" 8.25")
// and returns it unrounded. Throws text::FileError on a short or malformed record, and on a font
// size beyond the single-precision range.
FontSettings ReadFontSettings(text::FreeFormatReader& in);
LabelSettings ReadLabelSettings(text::FreeFormatReader& in);

// Upper-case hexadecimal text of a colour, at least six digits: for an ordinary colour blue,
// green, red, two digits each (255 gives "0000FF"); a negative value gives its eight-digit
// two's complement.
std::string ColorHexText(int32_t color);
// Value of a text of hexadecimal digits: a decimal digit counts its value, any other character
// its character code minus 55 (so "A".."F" count 10..15); the sum wraps to 32 bits.
int32_t HexTextValue(std::string_view text);
int32_t BlueOfColor(int32_t color);
int32_t GreenOfColor(int32_t color);
int32_t RedOfColor(int32_t color);

} // namespace quelmora
