/*
 * Computes the regional flow line, the head along it and its arrow, and handles the settings and
 * output files of the protection-zone frame. PrepareRegionalFlow builds the line that
 * RegionalHeadAt interpolates on. The two variant functions work as a pair on the same selection,
 * one on entering the regional flow and one on leaving it. SanZonaText writes nine values in the
 * order in which ReadSanZona takes them back.
 */
#include "app/arealmodel/regionalflow.h"

#include "app/arealmodel/planeedit.h"
#include "app/dialogs/clamps.h"
#include "core/platform/files.h"
#include "core/testdata/session.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"
#include "core/text/roundedinteger.h"

#include <cmath>
#include <fstream>

namespace quelmora::amodel {

namespace {

constexpr double Pi = 3.14159265358979;

double Value(const std::string& text) { return text::LeadingNumber(text); }

} // namespace

FlowLine PrepareRegionalFlow(double initialHead, double gradient, double angle, double length,
    double width, double viewX1, double viewY1)
{
    const double a = angle * Pi / 180.0;
    const double cx = viewX1 + length / 2.0, cy = viewY1 + width / 2.0;
    // Half the line, so it reaches two model lengths to each side of the centre. With H0 = 10,
    // gradient 0.001 and length 1000 the upstream end holds 14, the downstream end 10 and the
    // centre 12.
    const double h = 2.0 * length;
    const double ux = std::cos(a), uy = std::sin(a);
    const double up = initialHead + 4.0 * gradient * length;
    FlowLine f;
    // Above 180 degrees the ends change places together with their heads, so the head still falls
    // along the angle. For angles from 0 to 360 this keeps end 1 from being the one with the
    // larger y, which the vertical case of RegionalHeadAt relies on.
    if (angle <= 180.0) {
        f = { cx - h * ux, cy - h * uy, cx + h * ux, cy + h * uy, up, initialHead };
    } else {
        f = { cx + h * ux, cy + h * uy, cx - h * ux, cy - h * uy, initialHead, up };
    }
    return f;
}

double RegionalHeadAt(const FlowLine& f, double x, double y)
{
    double d = 0.0;
    if (f.X2 == f.X1) {
        d = y - f.Y1;
    } else if (f.Y2 == f.Y1) {
        d = x - f.X1;
    } else {
        const double k = (f.Y2 - f.Y1) / (f.X2 - f.X1);
        const double b = f.Y1 - k * f.X1;
        // p is the distance of the point from the line and r2 its squared distance from end 1, so
        // Pythagoras gives the distance along the line. For a line from (0, 0) to (30, 40) with
        // heads 10 and 5, the point (6, 8) has p = 0 and d = 10, hence a head of 10 - 5 * 10 / 50
        // = 9. The root carries no sign, so the point must project beyond end 1.
        const double p = (k * x - y + b) / std::sqrt(k * k + 1.0);
        const double r2 = (x - f.X1) * (x - f.X1) + (y - f.Y1) * (y - f.Y1);
        d = std::sqrt(std::max(r2 - p * p, 0.0));
    }
    const double length = std::hypot(f.X2 - f.X1, f.Y2 - f.Y1);
    // Coinciding ends would divide by zero below.
    if (length == 0.0)
        return f.Head1;
    return f.Head1 + (f.Head2 - f.Head1) * d / length;
}

std::string ClampAngleText(const std::string& text)
{
    const double v = Value(text);
    if (v < 0.0)
        return "0";
    if (v > 360.0)
        return "360";
    return text;
}

std::string LimitText10000(const std::string& text)
{
    return Value(text) > 10000.0 ? std::string("10000") : text;
}

FlowArrow FlowArrowPoints(
    double x1, double x2, double y1, double y2, double tx, double ty, double angle)
{
    const auto f = [](double v) { return static_cast<float>(v); };
    FlowArrow a;
    const double px = x1 + (x2 - x1) * tx / 100.0, py = y1 + (y2 - y1) * ty / 100.0;
    // The shorter side of the window sets the arrow's size, whatever its direction. With m = 300
    // the tip is 30 from the anchor and each barb end 20, turned 20 degrees to either side, which
    // puts it about 18.8 along the shaft and 6.8 off it.
    const double m = std::min(f(x2 - x1), f(y2 - y1));
    const double r = angle * Pi / 180.0, barb = 20.0 * Pi / 180.0;
    a.Px = f(px);
    a.Py = f(py);
    a.Tx = f(px + m / 10.0 * std::cos(r));
    a.Ty = f(py + m / 10.0 * std::sin(r));
    a.B1x = f(px + m / 15.0 * std::cos(r + barb));
    a.B1y = f(py + m / 15.0 * std::sin(r + barb));
    a.B2x = f(px + m / 15.0 * std::cos(r - barb));
    a.B2y = f(py + m / 15.0 * std::sin(r - barb));
    return a;
}

namespace {

bool OneOf(const std::string& key, std::initializer_list<const char*> keys)
{
    for (const char* k : keys)
        if (key == k)
            return true;
    return false;
}

} // namespace

// A key that matches no branch keeps its variant. For "Leaky" the variants 0 and 5 become -1 and
// -2, two different marks, so that the reset can tell them apart; its other variants stay.
void SetRegionalFlowVariant(AnalysisSelection& a)
{
    const std::string& key = a.SchemeKey;
    int16_t& v = a.SchemeVariant;
    if (key == "Theis")
        v = v == 5 ? 5 : -1;
    else if (OneOf(key, { "Theis-II", "Theis-I", "Theis-I-I", "Theis-I-II" }))
        v = -1;
    else if (key == "Theis-II-II")
        v = 1;
    else if (key == "Leaky")
        v = v == 0 ? -1 : v == 5 ? -2 : v;
    else if (OneOf(key,
                 { "Leaky-II", "Leaky-I", "Leaky-I-I", "Leaky-II-II", "Leaky-I-II", "LeakyUnconst",
                     "River" }))
        v = -1;
}

// Works from the marks alone, as the earlier variant is not stored. A "Theis" variant of 2 was set
// to -1 and comes back as 0, while 5 passes through both functions unchanged.
void ResetRegionalFlowVariant(AnalysisSelection& a)
{
    const std::string& key = a.SchemeKey;
    int16_t& v = a.SchemeVariant;
    if (key == "Theis")
        v = v == -1 ? 0 : v;
    else if (OneOf(key, { "Theis-II", "Theis-I", "Theis-I-I", "Theis-I-II", "Theis-II-II" }))
        v = 0;
    else if (key == "Leaky")
        v = v == -1 ? 0 : v == -2 ? 5 : v;
    else if (OneOf(key,
                 { "Leaky-II", "Leaky-I", "Leaky-I-I", "Leaky-II-II", "Leaky-I-II", "LeakyUnconst",
                     "River" }))
        v = 0;
}

void AccuracyPreset(SanZona& z, int index)
{
    static const char* const step[] = { "2", "1", "0.5" };
    static const char* const angle[] = { "10", "5", "2" };
    z.Accuracy = index;
    // An index such as 3 or -1 is stored but has no table entry, so both texts stay as they were.
    if (index >= 0 && index <= 2) {
        z.StepPerc = step[index];
        z.AngleSearch = angle[index];
    }
}

std::string SanZonaText(const SanZona& z)
{
    std::string out;
    out += z.Gradient + " " + z.Angle + "\r\n";
    out += z.Porosity + " " + z.Porosity2 + "\r\n";
    out += z.TimeCaptZone + " " + z.ZoneII + "\r\n";
    // A number that is not negative gets a blank in the place of the sign: " 1 " against "-1 ".
    out += (z.Accuracy < 0 ? "" : " ") + std::to_string(z.Accuracy) + " \r\n";
    out += z.StepPerc + " " + z.AngleSearch + "\r\n";
    return out;
}

SanZona ReadSanZona(const std::optional<std::string>& text, SanZona z)
{
    if (!text) {
        z.ZoneII = "400";
        AccuracyPreset(z, 1);
        return z;
    }
    text::FreeFormatReader r(*text, files::SanZona);
    float v[9];
    int lines[9];
    for (int k = 0; k < 9; ++k) {
        // Noted before each read, since the accuracy is checked only after all nine values are in
        // and its error has to name its own line.
        lines[k] = r.LineOfNextItem();
        v[k] = r.ReadSingle();
    }
    const auto accuracy = text::RoundedInteger<int>(v[6]);
    if (!accuracy)
        throw text::FileError(
            text::FileError::Kind::OutOfRange, files::SanZona, lines[6], text::NumberText(v[6]));
    z.Gradient = ClampTextNonNegative(ShownNumber(v[0]));
    z.Angle = ShownNumber(v[1]);
    z.Porosity = ShownNumber(v[2]);
    z.Porosity2 = ShownNumber(v[3]);
    z.TimeCaptZone = ShownNumber(v[4]);
    z.ZoneII = text::GeneralNumberText(v[5]);
    // Must come before the next two lines: the preset writes the step and the search angle, and
    // the file's own values then replace them.
    AccuracyPreset(z, *accuracy);
    z.StepPerc = ShownNumber(v[7]);
    z.AngleSearch = ShownNumber(v[8]);
    return z;
}

void JoinZoneFiles(const std::string& folder, int pumpCount, float firstRate, int boundaryCode)
{
    // Extending keeps what the joined file already holds, and the parts are not removed here, so a
    // second call with the same parts adds them again.
    const bool append = firstRate > 0.0f && pumpCount == 1 && boundaryCode == 0;
    for (const char* name : { files::ZoneIII, files::ZoneII }) {
        const std::string path = platform::ResolveFile(folder, name);
        std::string out;
        if (append && platform::FileExists(path))
            out = text::ReadTextFile(path);
        for (int k = 1; k <= pumpCount; ++k) {
            const std::string part
                = platform::ResolveFile(folder, std::string(name) + "_" + std::to_string(k));
            // A well without a part is passed over. If no well has one and nothing is extended,
            // the joined file is written empty.
            if (!platform::FileExists(part))
                continue;
            std::string t = text::ReadTextFile(part);
            // Cuts the closing CR and LF, two characters, so that the separator added below does
            // not leave an additional empty line.
            if (t.size() >= 2)
                t.resize(t.size() - 2);
            out += t + "\r\n \r\n";
        }
        // Written once, after all parts are gathered, so the old text has been read before it is
        // replaced.
        platform::WriteFileAtomic(path, out);
    }
}

} // namespace quelmora::amodel
