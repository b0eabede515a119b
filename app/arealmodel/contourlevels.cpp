/*
 * Builds and edits the table of contour levels, cleans up what is typed into the option boxes, and
 * loads and saves the line options and the label font. The table holds values and widths as text,
 * row numbers passed in count from 1, and LevelsOf turns the rows into numbers for drawing.
 * EnterLines creates a whole table from a range, while the other table functions change an
 * existing one. Loading falls back to defaults or to no font when a file is missing or unreadable.
 */
#include "contourlevels.h"

#include "app/dialogs/clamps.h"
#include "core/platform/files.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quelmora::amodel {

namespace {

double NumberOf(const std::string& s) { return text::TypedNumber(s); }

// The whole part of a number as a count, with infinities and huge values held in range.
long long WholeOf(double v)
{
    if (std::isnan(v))
        return 0;
    return static_cast<long long>(std::clamp(std::trunc(v), -2e9, 2e9));
}

// Passing through single precision limits the digits shown, and a decimal comma becomes a point.
std::string Short(double v) { return CommaToDot(text::GeneralNumberText(static_cast<float>(v))); }

int RoundComponent(double v) { return static_cast<int>(std::clamp(std::nearbyint(v), 0.0, 255.0)); }

} // namespace

// Copies row p over itself and the rows after it, up to the new count; rows before p stay. With p
// = 2 and count 5, rows 2 to 5 get the value, width and colour of row 2. Labels are not touched.
// If p lies beyond count, the table is only shortened.
void RebuildLevelTable(LevelTable& table, int p, int count)
{
    count = std::max(count, 1);
    LevelRow pattern;
    // A copy, because the resize below may move or drop the row. With p outside the table the
    // pattern is an empty row, and only its colour is passed on.
    if (p >= 1 && p <= static_cast<int>(table.size()))
        pattern = table[static_cast<size_t>(p - 1)];
    const bool hasValue = !pattern.Value.empty();
    std::string value, width;
    if (hasValue) {
        value = Short(static_cast<float>(NumberOf(pattern.Value)));
        const double w = std::nearbyint(NumberOf(pattern.Width));
        width = std::to_string(static_cast<long long>(std::clamp(w, -32768.0, 32767.0)));
    }
    table.resize(static_cast<size_t>(count));
    for (int g = std::max(p, 1); g <= count; ++g) {
        LevelRow& row = table[static_cast<size_t>(g - 1)];
        if (hasValue) {
            row.Value = value;
            row.Width = width;
        }
        row.Colour = pattern.Colour;
    }
}

std::string LineCountTextOnLeaving(const std::string& typed)
{
    // The sign and the fraction are dropped: -12.7 gives 12.
    const long long n = std::llabs(WholeOf(NumberOf(typed)));
    if (n == 0)
        return "1";
    // A typed count ends where the arrows beside the box end.
    return std::to_string(std::min<long long>(n, MaxLevelCount));
}

int EnterLinesCount(double min, double max, double interval)
{
    const double q = (max - min) / interval;
    if (std::isnan(q))
        return 1;
    // Extreme quotients are settled before the conversion to int, which could not hold them.
    if (q > 32767.0)
        return MaxLevelCount;
    if (q < -32768.0)
        return 1;
    // There is one more line than there are intervals: 0 to 10 by 2 gives 6. The quotient is
    // rounded, so 0 to 11 by 4 gives 4 lines and the last, 12, lies above the maximum.
    const int n = static_cast<int>(std::nearbyint(q)) + 1;
    return std::clamp(n, 1, MaxLevelCount);
}

int LabelStep(const std::string& skipText)
{
    // Skipping 1 line means labelling every second one. NaN or a negative skip ends at 1, so the
    // loop that uses the step always advances.
    const double s = std::nearbyint(NumberOf(skipText) + 1.0);
    if (!(s >= 1.0))
        return 1;
    return static_cast<int>(std::min(s, 1e9));
}

