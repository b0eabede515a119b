/*
 * Turns a model into contour-map input: it picks sample points, computes a value at each, has an
 * external kriging program spread them over a regular grid, and reads that grid back. The stages
 * meet only in files of the application folder and in the grid counts and window handed to both
 * KrigingParamText and ReadKrigingGrid. The grid file carries no coordinates that are read, so
 * both ends must get the same counts and window or values land on the wrong nodes. The point file
 * must be on disk before RunKriging, which writes only the parameter, batch and PIF files. The
 * rest converts between box texts and numbers and holds counts within their limits.
 */
#include "contourmap.h"

#include "app/dialogs/clamps.h"
#include "core/platform/files.h"
#include "core/platform/process.h"
#include "core/solutions/curveevaluator.h"
#include "core/solutions/externaldorv.h"
#include "core/testdata/session.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quelmora::amodel {

namespace {

constexpr const char* Crlf = "\r\n";

// The general form with one blank before a number that is not negative.
template <typename T> std::string SignedBlank(T value)
{
    // Parentheses matter here: with braces the string would hold the two characters listed instead
    // of a run of blanks. So 20 gives " 20" and -20 gives "-20".
    std::string out(value < 0 ? 0 : 1, ' ');
    out += text::GeneralNumberText(value);
    return out;
}

// A whole number with one blank before it when not negative and one after it.
std::string IntegerItem(long long value)
{
    std::string out(value < 0 ? 0 : 1, ' ');
    out += std::to_string(value);
    out += ' ';
    return out;
}

// The whole part of a magnitude that fits a count; huge values are held at the limit.
long long WholePart(double v)
{
    // Positive infinity becomes the largest int so that the callers' upper limits catch it; NaN
    // and negative infinity become 0 and end at the lower limits.
    if (!std::isfinite(v))
        return v > 0 ? std::numeric_limits<int>::max() : 0;
    // The clamp comes before the cast, since casting a double too large for the integer type is
    // undefined. The sign is kept, so a caller that wants a magnitude must take it first.
    v = std::trunc(v);
    return static_cast<long long>(std::clamp(v, -2e9, 2e9));
}

} // namespace

MapCounts DefaultMapCounts(double length, double width)
{
    MapCounts c;
    c.Length = text::GeneralNumberText(length);
    c.Width = text::GeneralNumberText(width);
    int nx = 21, ny = 21, nxG = 51, nyG = 51;
    // Scales the intervals, not the points, to keep the spacing about equal on both axes. For 300
    // by 200 the ratio is 1.5: 20 * 1.5 + 1 = 31 wells and 50 * 1.5 + 1 = 76 grid lines along x,
    // and both well intervals come out as 10. At a ratio of 3 the wells get 61, but the grid's 151
    // is cut to 150.
    const auto scaled = [](int count, double ratio) {
        const double v = std::trunc((count - 1) * ratio) + 1;
        return v > MaxMapCount || !std::isfinite(v) ? MaxMapCount : static_cast<int>(v);
    };
    // Both sides must be positive before either ratio is formed; zero, negative and NaN sides fall
    // through to the square counts.
    if (length > 0 && width > 0) {
        if (width < length) {
            nx = scaled(ny, length / width);
            nxG = scaled(nyG, length / width);
        } else if (length < width) {
            ny = scaled(nx, width / length);
            nyG = scaled(nxG, width / length);
        }
    }
    c.Nx = std::to_string(nx);
    c.Ny = std::to_string(ny);
    c.NxG = std::to_string(nxG);
    c.NyG = std::to_string(nyG);
    c.Dx = length > 0 ? LatticeIntervalText(length, nx) : std::string();
    c.Dy = width > 0 ? LatticeIntervalText(width, ny) : std::string();
    return c;
}

std::string LatticeIntervalText(double length, int count)
{
    if (count < 2)
        return {};
    // The quotient is formed in double and narrowed only for the text, which keeps the box to the
    // digits of a single.
    return text::GeneralNumberText(static_cast<float>(length / (count - 1)));
}

std::string MapCountWhileTyping(const std::string& typed)
{
    const std::string checked = ClampTextNonNegative(typed);
    const double value = text::TypedNumber(checked);
    const long long n = WholePart(value);
    // The floor while typing is 1, not MinMapCount: otherwise the first key of "15" would turn
    // into "2". MapCountOnLeaving lifts a 1 that is left standing to 2.
    if (n < 1)
        return "1";
    if (n > MaxMapCount)
        return std::to_string(MaxMapCount);
    // Only a fraction is cut: a whole number stays as typed, so that the decimal point of
    // "12.5" survives until the digit after it arrives.
    return value == static_cast<double>(n) ? checked : std::to_string(n);
}

