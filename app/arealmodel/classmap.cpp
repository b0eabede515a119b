/*
 * Turns a value range into a table of coloured classes, looks up the class of a block value, finds
 * the blocks inside a pit, and converts the dialog's settings to and from text. BuildClasses
 * produces the ordered table that ClassColour searches from the front. PitBlocks tests each block
 * centre with InsidePit and returns record numbers within one layer. ClassFileText and
 * ReadClassFile must keep the same order of items, because the file carries no names for them.
 */
#include "app/arealmodel/classmap.h"

#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>

namespace quelmora::amodel {

int ClampClassCount(double count)
{
    // A NaN would pass through the clamp, and its conversion to int is undefined.
    if (std::isnan(count))
        return 1;
    // Clamping comes first, so an infinite quotient also ends at a limit. Under the default
    // rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(std::clamp(count, 1.0, 999.0));
    return static_cast<int>(rounded);
}

std::string ClassCountText(std::string_view typed)
{
    const double value = text::TypedNumber(typed);
    if (std::isnan(value))
        return "1";
    // Here the fraction is cut off, not rounded: -12.9 gives 12, and 0.5 gives 0, which the next
    // line raises to 1.
    const double whole = std::min(std::trunc(std::abs(value)), 999.0);
    return std::to_string(std::max(1, static_cast<int>(whole)));
}

std::optional<int> ClassCountFromInterval(double min, double max, double interval)
{
    if (interval == 0)
        return std::nullopt;
    // A range of 0 to 100 with interval 30 gives 3.33 and so 3 classes. A negative quotient gives
    // 1.
    return ClampClassCount((max - min) / interval);
}

namespace {

int Component(std::int32_t colour, int shift) { return (colour >> shift) & 0xFF; }

// Rounds by printing with seven significant digits and reading the text back: 16777216 becomes
// 16777220.
float SevenDigits(float value)
{
    char text[32];
    const auto written
        = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 7);
    float back = value;
    std::from_chars(text, written.ptr, back);
    return back;
}

} // namespace

std::vector<ValueClass> BuildClasses(
    const ClassSetup& setup, const std::function<double()>& uniform)
{
    const double q = setup.multiplier;
    int n = setup.count;
    // With equal widths the interval decides the count and setup.count is ignored.
    if (q == 1) {
        const auto counted = ClassCountFromInterval(setup.min, setup.max, setup.interval);
        if (!counted)
            return {};
        n = *counted;
    }
    n = std::clamp(n, 1, 999);
    float r = static_cast<float>(Component(setup.from, 0));
    float g = static_cast<float>(Component(setup.from, 8));
    float b = static_cast<float>(Component(setup.from, 16));
    // A single class has no colour steps. It keeps the `from` colour, and the division by n - 1 =
    // 0 is avoided.
    const float steps = n > 1 ? static_cast<float>(n - 1) : 1.0F;
    const float dr = n > 1 ? (static_cast<float>(Component(setup.to, 0)) - r) / steps : 0.0F;
    const float dg = n > 1 ? (static_cast<float>(Component(setup.to, 8)) - g) / steps : 0.0F;
    const float db = n > 1 ? (static_cast<float>(Component(setup.to, 16)) - b) / steps : 0.0F;
    // The first width of a geometric series whose n widths add up to the range. For 0 to 70 with q
    // = 2 and n = 3 it is 70 * (1 - 2) / (1 - 8) = 10, so the widths are 10, 20 and 40.
    double w = q != 1 ? (setup.max - setup.min) * (1 - q) / (1 - std::pow(q, n)) : setup.interval;
    double lower = setup.min;
    std::vector<ValueClass> classes;
    for (int c = 1; c <= n; ++c) {
        const double upper = lower + w;
        ValueClass row { static_cast<float>(lower), static_cast<float>(upper), 0 };
        if (setup.random) {
            const auto draw = [&] { return static_cast<int>(std::nearbyint(255 * uniform())); };
            // Red and green are drawn in statements of their own because C++ leaves the evaluation
            // order of function arguments open, and the colours must come out in a fixed order.
            const int red = draw();
            const int green = draw();
            row.colour = ClassRgb(red, green, draw());
        } else {
            row.colour = ClassRgb(static_cast<int>(std::nearbyint(r)),
                static_cast<int>(std::nearbyint(g)), static_cast<int>(std::nearbyint(b)));
        }
        classes.push_back(row);
        if (q != 1)
            w *= q;
        // The next class starts from the same double this one ended on, so both bounds round to
        // the same float and no gap opens between them.
        lower = upper;
        r = std::max(0.0F, r + dr);
        g = std::max(0.0F, g + dg);
        b = std::max(0.0F, b + db);
    }
    // Takes up rounding and an interval that does not divide the range: 0 to 100 by 30 ends with
    // the class 60 to 100. The table is not empty here, since n is at least 1.
    classes.back().upper = static_cast<float>(setup.max);
    return classes;
}

double SharedUniform()
{
    static std::mt19937 generator(20061213U);
    // Taken from the generator's bits directly so the sequence is the same with every library.
    return static_cast<double>(generator() >> 5) / 134217728.0;
}

