/*
 * Converts map labels, the scale bar and the label font between their structs and file texts,
 * working on strings only. A label list is written in a fixed order of lines and read back by a
 * scanner that moves one cursor over the content, so items must be requested in the order they
 * were written. Label looks and the scale bar go through the shared record reader, whose FileError
 * is caught here and becomes a shorter list or an empty result.
 */
#include "maplabels.h"

#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <cmath>

namespace quelmora::amodel {

namespace {

constexpr const char* CrLf = "\r\n";

// Doubles inner quotes so that QuotedItem can tell them from the closing one: a"b is written as
// "a""b".
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

// The whole number of a number line: a blank before it and one after it.
std::string NumberLine(long long value)
{
    return (value >= 0 ? " " : "") + std::to_string(value) + " " + CrLf;
}

// Reads the labels file item by item. Captions are quoted items that may hold doubled quotes
// and line ends, which the free-format reader does not take, so the file is scanned here and
// only each label's look is handed to the shared record reader.
class LabelScanner
{
public:
    explicit LabelScanner(const std::string& text)
        : m_text(text)
    { }

    // Moves the cursor past blanks and line ends, so empty lines before a number do not matter.
    bool AtEnd()
    {
        SkipSpace();
        return m_pos >= m_text.size();
    }

    // The rest of the current line, its line end consumed.
    std::optional<std::string> Line()
    {
        if (m_pos >= m_text.size())
            return std::nullopt;
        std::string out;
        while (m_pos < m_text.size() && m_text[m_pos] != '\r' && m_text[m_pos] != '\n')
            out += m_text[m_pos++];
        EndLine();
        return out;
    }

    // Uses up the whole line even when it refuses the value. The range test also keeps the cast
    // defined, and NaN fails the comparison with its floor.
    std::optional<long long> WholeNumber()
    {
        if (AtEnd())
            return std::nullopt;
        const std::optional<std::string> line = Line();
        const std::optional<double> v = text::ParseDouble(Trim(*line));
        if (!v || *v != std::floor(*v) || std::fabs(*v) > 2147483647.0)
            return std::nullopt;
        return static_cast<long long>(*v);
    }

    // A quoted item ("" stands for one quote; line ends belong to the item), or the line's text
    // when it is not quoted.
    std::optional<std::string> QuotedItem()
    {
        // Line ends are not skipped here: an empty line counts as an empty item instead of pulling
        // in the next line.
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t'))
            ++m_pos;
        if (m_pos >= m_text.size())
            return std::nullopt;
        if (m_text[m_pos] != '"')
            return Trim(*Line());
        ++m_pos;
        std::string out;
        while (true) {
            if (m_pos >= m_text.size())
                return std::nullopt; // the closing quote is missing
            const char c = m_text[m_pos++];
            if (c != '"') {
                out += c;
                continue;
            }
            // One character of lookahead decides: a second quote is a literal one, anything else
            // means the item has just closed.
            if (m_pos < m_text.size() && m_text[m_pos] == '"') {
                out += '"';
                ++m_pos;
                continue;
            }
            break;
        }
        Line(); // anything after the closing quote
        return out;
    }

private:
    static std::string Trim(const std::string& s)
    {
        const size_t a = s.find_first_not_of(" \t");
        if (a == std::string::npos)
            return {};
        return s.substr(a, s.find_last_not_of(" \t") - a + 1);
    }
    void SkipSpace()
    {
        while (m_pos < m_text.size()
            && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' || m_text[m_pos] == '\r'
                || m_text[m_pos] == '\n'))
            ++m_pos;
    }
    // Takes CR LF, a lone CR or a lone LF as one line end, so an empty line that follows is still
    // seen as a line.
    void EndLine()
    {
        if (m_pos < m_text.size() && m_text[m_pos] == '\r')
            ++m_pos;
        if (m_pos < m_text.size() && m_text[m_pos] == '\n')
            ++m_pos;
    }

    // Held by reference, so the content must outlive the scanner.
    const std::string& m_text;
    size_t m_pos = 0;
};

// ReadLabelFile takes exactly this many lines for each look, so WriteLabelSettings must produce
// the same number or the next label would be read from the wrong line.
constexpr int LookLines = 12;

} // namespace

LabelSettings DefaultLabelLook()
{
    LabelSettings look;
    look.FontName = "Arial";
    look.FontSize = 8.25f;
    look.Bold = true;
    look.BackStyle = 0;
    look.BackColor = 0xFFFFFF;
    return look;
}

// Element 0 is passed over, whereas ReadLabelFile fills its list from element 0, so a list read
// back needs an entry in front before it is written again.
std::string LabelFileText(const std::vector<MapLabel>& labels)
{
    long long n = 0;
    for (size_t i = 1; i < labels.size(); ++i)
        n += labels[i].Visible ? 1 : 0;
    // No visible label gives an empty text, not a count of 0; ReadLabelFile turns either into an
    // empty list.
    if (n == 0)
        return {};
    std::string out = NumberLine(n);
    for (size_t i = 1; i < labels.size(); ++i) {
        const MapLabel& l = labels[i];
        if (!l.Visible)
            continue;
        out += NumberLine(l.Kind);
        out += Quoted(text::NumberText(l.Left)) + CrLf;
        out += Quoted(text::NumberText(l.Top)) + CrLf;
        out += Quoted(l.Caption) + CrLf;
        WriteLabelSettings(l.Look, out);
    }
    return out;
}