std::string MapCountOnLeaving(const std::string& typed)
{
    return std::to_string(MapCountOf(typed));
}

int MapCountOf(const std::string& typed)
{
    const long long n = WholePart(text::TypedNumber(typed));
    // "1" gives 2, "12.7" gives 12 and "900" gives 150. The result is never below 2, so count - 1
    // can be divided by.
    return static_cast<int>(std::clamp<long long>(n, MinMapCount, MaxMapCount));
}

std::vector<IsolinePoint> IsolinePoints(const PointModel& m, const MapWindow& w, int nx, int ny)
{
    // Counts are raised to 2 here as well, because the lattice steps below divide by nx - 1 and ny
    // - 1 whatever the caller passed.
    nx = std::max(nx, MinMapCount);
    ny = std::max(ny, MinMapCount);
    std::vector<IsolinePoint> points;
    points.reserve(static_cast<size_t>(m.WellCount) + static_cast<size_t>(nx) * ny);
    const auto point = [](float x, float y) {
        IsolinePoint p { text::GeneralNumberText(x), text::GeneralNumberText(y), 0, 0 };
        // The numbers are those the texts read back as, as the boxes hand them on.
        p.X = text::TypedNumber(p.XText);
        p.Y = text::TypedNumber(p.YText);
        return p;
    };
    for (int i = 1; i <= m.WellCount; ++i)
        points.push_back(point(m.WellX(i), m.WellY(i)));
    const float x1 = static_cast<float>(w.X1), x2 = static_cast<float>(w.X2);
    const float y1 = static_cast<float>(w.Y1), y2 = static_cast<float>(w.Y2);
    for (int i = 0; i < nx; ++i) {
        // The float casts and the order multiply, divide, add decide the last bits of x, and the
        // match with the wells below is exact. Over 0 to 100 with nx = 5 the columns are 0, 25,
        // 50, 75 and 100.
        const float x = (x2 - x1) * static_cast<float>(i) / static_cast<float>(nx - 1) + x1;
        for (int j = 0; j < ny; ++j) {
            const float y = (y2 - y1) * static_cast<float>(j) / static_cast<float>(ny - 1) + y1;
            IsolinePoint p = point(x, y);
            // The comparison uses the number read back from the text, narrowed to single, so it
            // judges the coordinate that is written. Both coordinates must match the same well; a
            // point that differs in the last digit stays. Only lattice points are dropped, so two
            // wells at one place both keep their lines.
            const float fx = static_cast<float>(p.X), fy = static_cast<float>(p.Y);
            bool onWell = false;
            for (int l = 1; l <= m.WellCount && !onWell; ++l)
                onWell = m.WellX(l) == fx && m.WellY(l) == fy;
            if (!onWell)
                points.push_back(std::move(p));
        }
    }
    return points;
}