std::optional<std::int32_t> ClassColour(
    const std::vector<ValueClass>& classes, float value, bool head, float initialHead)
{
    float v = SevenDigits(value);
    // The inactive mark is tested before the head conversion, which would turn it into an ordinary
    // head.
    if (v == 1E-30F)
        return ClassWhite;
    if (head)
        v = initialHead - v;
    for (size_t c = 0; c < classes.size(); ++c) {
        const ValueClass& k = classes[c];
        // With classes 0 to 10 and 10 to 20, the value 10 falls into the second, and 20 is still
        // taken because that class is the last. A NaN fits none.
        if ((k.lower <= v && v < k.upper) || (c + 1 == classes.size() && v == k.upper))
            return k.colour;
    }
    return std::nullopt;
}

std::int32_t StoredClassColour(std::int32_t chosen)
{
    return chosen == 0 ? ClassRgb(1, 0, 0) : chosen;
}

// For a polygon, counts the edges crossed by a ray running from the point towards larger x; an odd
// count means inside. In a square from (0, 0) to (4, 4), the point (1, 2) meets only the edge x =
// 4, while (-1, 2) meets two and is outside.
bool InsidePit(const PitOutline& pit, float x, float y)
{
    switch (pit.shape) {
    case PitShape::Polygon: {
        const size_t n = pit.vertices.size();
        int count = 0;
        for (size_t k = 0; k < n; ++k) {
            const PitPoint a = pit.vertices[k];
            const PitPoint b = pit.vertices[(k + 1) % n];
            // A horizontal edge is parallel to the ray, and its slope of 0 would be a divisor
            // below.
            if (a.y == b.y)
                continue;
            // A vertical edge has no finite slope, so its crossing is simply its own x.
            float xs = a.x;
            if (a.x != b.x) {
                const float m = (a.y - b.y) / (a.x - b.x);
                xs = a.x + (y - a.y) / m;
            }
            if (std::min(a.y, b.y) < y && y < std::max(a.y, b.y) && xs > x)
                ++count;
        }
        return count % 2 == 1;
    }
    case PitShape::Square:
        // The comparisons are strict, so a point on the border of the square is outside, as it is
        // for the circle.
        return pit.xc - pit.half < x && x < pit.xc + pit.half && pit.yc - pit.half < y
            && y < pit.yc + pit.half;
    case PitShape::Circle:
        return std::sqrt((y - pit.yc) * (y - pit.yc) + (x - pit.xc) * (x - pit.xc)) < pit.half;
    case PitShape::Other:
        break;
    }
    return false;
}

std::vector<int> PitBlocks(
    const PitOutline& pit, int nx, int ny, float dx, float dy, float x0, float y0)
{
    std::vector<int> blocks;
    if (pit.shape == PitShape::Polygon && pit.vertices.size() < 2)
        return blocks;
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) {
            // Block centres lie half a block in: with x0 = 100 and dx = 50, block 3 has x = 225.
            const float x = x0 + (static_cast<float>(i) - 0.5F) * dx;
            const float y = y0 + (static_cast<float>(j) - 0.5F) * dy;
            if (InsidePit(pit, x, y))
                blocks.push_back((j - 1) * nx + i - 1);
        }
    return blocks;
}

namespace {

std::string BoxText(const std::string& text) { return text.empty() ? "0" : text; }

// The free print form of a whole number: a leading blank when not negative, one trailing blank.
std::string PrintedLong(std::int32_t value)
{
    return (value < 0 ? "" : " ") + std::to_string(value) + " ";
}

} // namespace

std::string ClassFileText(const ClassSettings& settings)
{
    std::string out = BoxText(settings.count) + "\n";
    for (const ClassRowText& row : settings.rows)
        out += BoxText(row.lower) + " " + BoxText(row.upper) + " " + PrintedLong(row.colour) + "\n";
    out += BoxText(settings.min) + " " + BoxText(settings.max) + " " + BoxText(settings.interval)
        + "\n";
    out += BoxText(settings.multiplier) + "\n";
    out += PrintedLong(settings.allTimes ? 1 : 0) + "\n";
    out += PrintedLong(settings.from) + PrintedLong(settings.to) + "\n";
    out += PrintedLong(settings.random ? 1 : 0) + "\n";
    out += PrintedLong(settings.selectPit ? 1 : 0) + PrintedLong(settings.pitColour) + "\n";
    return out;
}

ClassSettings ReadClassFile(
    std::string text, const std::string& fileName, const ClassSettings& current)
{
    text::FreeFormatReader in(std::move(text), fileName);
    // Everything is read into a copy, so an exception leaves the caller's settings untouched.
    ClassSettings read = current;
    // Asked for before the count is read, so that the error names the line the count stands on.
    const int countLine = in.LineOfNextItem();
    const std::int32_t count = in.ReadLong();
    if (count < 1 || count > 999)
        throw text::FileError(
            text::FileError::Kind::OutOfRange, fileName, countLine, std::to_string(count));
    read.count = std::to_string(count);
    read.rows.clear();
    const auto single = [&in] { return text::GeneralNumberText(in.ReadSingle()); };
    for (std::int32_t c = 0; c < count; ++c) {
        ClassRowText row;
        row.lower = single();
        row.upper = single();
        row.colour = in.ReadLong();
        read.rows.push_back(row);
    }
    read.min = single();
    read.max = single();
    read.interval = single();
    read.multiplier = single();
    read.allTimes = in.ReadLong() != 0;
    read.from = in.ReadLong();
    read.to = in.ReadLong();
    read.random = in.ReadLong() != 0;
    // A file without the pit line is complete at this point, and the copied pit settings stand.
    if (in.AtEnd())
        return read;
    read.selectPit = in.ReadLong() != 0;
    read.pitColour = in.ReadLong();
    return read;
}

} // namespace quelmora::amodel
