/*
 * Turns the plot's preferences and text fonts into the text of small settings files and back. The
 * values carry no names, so each writer and its reader must keep the same order of items. A reader
 * begins with defaults, replaces them in file order and stops at the first item that raises a
 * FileError, which it catches; the items read before it stay in effect.
 */
#include "plotprefs.h"

#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <cmath>

namespace quelmora::plotstyle {

namespace {

// A number of the free print format: a blank or minus before the digits, one blank after.
void Item(std::string& out, long value)
{
    // The blank takes the place of a minus sign: 5 is written as " 5 " and -1 as "-1 ", so
    // neighbouring numbers stay separated.
    if (value >= 0)
        out += ' ';
    out += std::to_string(value);
    out += ' ';
}

void End(std::string& out) { out += "\r\n"; }

// Colours as the dialog reads them: through a double rounded to 32 bits.
int32_t ReadColor(text::FreeFormatReader& in)
{
    const double v = in.ReadDouble();
    // The negated range test refuses NaN too, and the bounds keep the rounded value within
    // int32_t.
    if (!(v >= -2147483648.0 && v <= 2147483647.0))
        throw text::FileError(text::FileError::Kind::OutOfRange, in.FileName(), in.Line());
    return static_cast<int32_t>(std::llround(v));
}

int ReadWidth(text::FreeFormatReader& in)
{
    const int w = in.ReadInteger();
    // A stored width of 0 or less becomes 1.
    return w < 1 ? 1 : w;
}

} // namespace

std::string WritePreferFile(const PlotPreferences& p)
{
    std::string out;
    Item(out, p.BackColor);
    End(out);
    for (int i = 0; i < PreferLineCount; ++i) {
        Item(out, p.Width[static_cast<size_t>(i)]);
        Item(out, p.Color[static_cast<size_t>(i)]);
        End(out);
    }
    Item(out, p.AxisTitle);
    End(out);
    Item(out, p.AxisClassic);
    End(out);
    out += text::NumberText(p.PlotHeight);
    out += text::NumberText(p.PlotWidth);
    End(out);
    return out;
}

std::string WriteInfoFile(const PlotPreferences& p)
{
    std::string out;
    Item(out, p.Info);
    End(out);
    return out;
}

std::string WriteDelPointFile(const PlotPreferences& p)
{
    std::string out;
    Item(out, p.DelPointShow);
    End(out);
    Item(out, p.DelPointWidth);
    Item(out, p.DelPointColor);
    End(out);
    return out;
}

void ReadPreferFile(PlotPreferences& result, const std::string& text)
{
    const PlotPreferences d;
    // The copy starts from the caller's values so that preferences kept in the other files
    // survive; only the fields of this file are reset to defaults.
    PlotPreferences p = result;
    p.BackColor = d.BackColor;
    p.Width = d.Width;
    p.Color = d.Color;
    p.AxisTitle = d.AxisTitle;
    p.AxisClassic = d.AxisClassic;
    p.PlotHeight = d.PlotHeight;
    p.PlotWidth = d.PlotWidth;
    try {
        text::FreeFormatReader in(text, "prefer.opn");
        p.BackColor = ReadColor(in);
        for (size_t i = 0; i < PreferLineCount; ++i) {
            p.Width[i] = ReadWidth(in);
            p.Color[i] = ReadColor(in);
        }
        p.AxisTitle = in.ReadInteger() != 0;
        p.AxisClassic = in.ReadInteger() != 0;
        // Both sizes are read before either is stored, so a text that ends after the height leaves
        // both at their defaults instead of a mixed pair.
        const float h = in.ReadSingle();
        const float w = in.ReadSingle();
        p.PlotHeight = h;
        p.PlotWidth = w;
    } catch (const text::FileError&) {
        // What the file lacks keeps its default.
    }
    result = p;
}

void ReadInfoFile(PlotPreferences& p, const std::string& text)
{
    // The default is set first, so a text that does not read gives the default and not the
    // caller's previous value.
    p.Info = PlotPreferences {}.Info;
    try {
        text::FreeFormatReader in(text, "info.opn");
        p.Info = in.ReadInteger() != 0;
    } catch (const text::FileError&) { }
}

void ReadDelPointFile(PlotPreferences& result, const std::string& text)
{
    const PlotPreferences d;
    PlotPreferences p = result;
    p.DelPointShow = d.DelPointShow;
    p.DelPointWidth = d.DelPointWidth;
    p.DelPointColor = d.DelPointColor;
    try {
        text::FreeFormatReader in(text, "delpoint.opn");
        p.DelPointShow = in.ReadInteger() != 0;
        p.DelPointWidth = in.ReadByte();
        p.DelPointColor = ReadColor(in);
    } catch (const text::FileError&) { }
    result = p;
}

TextFonts DefaultTextFonts(const std::string& family)
{
    TextFonts fonts;
    for (FontSettings& f : fonts)
        f.Name = family;
    fonts[CaptionFont].Bold = true;
    return fonts;
}

std::string WriteTextFonts(const TextFonts& fonts)
{
    std::string out;
    for (const FontSettings& f : fonts)
        WriteFontSettings(f, out);
    return out;
}

TextFonts ReadTextFonts(const std::string& text, const TextFonts& defaults)
{
    TextFonts fonts = defaults;
    try {
        text::FreeFormatReader in(text, "tfont.opn");
        // The assignment follows only once the whole record has been read, so a record that breaks
        // off leaves its font entirely at the default.
        for (FontSettings& f : fonts)
            f = ReadFontSettings(in);
    } catch (const text::FileError&) {
        // The records after the first that does not read stay at their defaults.
    }
    return fonts;
}

} // namespace quelmora::plotstyle