std::vector<IsolinePoint> CombinedIsolinePoints(
    const PointModel& m, const MapWindow& w, int nx, int ny)
{
    nx = std::max(nx, MinMapCount);
    ny = std::max(ny, MinMapCount);
    std::vector<double> xs, ys;
    for (int i = 0; i < nx; ++i)
        xs.push_back(i * w.X2 / (nx - 1));
    for (int j = 0; j < ny; ++j)
        ys.push_back(j * w.Y2 / (ny - 1));
    // A well adds a whole column and a whole row to the lattice, not just its own point. With 3
    // wells, nx = 5 and ny = 4 there are (5 + 3) * (4 + 3) = 56 points, and repeated coordinates
    // are kept.
    for (int l = 1; l <= m.WellCount; ++l) {
        xs.push_back(m.WellX(l));
        ys.push_back(m.WellY(l));
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    std::vector<IsolinePoint> points;
    points.reserve(xs.size() * ys.size());
    for (const double x : xs)
        for (const double y : ys) {
            IsolinePoint p { text::GeneralNumberText(x), text::GeneralNumberText(y), 0, 0 };
            p.X = text::TypedNumber(p.XText);
            p.Y = text::TypedNumber(p.YText);
            points.push_back(std::move(p));
        }
    return points;
}

std::string IsolineValueText(float value)
{
    // Exact equality is meant: the mark is a set value, not a computed one. It is tiny and would
    // pass for a real result near 0, so the file gets a huge number instead.
    if (value == MissingValue)
        return NoValueText;
    return CommaToDot(text::GeneralNumberText(value));
}

std::string IsolineFileText(const std::vector<IsolinePoint>& points,
    const std::vector<float>& values, const std::vector<double>& regionalHeads)
{
    // The GSLIB header: a title, the number of columns, then one name per column. The 3 must agree
    // with the names and with the items written per point.
    std::string out = "GSLIB for QUELMORA\r\n3\r\nX\r\nY\r\ns\r\n";
    out.reserve(out.size() + points.size() * 32);
    for (size_t k = 0; k < points.size(); ++k) {
        out += points[k].XText;
        out += ' ';
        out += points[k].YText;
        out += ' ';
        // A point beyond the end of values counts as having no value, so each point still gets its
        // line.
        const float v = k < values.size() ? values[k] : MissingValue;
        // The mark is tested before the subtraction, or a regional head of 50 less the mark would
        // be written as a plausible 50. With a drawdown of 3.5 the line holds 46.5.
        if (k < regionalHeads.size() && v != MissingValue)
            out += CommaToDot(text::GeneralNumberText(regionalHeads[k] - v));
        else
            out += IsolineValueText(v);
        out += Crlf;
    }
    return out;
}

// The program reads these lines by position, so their number and order are fixed. The columns 1, 2
// and 3 are X, Y and the value of the point file, and the limits of plus and minus 1.0e21 shut out
// points written as NoValueText.
std::string KrigingParamText(int nxG, int nyG, const MapWindow& w)
{
    const std::string title(23, ' ');
    std::string out;
    out += title + "Parameters for OKB2D" + Crlf;
    out += title + std::string(20, '*') + Crlf;
    out += std::string("START OF PARAMETERS:") + Crlf;
    out += std::string(IsolinePointFile) + Crlf;
    out += std::string("1   2   3") + Crlf;
    out += std::string("-1.0e21   1.0e21") + Crlf;
    out += std::string(KrigingGridFile) + Crlf;
    out += std::string("3") + Crlf;
    out += std::string(KrigingDebugFile) + Crlf;
    // Gives node count, first node and spacing. For 51 nodes from 0 to 1000 the line is " 51   0
    // 20". The counts are raised to 2 as in ReadKrigingGrid, so writer and reader agree on the
    // number of nodes.
    const auto axis = [](int n, double lo, double hi) {
        return IntegerItem(n) + " " + SignedBlank(lo) + " " + SignedBlank((hi - lo) / (n - 1))
            + Crlf;
    };
    out += axis(std::max(nxG, MinMapCount), w.X1, w.X2);
    out += axis(std::max(nyG, MinMapCount), w.Y1, w.Y2);
    out += std::string("1   1") + Crlf;
    out += std::string("1   16") + Crlf;
    const double dx = w.X2 - w.X1, dy = w.Y2 - w.Y1;
    // The longer side of the window: 1000 for a window of 1000 by 600.
    out += SignedBlank(static_cast<float>(dy < dx ? dx : dy)) + Crlf;
    out += std::string("1   0.0") + Crlf;
    out += std::string("4   1.0    0.5   0.00   1.00") + Crlf;
    return out;
}

std::string KrigingBatchText() { return std::string("okb2d.exe <okb2d.par") + Crlf; }

std::optional<std::vector<float>> ComputeIsolineValues(const Session& session, const PointModel& m,
    const IsolineJob& job, const IsolineRunOptions& options)
{
    const size_t count = job.Points.size();
    // Points go to the workers in runs: a point costs less than a hand-over.
    constexpr size_t Run = 8;
    // Rounds up so that a last short run is not lost: 20 points give (20 + 7) / 8 = 3 runs, of 8,
    // 8 and 4 points.
    const size_t runs = (count + Run - 1) / Run;
    std::vector<float> values(count, MissingValue);
    schema::CurveOptions curve;
    curve.threads = options.Threads;
    curve.stop = options.Stop;
    // Progress arrives in runs and is passed on in points. The last run may be short, so 3 runs
    // done would read 24 of 20 without the minimum.
    if (options.Progress)
        curve.progress
            = [&](size_t done, size_t) { options.Progress(std::min(count, done * Run), count); };
    const schema::PointValues v = schema::EvaluatePoints(
        session, runs,
        [&](Session& s, size_t run) {
            // Every point starts from the evaluation variables of the caller, so the values do
            // not depend on which worker took which point.
            const Evaluation start = s.Eval;
            const size_t end = std::min(count, (run + 1) * Run);
            for (size_t k = run * Run; k < end; ++k) {
                s.Eval = start;
                const IsolinePoint& p = job.Points[k];
                // The runs cover separate index ranges, so workers fill values without a lock, and
                // the order in which runs finish does not change the result.
                values[k] = CalcPointValue(s, m, p.X, p.Y, job.Time, job.Mode);
            }
            // The evaluator expects one number per run; the real results are already in values,
            // and only the stopped flag of its answer is used.
            return 0.0f;
        },
        curve);
    // A stopped run leaves MissingValue at points not reached, which would look like genuine gaps,
    // so the whole set is dropped. A stop asked for just after the last point also gives nothing.
    if (v.stopped || options.Stop.stop_requested())
        return std::nullopt;
    return values;
}

std::optional<KrigingFault> RunKriging(const KrigingRun& run)
{
    const std::string& folder = run.AppFolder;
    try {
        // These names are joined to the folder without a separator, so AppFolder must end with
        // one; the same holds for ResourceFolder.
        platform::WriteFileAtomic(
            folder + KrigingParamFile, KrigingParamText(run.NxG, run.NyG, run.Window));
        platform::WriteFileAtomic(folder + KrigingBatchFile, KrigingBatchText());
        platform::RemoveFile(folder + KrigingPifFile);
        schema::WritePifFile(folder + KrigingBatchFile, folder + KrigingPifFile);
    } catch (const text::FileError& e) {
        return KrigingFault { e.Message(true), e.Message(false) };
    }
    // The grid of an earlier run must never pass for the new one.
    platform::RemoveFile(folder + KrigingGridFile);
    // The file itself is checked after the removal. If it is still there the run ends here, since
    // a program that then wrote nothing would leave the old grid to be read.
    if (platform::FileExists(folder + KrigingGridFile))
        return KrigingFault { "The old kriging grid " + folder + KrigingGridFile
                + " cannot be removed.",
            "Не удается удалить старую сетку кригинга " + folder + KrigingGridFile + "." };

    platform::ProcessRequest request;
    // The program is started directly, not through the batch file. Its working folder is the
    // application folder, because the parameter file names the point and grid files without a
    // path.
    request.program = run.ResourceFolder + KrigingProgram;
    request.folder = folder;
    request.timeLimit = run.TimeLimit;
    request.stop = run.Stop;
    request.ownProcessGroup = true;
    const platform::ProcessResult r = platform::RunProcess(request);
    using Outcome = platform::ProcessResult::Outcome;
    const std::string program = request.program;
    switch (r.outcome) {
    case Outcome::Exited:
        // Status 0 says only that the program ended well. Whether it wrote a grid shows when
        // ReadKrigingGridFile looks for the file.
        if (r.exitStatus == 0)
            return std::nullopt;
        return KrigingFault { "The kriging program " + program + " ended with status "
                + std::to_string(r.exitStatus) + ". No map is drawn.",
            "Программа кригинга " + program + " завершилась с кодом " + std::to_string(r.exitStatus)
                + ". Карта не построена." };
    case Outcome::Signalled:
        return KrigingFault { "The kriging program " + program + " crashed (signal "
                + std::to_string(r.signal) + "). No map is drawn.",
            "Программа кригинга " + program + " аварийно завершилась (сигнал "
                + std::to_string(r.signal) + "). Карта не построена." };
    case Outcome::TimedOut:
        return KrigingFault { "The kriging program " + program + " did not end within "
                + std::to_string(run.TimeLimit.count() / 1000) + " s. No map is drawn.",
            "Программа кригинга " + program + " не завершилась за "
                + std::to_string(run.TimeLimit.count() / 1000) + " с. Карта не построена." };
    case Outcome::Stopped:
        return KrigingFault { "The kriging run was stopped. No map is drawn.",
            "Расчет кригинга остановлен. Карта не построена." };
    case Outcome::StartFailed:
        // Leaves the switch for the message below, which also gives the function a return for an
        // outcome not listed above.
        break;
    }
    return KrigingFault { "The kriging program " + program + " cannot be started. No map is drawn.",
        "Не удается запустить программу кригинга " + program + ". Карта не построена." };
}

KrigingGrid ReadKrigingGrid(const std::string& textIn, const std::string& fileName, int nxG,
    int nyG, const MapWindow& w, const std::function<bool(double x, double y)>& outside)
{
    // Must stay the same adjustment as in KrigingParamText, and must precede the size check and
    // the divisions by count - 1.
    nxG = std::max(nxG, MinMapCount);
    nyG = std::max(nyG, MinMapCount);
    // Every record takes at least four characters ("0 0" and a line end): a file too short for
    // the grid is refused before the grid is sized.
    if (!text::FileCanHold(
            static_cast<long long>(textIn.size()), static_cast<long long>(nxG) * nyG, 4))
        throw text::FileError::CountBeyondFile(
            fileName, 5, static_cast<long long>(nxG) * nyG, fileName);
    text::FreeFormatReader in(textIn, fileName);
    for (int k = 0; k < 4; ++k)
        in.ReadLine();
    KrigingGrid g;
    g.Nx = nxG;
    g.Ny = nyG;
    g.X.resize(static_cast<size_t>(nxG));
    g.Y.resize(static_cast<size_t>(nyG));
    // Nodes start blank, so the loop below can skip a node simply by not storing anything.
    g.Z.assign(static_cast<size_t>(nxG) * static_cast<size_t>(nyG), BlankNode);
    for (int j = 0; j < nxG; ++j)
        g.X[static_cast<size_t>(j)] = (w.X2 - w.X1) * j / (nxG - 1) + w.X1;
    for (int i = 0; i < nyG; ++i)
        g.Y[static_cast<size_t>(i)] = (w.Y2 - w.Y1) * i / (nyG - 1) + w.Y1;
    for (int i = 0; i < nyG; ++i) {
        const double y = g.Y[static_cast<size_t>(i)];
        for (int j = 0; j < nxG; ++j) {
            const double x = g.X[static_cast<size_t>(j)];
            const float estimate = in.ReadSingle();
            // Read to move on to the next record. Both reads come before the test for a blank
            // node; skipping them for a node outside the aquifer would shift all later estimates.
            in.ReadSingle(); // the variance
            double& z
                = g.Z[static_cast<size_t>(i) * static_cast<size_t>(nxG) + static_cast<size_t>(j)];
            // An empty function is tested before it is called. The marked and non-finite estimates
            // must not reach ZMin and ZMax, where a single -999 would stretch the colour and level
            // range.
            if ((outside && outside(x, y)) || estimate == UnestimatedNode
                || !std::isfinite(estimate))
                continue;
            z = estimate;
            g.ZMax = std::max(g.ZMax, estimate);
            g.ZMin = std::min(g.ZMin, estimate);
        }
    }
    return g;
}

KrigingGrid ReadKrigingGridFile(const std::string& appFolder, int nxG, int nyG, const MapWindow& w,
    const std::function<bool(double x, double y)>& outside)
{
    const std::string path = appFolder + KrigingGridFile;
    // RunKriging removes the old grid first, so after a run a missing file means that the program
    // wrote none.
    if (!platform::FileExists(path))
        throw text::FileError(text::FileError::Kind::Missing, path, 0);
    return ReadKrigingGrid(text::ReadTextFile(path), path, nxG, nyG, w, outside);
}

RangeTexts ValueRangeTexts(float zmin, float zmax, int lineCount)
{
    // One line has no interval, and the formula would divide by 0. The difference is taken in
    // double before narrowing: 10 to 20 with 11 lines gives 1. lineCount must be at least 1, as
    // LineCountOf ensures.
    const float interval = lineCount == 1
        ? 0.0f
        : static_cast<float>((static_cast<double>(zmax) - zmin) / (lineCount - 1));
    return { CommaToDot(text::GeneralNumberText(zmin)), CommaToDot(text::GeneralNumberText(zmax)),
        CommaToDot(text::GeneralNumberText(interval)) };
}

int LineCountOf(const std::string& typed)
{
    // The magnitude is taken first because WholePart keeps the sign: "-5.7" gives 5, "0.4" gives
    // 1. The upper limit is the largest signed 16-bit number, wider than MaxLevelCount.
    const long long n = WholePart(std::fabs(text::TypedNumber(typed)));
    return n < 1 ? 1 : static_cast<int>(std::min<long long>(n, 32767));
}

} // namespace quelmora::amodel