LevelTable EnterLines(const EnterLinesInput& in)
{
    // No interval means no table: the result is empty, unlike the single row that a poor range
    // gives.
    if (in.Interval == 0 || std::isnan(in.Interval))
        return {};
    const int n = EnterLinesCount(in.Min, in.Max, in.Interval);
    const float r0 = static_cast<float>(RedOfColor(in.From));
    const float g0 = static_cast<float>(GreenOfColor(in.From));
    const float b0 = static_cast<float>(BlueOfColor(in.From));
    float dr = 0, dg = 0, db = 0;
    // Dividing by n - 1 makes the last line reach the `to` colour; a single line keeps `from`.
    if (n > 1) {
        dr = (static_cast<float>(RedOfColor(in.To)) - r0) / static_cast<float>(n - 1);
        dg = (static_cast<float>(GreenOfColor(in.To)) - g0) / static_cast<float>(n - 1);
        db = (static_cast<float>(BlueOfColor(in.To)) - b0) / static_cast<float>(n - 1);
    }
    float r = r0, g = g0, b = b0;
    LevelTable table(static_cast<size_t>(n));
    for (int f = 1; f <= n; ++f) {
        LevelRow& row = table[static_cast<size_t>(f - 1)];
        // Each value is computed from the minimum instead of by repeated adding, so rounding
        // errors do not build up along the table.
        row.Value = Short((f - 1) * in.Interval + in.Min);
        row.Width = in.WidthText;
        int red, green, blue;
        // Without a generator the random setting is ignored and the colour gradient is used.
        if (in.Random && in.Uniform) {
            red = RoundComponent(in.Uniform() * 255);
            green = RoundComponent(in.Uniform() * 255);
            blue = RoundComponent(in.Uniform() * 255);
        } else {
            red = RoundComponent(r);
            green = RoundComponent(g);
            blue = RoundComponent(b);
        }
        row.Colour = red + 256 * green + 65536 * blue;
        // Stops rounding in the running sum from taking a component below 0.
        r = std::max(r + dr, 0.0f);
        g = std::max(g + dg, 0.0f);
        b = std::max(b + db, 0.0f);
    }
    const int step = LabelStep(in.SkipText);
    // f is a row number counted from 1: a step of 2 marks rows 2, 4 and 6, and a step longer than
    // the table marks none.
    for (size_t f = static_cast<size_t>(step); f <= table.size(); f += static_cast<size_t>(step))
        table[f - 1].Label.assign(1, 'X');
    return table;
}

// Puts a new row before row k with the mean of its two neighbours: between 10 and 20 it gets 15.
// Before the first row, 0 stands in for the missing neighbour, so 10 gives 5. Width and colour
// come from row k, but its label does not.
bool InsertLevel(LevelTable& table, int k)
{
    if (k < 1 || k > static_cast<int>(table.size()))
        return false;
    const LevelRow old = table[static_cast<size_t>(k - 1)];
    const double before = k == 1 ? 0.0 : NumberOf(table[static_cast<size_t>(k - 2)].Value);
    LevelRow row;
    row.Value = Short(static_cast<float>((before + NumberOf(old.Value)) / 2));
    row.Width = old.Width;
    row.Colour = old.Colour;
    table.insert(table.begin() + (k - 1), row);
    return true;
}

bool DeleteLevel(LevelTable& table, int k)
{
    // The last remaining row cannot be deleted, so the table never becomes empty this way.
    if (table.size() <= 1 || k < 1 || k > static_cast<int>(table.size()))
        return false;
    table.erase(table.begin() + (k - 1));
    return true;
}

std::string WidthCellText(const std::string& text)
{
    const long long w = WholeOf(NumberOf(text));
    return std::to_string(std::clamp<long long>(w, 1, 99));
}

// Only an exact "X" counts as set; any other text is replaced by "X".
std::string ToggledLabel(const std::string& label) { return label == "X" ? "" : "X"; }

int32_t StoredLevelColour(int32_t colour) { return colour == 0 ? 1 : colour; }

std::vector<Level> LevelsOf(const LevelTable& table, int count)
{
    // The count may differ from the table's size: the smaller one wins, and a negative count gives
    // no levels.
    const size_t n = std::min(table.size(), static_cast<size_t>(std::max(count, 0)));
    std::vector<Level> levels(n);
    for (size_t k = 0; k < n; ++k) {
        const LevelRow& row = table[k];
        Level& l = levels[k];
        l.Value = NumberOf(row.Value);
        // Text that gives no finite number becomes level 0, so drawing never receives NaN or
        // infinity.
        if (!std::isfinite(l.Value))
            l.Value = 0;
        l.Label = row.Label == "X";
        const double w = std::nearbyint(NumberOf(row.Width));
        // The comparison fails for NaN, which therefore gives width 1 like anything below 1.
        l.Width = w >= 1 ? static_cast<int>(std::min(w, 99.0)) : 1;
        l.Colour = row.Colour == NoLevelColour ? 0 : row.Colour;
    }
    return levels;
}

