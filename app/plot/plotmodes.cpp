/*
 * Holds the rules behind the plot window's interactive modes as functions without state of their
 * own; overlays, steps and test data come from the caller. ModeOf decides the mode from the
 * visible overlay lines. For a click, PickRuleOf names the comparison, PickedValue can turn the
 * abscissa back into a time or distance, and NearestIndex chooses among the candidates. Switching
 * points writes flags straight into the test data, with SwitchPoint as the gate for SwitchRange
 * and SwitchNext.
 */
#include "plotmodes.h"

#include "core/text/numbertext.h"

#include <algorithm>
#include <cmath>

namespace quelmora::plot {

namespace {

using K = PlotKind;

std::string Dots(std::string s)
{
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
}

std::string Num(float v) { return Dots(text::GeneralNumberText(v)); }

bool Any(K kind, std::initializer_list<K> kinds)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Plot kinds whose X is a time in days, a decimal logarithm of a time, or of a distance.
bool XIsTime(K k) { return Any(k, { K::Q_T, K::LgS0OverS_T, K::H_T }); }
bool XIsLgTime(K k)
{
    return Any(k,
        { K::S_LgT, K::LgS_LgT, K::Sc_LgT, K::LgSc_LgT, K::S0OverS_LgT, K::SOverS0_LgT,
            K::S1MinusS2_LgT, K::S1OverS2_LgT, K::Sc1MinusSc2_LgT, K::SQ_LgT, K::H_LgT, K::Q_LgT });
}
bool XIsLgDistance(K k) { return Any(k, { K::S_LgR, K::LgS_LgR, K::Sc_LgR, K::SQ_LgR }); }
// Y is a drawdown ("s ...", "s* ..."), its logarithm ("lg(s) ..."), or a rate ("Q ...").
bool YIsDrawdown(K k)
{
    return Any(k,
        { K::S_LgT, K::S_TPowerN, K::S_InvSqrtT, K::S_LgTr2, K::S_LgTre2, K::S_LgTrImage,
            K::S_LgTMinusT0, K::S_LgTRecovery, K::S_LgTer2, K::S_LgTere2, K::S_LgTeImage, K::Sc_LgT,
            K::Sc_LgTr2, K::Sc_LgR, K::Sc_LgTRecovery, K::Sc_LgTer2, K::S_LgR, K::S_LgRImage,
            K::S_InvD, K::S_Well });
}
bool YIsLgDrawdown(K k) { return Any(k, { K::LgS_LgT, K::LgS_LgTr2, K::LgS_LgR }); }
bool YIsRate(K k) { return Any(k, { K::Q_T, K::Q_LgT }); }

} // namespace

bool XIsLgTimeOrDistance(PlotKind kind) { return XIsLgTime(kind) || XIsLgDistance(kind); }

bool IsTypeCurveKind(PlotKind kind)
{
    return Any(
        kind, { K::LgS_LgT, K::LgS_LgTr2, K::LgS_LgR, K::LgSc_LgTr2, K::LgSc_LgT, K::LgDS_LgTd2 });
}

PlotMode ModeOf(const Overlays& o, PlotKind kind)
{
    // The match-point cross counts only on a log-log kind; on another kind the tests below decide
    // even when LineSV is set.
    if (IsTypeCurveKind(kind) && o.LineSV)
        return PlotMode::TypeCurve;
    if (o.LineOnly)
        return PlotMode::FreeLine;
    // The limit line and the cross-hair share LineV, so LineH tells them apart: LineV alone is the
    // limit line, both together are value reading.
    if (o.LineV && !o.LineH)
        return PlotMode::LimitLine;
    if (o.LineL)
        return PlotMode::StraightLine;
    if (o.LineV && o.LineH)
        return PlotMode::ValueReading;
    return PlotMode::None;
}

int HelpTopic(const Overlays& o, PlotKind kind)
{
    if (o.LineV && o.LineH)
        return 2480;
    if (o.LineL)
        return 2522;
    if (o.LineOnly)
        return 2526;
    // LineV can only be the limit line here, because the cross-hair has returned above.
    if (o.LineV)
        return 2514;
    if (o.LineSV && o.LineSH)
        return 2524;
    return kind == K::Q_T ? 2470 : 2400;
}

int RemapDistanceArrow(int key)
{
    switch (key) {
    case keys::Right:
        return keys::Down;
    case keys::Left:
        return keys::Up;
    case keys::Down:
        return keys::Left;
    case keys::Up:
        return keys::Right;
    default:
        return key;
    }
}

int StepTime(
    int current, int count, int step, bool distancePlot, const std::function<bool(int)>& shown)
{
    if (count < 1)
        return current;
    if (!distancePlot)
        return std::clamp(current + step, 1, count);
    int j = current;
    // At most `count` steps are tried, so the search ends even when no time is shown; an empty
    // `shown` accepts the first step. With count 5, going +1 from 5 gives 1, and if 1 is rejected,
    // 2.
    for (int n = 0; n < count; ++n) {
        j += step;
        if (j > count)
            j = 1;
        else if (j < 1)
            j = count;
        if (!shown || shown(j))
            return j;
    }
    return current;
}

int WrapListIndex(int index, int count, int step)
{
    if (count < 1)
        return -1;
    // An overshoot lands on the opposite end whatever its size: with count 4, index 3 and step 1
    // give 0, index 0 and step -1 give 3.
    const int next = index + step;
    if (next < 0)
        return count - 1;
    if (next >= count)
        return 0;
    return next;
}

PickRule PickRuleOf(PlotKind kind)
{
    switch (kind) {
    case K::S1OverS2_F1OverF2:
        return PickRule::Ignored;
    case K::S_LgR:
    case K::LgS_LgR:
    case K::Sc_LgR:
    case K::SQ_LgR:
    case K::S_InvD:
        return PickRule::NearestWellDistance;
    // The equivalent distance, the wells' rank and the image distances: the plotted abscissa of
    // each shown well is the only distance the click can be compared with.
    case K::SQ_LgRe:
    case K::S_Well:
    case K::S_LgRImage:
        return PickRule::NearestPlottedWell;
    // PickedValue hands the abscissa back unchanged for these three kinds, as a comparison with
    // plotted abscissas needs.
    case K::SQ_LgTRate:
    case K::SQ_LgTRater2:
    case K::SQ_LgTRatere2:
        return PickRule::NearestPlottedTime;
    default:
        return PickRule::NearestTime;
    }
}

double PickedValue(PlotKind kind, float x, const PickGeometry& g)
{
    const double X = x;
    // The antilogarithm for the lg axes, in double precision. On "s - lg(t / r ^ 2)", x = -1 and R
    // = 10 give 0.1 * 100 = 10 days.
    const double p = std::pow(10.0, X);
    const double r2 = double(g.R) * g.R;
    const double dz2 = double(g.Dz) * g.Dz;
    switch (kind) {
    case K::S_LgTr2:
    case K::LgS_LgTr2:
    case K::Sc_LgTr2:
    case K::LgSc_LgTr2:
        return p * r2;
    case K::S_TPowerN:
        return std::pow(X, double(g.N));
    case K::S_LgTRecovery:
        // Solves p = (Tp + t) / t for t: Tp = 10 and p = 3 give 5.
        if (g.Treatment == 1)
            return g.Tp / (p - 1.0);
        // Solves p = t * Tp / (t + Tp) for t: Tp = 10 and p = 5 give 10. The result is a positive
        // time only while p is below Tp.
        if (g.Treatment == 2)
            return p * g.Tp / (g.Tp - p);
        return X;
    case K::S_LgTer2:
        return p * r2 * g.Tp / (g.Tp - p * r2);
    case K::Q_T:
    case K::SQ_LgTRate:
    case K::SQ_LgTRater2:
    case K::SQ_LgTRatere2:
    case K::LgS0OverS_T:
        return X;
    case K::SQ_LgTre2:
        return p * double(g.REquiv) * g.REquiv;
    case K::S_InvSqrtT:
        return 1.0 / (X * X);
    case K::S_InvD:
        // Solves X = 1 / sqrt(r^2 + dz^2) for the horizontal distance r: X = 0.2 and Dz = 3 give
        // sqrt(25 - 9) = 4.
        return std::sqrt(1.0 / (X * X) - dz2);
    case K::DS_DOverSqrtT:
        return (r2 + dz2) / (X * X);
    case K::LgDS_LgTd2:
        return p * (r2 + dz2);
    case K::S_LgTMinusT0:
        return p + g.Tp;
    default:
        return p;
    }
}

int NearestIndex(std::span<const std::pair<int, double>> candidates, double target)
{
    int best = 0;
    double bestDistance = 1e30;
    for (const auto& [index, value] : candidates) {
        const double d = std::fabs(value - target);
        // A NaN distance never compares as nearer, so such a candidate leaves the earlier choice,
        // or 0, in place.
        if (d < bestDistance) {
            bestDistance = d;
            best = index;
        }
    }
    return best;
}

FreeLineTexts ParamForLine(float x1, float y1, float x2, float y2, PlotKind kind, float totalRate)
{
    FreeLineTexts out;
    float c = 0.0f;
    // A vertical line has no slope, so only Ax is filled; two coincident ends also come here. In
    // this branch and the next c stays 0, which leaves T empty below.
    if (x2 == x1) {
        out.Ax = Num(x2);
    } else if (y2 == y1) {
        out.C = "0";
        out.Ay = Num(y2);
    } else {
        c = (y2 - y1) / (x2 - x1);
        // Ends (1, 3) and (3, 7) give c = 2, Ay = 7 - 3 * 2 = 1 and Ax = -1 / 2 = -0.5.
        const float ay = y2 - x2 * c;
        const float ax = -ay / c;
        out.C = Num(c);
        out.Ay = Num(ay);
        out.Ax = Num(ax);
    }
    out.ShowsT = Any(kind, { K::S_LgTr2, K::S_LgT, K::S_LgR });
    if (out.ShowsT && c != 0.0f && std::fabs(c) > 1e-30f && !out.C.empty()) {
        float t = 0.183f * totalRate / c;
        // A total rate of 1000 and a slope of 2 give T = 91.5. Against lg(r) the slope has the
        // opposite sign and twice the size, hence the factor -2: a slope of -2 gives 183.
        if (kind == K::S_LgR)
            t *= -2.0f;
        out.T = Num(t);
    }
    return out;
}

std::array<std::string, 4> PointerReadouts(
    PlotKind kind, float x, float y, float power, bool english)
{
    std::array<std::string, 4> p;
    p[0] = "x = " + Num(x);
    p[1] = "y = " + Num(y);
    const std::string day = english ? " day" : " сут";
    const std::string metre = english ? " m" : " м";
    if (XIsTime(kind))
        p[2] = "t = " + Num(x) + day;
    else if (XIsLgTime(kind)) {
        // 10^37 still fits single precision, whose largest value is about 3.4e38; from 37 on the
        // panel stays empty. The same limit guards r and s below.
        if (x < 37)
            p[2] = "t = " + Num(static_cast<float>(std::pow(10.0, double(x)))) + day;
    } else if (kind == K::S_TPowerN)
        p[2] = "t = " + Num(static_cast<float>(std::pow(double(x), double(power)))) + day;
    else if (XIsLgDistance(kind)) {
        if (x < 37)
            p[2] = "r = " + Num(static_cast<float>(std::pow(10.0, double(x)))) + metre;
    }
    if (YIsDrawdown(kind))
        p[3] = "s = " + Num(y) + metre;
    else if (YIsLgDrawdown(kind)) {
        if (y < 37)
            p[3] = "s = " + Num(static_cast<float>(std::pow(10.0, double(y)))) + metre;
    } else if (YIsRate(kind))
        p[3] = "Q = " + Num(y) + (english ? " m3/day" : " м3/сут");
    return p;
}

std::string ShowTimeInUnits(const std::string& panel4, int shift, bool english)
{
    // The "t = " prefix marks a time; an "r = " readout or an empty panel passes through
    // unchanged.
    if (panel4.rfind("t = ", 0) != 0 || shift < 1 || shift > 3)
        return panel4;
    // The days are read back from the printed text, so the result is no finer than the digits
    // shown. For 0.5 day the panel gives 12 h, 720 m or 43200 s.
    const double days = text::LeadingNumber(panel4.substr(4));
    double factor = 24.0;
    std::string unit = english ? " h" : " ч";
    if (shift == CtrlKey) {
        factor = 1440.0;
        unit = english ? " m" : " мин";
    } else if (shift == ShiftKey + CtrlKey) {
        factor = 86400.0;
        unit = english ? " s" : " с";
    }
    return "t = " + Num(static_cast<float>(days * factor)) + unit;
}

bool ZoomBoxAccepted(double width, double height, double areaWidth, double areaHeight)
{
    // The area's height may be negative, so its size is taken; the box itself must have positive
    // sides. An area 500 wide needs a box at least 10 wide.
    return width > 0 && height > 0 && width >= areaWidth / 50.0
        && height >= std::fabs(areaHeight) / 50.0;
}

bool SwitchPoint(TestData& t, int well, int time, bool on)
{
    // The indices are checked before they reach the arrays, so callers may pass times outside the
    // test.
    if (well < 1 || well > t.ObsCount || time < 1 || time > t.TimeCount)
        return false;
    if (t.Drawdowns(well, time) == MissingValue)
        return false;
    const uint8_t flag = on ? 1 : 0;
    // A flag that already has the wanted value counts as no change, which keeps it out of
    // SwitchRange's list.
    if (t.PointFlags(well, time) == flag)
        return false;
    t.PointFlags(well, time) = flag;
    return true;
}

std::vector<int> SwitchRange(TestData& t, int well, int from, int to, bool on)
{
    std::vector<int> changed;
    // The range runs either way with both ends included: from 5 to 3 visits 5, 4, 3 and lists the
    // changes in that order.
    const int step = to >= from ? 1 : -1;
    for (int j = from;; j += step) {
        if (SwitchPoint(t, well, j, on))
            changed.push_back(j);
        if (j == to)
            break;
    }
    return changed;
}

int SwitchNext(TestData& t, int well, int from, bool on)
{
    // The well is checked here as well, because the loop reads its drawdowns and flags before
    // SwitchPoint is called.
    if (well < 1 || well > t.ObsCount)
        return 0;
    for (int j = std::max(from, 1); j <= t.TimeCount; ++j)
        if (t.Drawdowns(well, j) != MissingValue && (t.PointFlags(well, j) != 0) != on)
            return SwitchPoint(t, well, j, on) ? j : 0;
    return 0;
}

std::optional<float> CellNumber(const std::string& text)
{
    std::string s;
    // Blanks are dropped everywhere, not only at the ends, so "1 234" reads as 1234.
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            s += c;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    if (i < s.size() && s[i] == '.')
        ++i;
    // After an optional sign and point a digit must follow: "-.5" passes, while "-", "." and an
    // empty cell give nothing.
    if (i >= s.size() || s[i] < '0' || s[i] > '9')
        return std::nullopt;
    const double v = text::TypedNumber(s);
    if (!std::isfinite(v))
        return std::nullopt;
    return static_cast<float>(v);
}

float LimitLineStep(int key, float x, float& step, float xmin, float xmax)
{
    switch (key) {
    case keys::Left:
        return std::max(x - step, xmin);
    case keys::Right:
        return std::min(x + step, xmax);
    case keys::Digit1:
        // The digit keys change only the caller's step; the line itself stays at x.
        step /= 2.0f;
        break;
    case keys::Digit2:
        step *= 2.0f;
        break;
    case keys::Digit3:
        step = (xmax - xmin) / 200.0f;
        break;
    default:
        break;
    }
    return x;
}

} // namespace quelmora::plot