std::vector<MapLabel> ReadLabelFile(const std::string& content)
{
    std::vector<MapLabel> out;
    LabelScanner in(content);
    const std::optional<long long> n = in.WholeNumber();
    if (!n)
        return out;
    // The count is only an upper limit: the first incomplete or unreadable label ends the loop,
    // and the labels before it are kept.
    for (long long i = 1; i <= *n; ++i) {
        MapLabel l;
        const std::optional<long long> kind = in.WholeNumber();
        if (!kind || *kind < -32768 || *kind > 32767)
            break;
        l.Kind = static_cast<int16_t>(*kind);
        const std::optional<std::string> left = in.QuotedItem();
        // Each item is read only if the one before it was found, so the single test of caption
        // covers all three.
        const std::optional<std::string> top = left ? in.QuotedItem() : std::nullopt;
        const std::optional<std::string> caption = top ? in.QuotedItem() : std::nullopt;
        if (!caption)
            break;
        l.Left = static_cast<float>(text::LeadingNumber(*left));
        l.Top = static_cast<float>(text::LeadingNumber(*top));
        l.Caption = *caption;
        std::string look;
        bool complete = true;
        for (int k = 0; k < LookLines && complete; ++k) {
            const std::optional<std::string> line = in.Line();
            complete = line.has_value();
            if (complete)
                look += *line + CrLf;
        }
        if (!complete)
            break;
        try {
            // The reader sees this label's lines alone, so a malformed look cannot run on into the
            // next label.
            text::FreeFormatReader r(look, files::Labels);
            l.Look = ReadLabelSettings(r);
        } catch (const text::FileError&) {
            break;
        }
        if (!std::isfinite(l.Left) || !std::isfinite(l.Top))
            break;
        out.push_back(std::move(l));
    }
    return out;
}

ScaleBar DefaultScaleBar(double visibleWidth)
{
    ScaleBar bar;
    // A fifth of the visible width cut to whole units: 1234 gives 246, and a width below 5 gives
    // 0.
    bar.Length = std::trunc(visibleWidth / 5.0);
    return bar;
}

std::optional<ScaleBar> ReadScaleBarFile(const std::string& content)
{
    // The bar is returned only when every field was read, so callers never get a half-filled one.
    try {
        text::FreeFormatReader r(content, files::ScaleBar);
        ScaleBar bar;
        bar.XPercent = r.ReadDouble();
        bar.YPercent = r.ReadDouble();
        bar.Length = r.ReadDouble();
        for (int32_t& c : bar.Colors)
            c = r.ReadLong();
        // Any value other than zero counts as shown.
        bar.Shown = r.ReadDouble() != 0.0;
        if (!std::isfinite(bar.XPercent) || !std::isfinite(bar.YPercent)
            || !std::isfinite(bar.Length))
            return std::nullopt;
        return bar;
    } catch (const text::FileError&) {
        return std::nullopt;
    }
}

// The three texts go in unchanged, and the order must stay that of ReadScaleBarFile: position,
// length, colours, shown flag.
std::string ScaleBarFileText(const std::string& xText, const std::string& yText,
    const std::string& lengthText, const std::array<int32_t, 3>& colors, bool shown)
{
    std::string out = xText + " " + yText + " " + lengthText + CrLf;
    for (int32_t c : colors)
        out += (c >= 0 ? " " : "") + std::to_string(c) + " ";
    out += CrLf;
    out += shown ? " 1 " : " 0 ";
    return out + CrLf;
}

// Percentages run from the first corner to the second, whichever is larger: from x1 = 100 to x2 =
// 300, 25 percent gives 150.
BarPlace PlaceScaleBar(const ScaleBar& bar, double x1, double y1, double x2, double y2)
{
    return { x1 + (x2 - x1) * bar.XPercent / 100.0, y1 + (y2 - y1) * bar.YPercent / 100.0 };
}

// The captions stand for the start, middle and end of the bar, so a length of 250 has 125 in the
// middle; only the last carries the unit.
std::array<std::string, 3> ScaleFigureCaptions(double length, bool english)
{
    return { "0", text::GeneralNumberText(static_cast<float>(length / 2.0)),
        text::NumberText(static_cast<float>(length)) + (english ? " m" : " м") };
}

// The text colour becomes the font colour; the background colour and style have no place in a font
// record and are left out.
std::string LabelFontFileText(const LabelSettings& look)
{
    FontSettings font;
    font.Name = look.FontName;
    font.Size = look.FontSize;
    font.Bold = look.Bold;
    font.Italic = look.Italic;
    font.Underline = look.Underline;
    font.Strikethrough = look.Strikethrough;
    font.Color = look.ForeColor;
    std::string out;
    WriteFontSettings(font, out);
    return out;
}

} // namespace quelmora::amodel