std::string LineWidthTextOnLeaving(const std::string& text)
{
    const long long w = WholeOf(NumberOf(text));
    // -5 gives 1 and 150 gives 99.
    return w < 1 ? "1" : std::to_string(std::min<long long>(w, 99));
}

std::string SkipTextOnLeaving(const std::string& text)
{
    return std::to_string(std::min<long long>(std::llabs(WholeOf(NumberOf(text))), 999));
}

std::string DigitTextOnLeaving(const std::string& text)
{
    const double d = NumberOf(text);
    if (d > 7)
        return "7";
    // A negative count of digits has no format: it counts as none.
    if (!(d >= 0))
        return "0";
    // A fraction is kept, unlike in the other boxes: 2.5 stays 2.5.
    return Short(d);
}

std::string IndentTextOnLeaving(const std::string& text)
{
    const long long w = WholeOf(NumberOf(text));
    // A value out of range falls back to 1, not to the nearer limit, so 60 gives 1 as well.
    return w < 1 || w > 50 ? "1" : std::to_string(w);
}

std::string IsolineOptionsText(const IsolineOptions& o)
{
    const auto item = [](long long v) {
        std::string out(v < 0 ? 0 : 1, ' ');
        out += std::to_string(v);
        out += ' ';
        return out;
    };
    // ReadIsolineOptions relies on this order. The four box texts go out unchanged, separated by
    // blanks.
    return item(o.From) + item(o.To) + "\r\n" + item(o.Random ? 1 : 0) + "\r\n" + o.Width + " "
        + o.Skip + " " + o.Digits + " " + o.Indent + "\r\n";
}

IsolineOptions ReadIsolineOptions(const std::string& text, const std::string& fileName)
{
    try {
        text::FreeFormatReader in(text, fileName);
        IsolineOptions o;
        o.From = in.ReadLong();
        o.To = in.ReadLong();
        o.Random = in.ReadInteger() != 0;
        o.Width = std::to_string(in.ReadInteger());
        o.Skip = std::to_string(in.ReadInteger());
        o.Digits = std::to_string(in.ReadInteger());
        o.Indent = std::to_string(in.ReadInteger());
        return o;
    } catch (const text::FileError&) {
        // A failure part way through discards what was already read, so the options are never a
        // mix of file and defaults.
        return {};
    }
}

IsolineOptions LoadIsolineOptions(const std::string& modelFolder)
{
    const std::string path = platform::ResolveFile(modelFolder, IsolineOptionsFile);
    if (!platform::FileExists(path))
        return {};
    try {
        return ReadIsolineOptions(text::ReadTextFile(path), path);
    } catch (const text::FileError&) {
        return {};
    }
}

void SaveIsolineOptions(const std::string& modelFolder, const IsolineOptions& o)
{
    // The folder is joined to the name without a separator, so it must end with one.
    platform::WriteFileAtomic(modelFolder + IsolineOptionsFile, IsolineOptionsText(o));
}

FontSettings DefaultLabelFontSettings(const std::string& fontName, int32_t colour)
{
    FontSettings f;
    f.Name = fontName;
    f.Size = 12;
    f.Bold = true;
    f.Color = colour;
    return f;
}

std::string LabelFontText(const FontSettings& font)
{
    std::string out;
    WriteFontSettings(font, out);
    return out;
}

std::optional<FontSettings> LoadLabelFont(const std::string& modelFolder)
{
    const std::string path = platform::ResolveFile(modelFolder, LabelFontFile);
    if (!platform::FileExists(path))
        return std::nullopt;
    try {
        text::FreeFormatReader in = text::FreeFormatReader::Open(path);
        FontSettings f = ReadFontSettings(in);
        // A size no screen font has would make the labels unreadable or huge.
        if (!(f.Size >= 1 && f.Size <= 200))
            f.Size = 12;
        return f;
    } catch (const text::FileError&) {
        return std::nullopt;
    }
}

bool WriteDefaultLabelFont(const std::string& modelFolder, const FontSettings& font)
{
    // Only the file's existence counts: one that LoadLabelFont cannot read is kept too. The result
    // tells whether a file was written.
    if (platform::FileExists(platform::ResolveFile(modelFolder, LabelFontFile)))
        return false;
    SaveLabelFont(modelFolder, font);
    return true;
}

void SaveLabelFont(const std::string& modelFolder, const FontSettings& font)
{
    platform::WriteFileAtomic(modelFolder + LabelFontFile, LabelFontText(font));
}

} // namespace quelmora::amodel
