/*
 * Lays out a group of pumping wells around a centre and merges them into a model's well list, and
 * also checks the generator's box texts and converts its settings to and from file text. The box
 * checks return corrected texts, which have to become numbers before MakeWellSystem can use them.
 * Its coordinate list then goes to GeneratedWells, which reads the folder's wells, takes the first
 * as template and returns a new model without writing it. No state is kept between calls.
 */
#include "wellsystem.h"

#include "app/dialogs/clamps.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <cmath>

namespace quelmora::amodel {

namespace {

constexpr double Pi = 3.14159265358979;

double Val(const std::string& s) { return text::TypedNumber(s); }

// Narrows to single precision first, the same width as the coordinates and lengths that
// MakeWellSystem takes.
std::string General(double v) { return CommaToDot(text::GeneralNumberText(static_cast<float>(v))); }

} // namespace

std::optional<SysWellSettings> ReadSysWellFile(const std::string& content)
{
    try {
        // Items are read strictly in the order SysWellFileText writes them, so a change to one
        // needs the same change in the other.
        text::FreeFormatReader r(content, files::SysWell);
        SysWellSettings s;
        const double layout = r.ReadDouble();
        s.Xc = General(r.ReadSingle());
        s.Yc = General(r.ReadSingle());
        s.Nw = General(r.ReadSingle());
        s.Nrow = General(r.ReadSingle());
        s.Angle = General(r.ReadSingle());
        s.Length = General(r.ReadSingle());
        s.Width = General(r.ReadSingle());
        const double mode = r.ReadDouble();
        // An index outside the buttons leaves the design choice.
        if (layout >= 0 && layout <= 3)
            s.Layout = static_cast<int>(layout);
        // Layout accepts a fraction within its range and truncates it (2.5 becomes 2), but the
        // mode must be exactly 0 or 1; otherwise the default 1, clear and create, stays.
        if (mode == 0 || mode == 1)
            s.Mode = static_cast<int>(mode);
        return s;
    } catch (const text::FileError&) {
        // A failure at any item drops the whole record, so the caller never gets a half-filled
        // one.
        return std::nullopt;
    }
}

std::string SysWellFileText(const SysWellSettings& s)
{
    return " " + std::to_string(s.Layout) + " \r\n" + s.Xc + " " + s.Yc + "\r\n" + s.Nw + " "
        + s.Nrow + " " + s.Angle + "\r\n" + s.Length + " " + s.Width + "\r\n "
        + std::to_string(s.Mode) + " \r\n";
}

std::string SysCountOnLeave(const std::string& t, int least)
{
    // The limits are tested on the double, so the cast to int below sees nothing above 999. A
    // magnitude of 12.7 gives 12.
    const double v = std::trunc(std::fabs(Val(ClampTextPositive(t))));
    if (v < least)
        return std::to_string(least);
    if (v > MaxSysCount)
        return std::to_string(MaxSysCount);
    return std::to_string(static_cast<int>(v));
}

std::string SysAngleOnLeave(const std::string& t)
{
    const double v = Val(ClampTextSignedLive(t));
    if (v < -MaxSysAngle)
        return std::to_string(-MaxSysAngle);
    if (v > MaxSysAngle)
        return std::to_string(MaxSysAngle);
    // Inside the limits the angle keeps its fraction, unlike the counts.
    return General(v);
}

std::string SysLengthOnLeave(const std::string& t) { return General(Val(ClampTextNonNegative(t))); }

std::string SysCentreOnLeave(const std::string& t, double from, double extent)
{
    // With from 100 and extent 50, a value of 170 becomes 150 and 20 becomes 100.
    const double v = Val(ClampTextNonNegative(t));
    if (v < from)
        return General(from);
    if (v > from + extent)
        return General(from + extent);
    return General(v);
}

std::vector<std::pair<float, float>> MakeWellSystem(
    SysLayout layout, float xc, float yc, int n, int rows, float angle, float length, float width)
{
    std::vector<std::pair<float, float>> out;
    // One well has no spacing: the step below divides by n - 1. GeneratedWells turns the empty
    // list into no result.
    if (n < 2)
        return out;
    const double a = angle * Pi / 180.0;
    const double s = static_cast<double>(length) / (n - 1);
    // Signed offset of well k along the row, symmetric about the centre. For n = 3 and length 100
    // the step is 50 and the offsets are 50, 0, -50, so numbering starts at the end the angle
    // points to.
    auto r = [&](int k) { return ((n - 1) / 2.0 - k + 1) * s; };
    auto add = [&out](double x, double y) {
        out.emplace_back(static_cast<float>(x), static_cast<float>(y));
    };
    switch (layout) {
    case SysLayout::Line:
        for (int k = 1; k <= n; ++k)
            add(xc + r(k) * std::sin(a), yc + r(k) * std::cos(a));
        break;
    case SysLayout::Rectangle:
    case SysLayout::Parallelogram: {
        rows = std::max(rows, 1);
        // A single row gets offset 0 and lies on the centre, which also avoids dividing by zero.
        const double d = rows > 1 ? static_cast<double>(width) / (rows - 1) : 0.0;
        for (int j = 1; j <= rows; ++j) {
            const double q = ((rows - 1) / 2.0 - j + 1) * d;
            for (int k = 1; k <= n; ++k) {
                // The rectangle shifts its rows at right angles to the row direction, so it turns
                // as a whole. The parallelogram shifts them along X alone, so the angle slants the
                // rows while their centres stay on one horizontal line.
                if (layout == SysLayout::Rectangle)
                    add(xc - q * std::cos(a) + r(k) * std::sin(a),
                        yc + r(k) * std::cos(a) + q * std::sin(a));
                else
                    add(xc - q + r(k) * std::sin(a), yc + r(k) * std::cos(a));
            }
        }
        break;
    }
    case SysLayout::Circle:
        for (int k = 1; k <= n; ++k) {
            // The step is 360 / n, not n - 1, because the last well would otherwise land on the
            // first. Four wells at angle 0 stand at 0, 90, 180 and 270 degrees, starting at +Y and
            // turning towards +X.
            const double phi = ((k - 1) * 360.0 / n + angle) * Pi / 180.0;
            add(xc + length / 2.0 * std::sin(phi), yc + length / 2.0 * std::cos(phi));
        }
        break;
    }
    return out;
}

std::optional<ArealModel> GeneratedWells(
    const std::string& folder, const std::vector<std::pair<float, float>>& coords, bool append)
{
    ArealModel existing;
    ReadWellFiles(existing, folder);
    const long long m = append ? existing.WellCount : 0;
    // The sum is taken in 64 bits, and passing this limit is what lets the total fit the 16-bit
    // WellCount at the end.
    if (m + static_cast<long long>(coords.size()) > MaxModelWells || coords.empty())
        return std::nullopt;
    ArealModel w;
    if (append) {
        w = existing;
    } else {
        // The first well as template; then it goes.
        w = existing;
        w.WellCount = 1;
    }
    const int template1 = 1;
    const int base = static_cast<int>(m);
    const int total = base + static_cast<int>(coords.size());
    // Resizing keeps the wells already there, so appended ones fill the slots after them; all the
    // per-well arrays must get the same length.
    for (Array1D<float>* a :
        { &w.XWell, &w.YWell, &w.ZWell, &w.LWell, &w.RwWell, &w.RateWell, &w.ZWell2, &w.LWell2 })
        a->RedimPreserve(std::max(total, 1));
    w.NameWell.RedimPreserve(std::max(total, 1));
    w.TransparentWell.RedimPreserve(std::max(total, 1));
    w.ColWell.RedimPreserve(std::max(total, 1));
    w.VarRateWell.RedimPreserve(std::max(total, 1));
    // The template comes from the untouched copy, since in replace mode the loop overwrites well 1
    // of the result.
    const float z = existing.ZWell(template1), l = existing.LWell(template1);
    const uint8_t transparent = existing.TransparentWell(template1);
    const int32_t colour = existing.ColWell(template1);
    const float rw = existing.RwWell(template1), q = existing.RateWell(template1);
    const float z2 = existing.ZWell2(template1), l2 = existing.LWell2(template1);
    for (size_t k = 0; k < coords.size(); ++k) {
        // Wells are numbered from 1: after five existing wells the first new one is number 6,
        // named "ws6"; when replacing, base is 0 and numbering starts at "ws1".
        const int i = base + static_cast<int>(k) + 1;
        w.NameWell(i) = "ws" + std::to_string(i);
        w.XWell(i) = coords[k].first;
        w.YWell(i) = coords[k].second;
        w.ZWell(i) = z;
        w.LWell(i) = l;
        w.TransparentWell(i) = transparent;
        w.ColWell(i) = colour;
        w.RwWell(i) = rw;
        w.RateWell(i) = q;
        w.VarRateWell(i) = 0;
        w.ZWell2(i) = z2;
        w.LWell2(i) = l2;
    }
    w.WellCount = static_cast<int16_t>(total);
    return w;
}

} // namespace quelmora::amodel
