#include "appearance.h"

#include "core/text/encoding.h"
#include "core/text/numbertext.h"

#include <cmath>

namespace quelmora {

namespace {

constexpr const char* LineEnd = "\r\n";

void Line(std::string& out, const std::string& value) { out += value + LineEnd; }
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }
std::string Flag(bool value) { return value ? "#TRUE#" : "#FALSE#"; }

// A font name as the files hold it: UTF-8 (a name in another encoding is taken as Windows-1251,
// as a whole file would be; written as it stands it would turn the whole file into one that
// reads as Windows-1251) and without double quotes (a quoted item cannot hold one). Read and
// written alike, so a name reads back exactly as it was saved.
std::string FontName(std::string name)
{
    if (!text::IsValidUtf8(name))
        name = text::Cp1251ToUtf8(name);
    std::erase(name, '"');
    return name;
}

} // namespace

void WriteFontSettings(const FontSettings& font, std::string& out)
{
    Line(out, Quoted(FontName(font.Name)));
    Line(out, text::GeneralNumberText(font.Size));
    Line(out, Flag(font.Bold));
    Line(out, Flag(font.Italic));
    Line(out, Flag(font.Underline));
    Line(out, Flag(font.Strikethrough));
    Line(out, std::to_string(font.Color));
}

FontSettings ReadFontSettings(text::FreeFormatReader& in)
{
    FontSettings font;
    font.Name = FontName(in.ReadText());
    const int sizeLine = in.LineOfNextItem();
    const double size = std::nearbyint(in.ReadDouble());
    font.Size = static_cast<float>(size);
    // A size beyond the single range would be kept as infinity, which no file can hold: what is
    // read must be what the next save writes back.
    if (!std::isfinite(font.Size))
        throw text::FileError(text::FileError::Kind::OutOfRange, in.FileName(), sizeLine,
            text::GeneralNumberText(size));
    font.Bold = in.ReadBoolean();
    font.Italic = in.ReadBoolean();
    font.Underline = in.ReadBoolean();
    font.Strikethrough = in.ReadBoolean();
    font.Color = in.ReadLong();
    return font;
}

void WriteLabelSettings(const LabelSettings& label, std::string& out)
{
    Line(out, std::to_string(label.BackStyle));
    Line(out, std::to_string(label.BorderStyle));
    Line(out, Quoted(FontName(label.FontName)));
    Line(out, Quoted(" " + text::GeneralNumberText(label.FontSize)));
    Line(out, Flag(label.Bold));
    Line(out, Flag(label.Italic));
    Line(out, Flag(label.Underline));
    Line(out, Flag(label.Strikethrough));
    Line(out, std::to_string(label.ForeColor));
    Line(out, std::to_string(label.Alignment));
    Line(out, std::to_string(label.Charset));
    Line(out, std::to_string(label.BackColor));
}

LabelSettings ReadLabelSettings(text::FreeFormatReader& in)
{
    LabelSettings label;
    label.BackStyle = in.ReadInteger();
    label.BorderStyle = in.ReadInteger();
    label.FontName = FontName(in.ReadText());
    label.FontSize = static_cast<float>(text::TypedNumber(in.ReadText()));
    label.Bold = in.ReadBoolean();
    label.Italic = in.ReadBoolean();
    label.Underline = in.ReadBoolean();
    label.Strikethrough = in.ReadBoolean();
    label.ForeColor = in.ReadLong();
    label.Alignment = in.ReadInteger();
    label.Charset = in.ReadInteger();
    label.BackColor = in.ReadLong();
    return label;
}

std::string ColorHexText(int32_t color)
{
    static const char digits[] = "0123456789ABCDEF";
    uint32_t v = static_cast<uint32_t>(color);
    std::string hex;
    do {
        hex.insert(hex.begin(), digits[v & 0xF]);
        v >>= 4;
    } while (v != 0);
    while (hex.size() < 6)
        hex.insert(hex.begin(), '0');
    return hex;
}

int32_t HexTextValue(std::string_view text)
{
    uint32_t value = 0;
    for (char c : text) {
        const int count = (c >= '0' && c <= '9') ? c - '0' : static_cast<unsigned char>(c) - 55;
        value = value * 16u + static_cast<uint32_t>(count);
    }
    return static_cast<int32_t>(value);
}

int32_t BlueOfColor(int32_t color) { return HexTextValue(ColorHexText(color).substr(0, 2)); }
int32_t GreenOfColor(int32_t color) { return HexTextValue(ColorHexText(color).substr(2, 2)); }
int32_t RedOfColor(int32_t color)
{
    const std::string hex = ColorHexText(color);
    return HexTextValue(hex.substr(hex.size() - 2));
}

} // namespace quelmora
