// Writes the sample tests shipped in resources/ together with their saved plots, through the
// program's own loader, solutions, graphical methods, matching curves, description writer and
// snapshot writer, so the shipped files are exactly what the program itself computes and what
// File > Save plot writes. Run by hand after a change of the saved-plot files:
//   write_sample_plots <sample test folder> <program folder with settings> <resources folder>
//
// Every test is synthetic: its drawdowns are the theoretical values of known parameters (listed
// with each test below), rounded to millimetres. Each saved plot is written twice, with the
// Russian description under its base name and the English one under base + "_e".
#include "app/analysis/curvefiles.h"
#include "app/analysis/matchfiles.h"
#include "app/analysis/ratesteps.h"
#include "app/analysis/solvers.h"
#include "app/analysis/theorcurves.h"
#include "app/main/history.h"
#include "app/main/savedplots.h"
#include "app/main/schememodel.h"
#include "app/plot/axislayout.h"
#include "app/plot/axisranges.h"
#include "app/plot/axisrecord.h"
#include "app/plot/graphmethod.h"
#include "app/plot/linecalc.h"
#include "app/plot/pairwells.h"
#include "app/plot/plotkinds.h"
#include "app/plot/plottitles.h"
#include "app/plot/straightline.h"
#include "app/plot/typecurve.h"
#include "app/plot/typematch.h"
#include "core/platform/files.h"
#include "core/solutions/funcspec.h"
#include "core/solutions/theoretical.h"
#include "core/testdata/atwriters.h"
#include "core/testdata/loader.h"
#include "core/testdata/paramlist.h"
#include "core/testdata/params.h"
#include "core/testdata/testfiles.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <thread>

using namespace quelmora;
namespace fs = std::filesystem;

namespace {

constexpr double Pi = 3.14159265358979;

// How a saved plot was analysed.
enum class Method {
    None,
    Line, // the straight line (kept horizontal where the plot kind asks for it)
    TypeCurve, // the type curve moved onto the data
    Matching, // the theoretical curves of the matching dialog
};

// One saved plot of a sample test: its base name (the English one adds "_e"), plot kind and
// method, and the treatment it is saved under (-1: the test's own).
struct SamplePlot
{
    const char* Base;
    const char* PlotName;
    Method How;
    int Treatment = -1;
};

struct ObsWell
{
    const char* Name;
    float Distance; // m from the pumping well
};

// A rate step of a variable-rate test: rate (m3/day) until the end time (days).
struct RateStep
{
    float Rate;
    float End;
};

// A synthetic test: its wells and times, and the parameters its drawdowns are computed from.
struct SampleTest
{
    const char* Folder = "";
    const char* Title = "";
    const char* Scheme = "";
    int Variant = 0;
    const char* PumpName = "";
    float Rate = 0.0f; // m3/day
    std::vector<ObsWell> Obs;
    float PumpRadius = 0.1f;
    float ObsRadius = 0.05f;
    float Thickness = 20.0f;
    int Treatment = 0; // 0 pumping; 1 or 2: recovery after PumpDuration
    float PumpDuration = 0.0f; // days
    std::vector<RateStep> Steps; // variable rate when not empty
    float InitialDisplacement = 0.0f; // slug tests: s0, m
    float FirstTime = 0.0f; // the readings, days: Count from FirstTime to LastTime,
    float LastTime = 0.0f; // evenly spaced in lg(t) and rounded to four digits
    int Count = 20;
    AquiferParams Truth;
    std::vector<SamplePlot> Plots;
    // Copied instead of being computed (the first sample, whose tables are in
    // resources/samples/sample).
    std::string CopiedFrom;
};

AquiferParams Params(float t, float s, float rc = 0.1f)
{
    AquiferParams p;
    p.Transmissivity = t;
    p.Storativity = s;
    p.Diffusivity = t / s;
    p.CasingRadius = rc;
    return p;
}

bool IsSlug(const SampleTest& test) { return std::string(test.Scheme) == "Slug test"; }

std::vector<float> ReadingTimes(const SampleTest& test)
{
    std::vector<float> times;
    const double a = std::log10(test.FirstTime);
    const double b = std::log10(test.LastTime);
    for (int k = 0; k < test.Count; ++k) {
        const double t = std::pow(10.0, a + (b - a) * k / (test.Count - 1));
        const double digits = std::pow(10.0, 3 - std::floor(std::log10(t)));
        times.push_back(static_cast<float>(std::round(t * digits) / digits));
    }
    return times;
}

float Millimetres(float v) { return static_cast<float>(std::round(v * 1000.0) / 1000.0); }

std::string Line(const std::vector<float>& values)
{
    std::string out;
    atfiles::AppendNumberLine(out, values);
    return out;
}

// The tables of a test with the drawdowns given (by observation well, then time); the loader
// makes the optional tables it lacks when the test is first opened.
void WriteTables(const SampleTest& test, const fs::path& folder, int treatment,
    const std::vector<std::vector<float>>& drawdowns, const std::vector<float>& endDrawdowns)
{
    const int n = static_cast<int>(test.Obs.size());
    const std::vector<float> times = ReadingTimes(test);
    const int rows = static_cast<int>(times.size());
    const bool recovery = treatment == 1 || treatment == 2;
    atfiles::TestHeader header;
    header.Title = test.Title;
    header.Scheme = test.Scheme;
    header.PumpNames = { test.PumpName };
    for (const ObsWell& w : test.Obs)
        header.ObsNames.push_back(w.Name);
    header.PumpRows = recovery ? 0 : rows;
    header.RecovRows = recovery ? rows : 0;
    header.ThirdCount = header.PumpRows;
    std::vector<std::pair<std::string, std::string>> files;
    files.emplace_back(
        std::string(test.Folder) + testfiles::HeaderExtension, atfiles::TestHeaderText(header));
    files.emplace_back(testfiles::TestConditions,
        atfiles::ConditionsText(false, !test.Steps.empty(), false, treatment));
    files.emplace_back(testfiles::Rates, Line({ test.Rate, 0.0f }));
    std::vector<float> distances;
    for (const ObsWell& w : test.Obs)
        distances.push_back(w.Distance);
    files.emplace_back(testfiles::WellDistances, Line(distances));
    std::vector<float> radii { test.PumpRadius };
    radii.resize(static_cast<size_t>(n) + 1, test.ObsRadius);
    files.emplace_back(testfiles::WellRadii, Line(radii));
    files.emplace_back(testfiles::ScreenLengths,
        Line(std::vector<float>(static_cast<size_t>(n) + 1, test.Thickness)));
    files.emplace_back(
        testfiles::BoundaryDistances, Line(std::vector<float>(static_cast<size_t>(n) + 1, 0.0f)));
    files.emplace_back(testfiles::Width, Line({ 0.0f, test.Thickness, 20.0f }));
    std::string table;
    for (int k = 0; k < rows; ++k) {
        std::vector<float> row { times[static_cast<size_t>(k)] };
        for (int j = 0; j < n; ++j)
            row.push_back(drawdowns.empty()
                    ? 0.0f
                    : drawdowns[static_cast<size_t>(j)][static_cast<size_t>(k)]);
        atfiles::AppendNumberLine(table, row);
    }
    if (recovery) {
        files.emplace_back(testfiles::RecovDrawdowns, table);
        std::vector<float> end { test.PumpDuration };
        for (int j = 0; j < n; ++j)
            end.push_back(endDrawdowns.empty() ? 0.0f : endDrawdowns[static_cast<size_t>(j)]);
        files.emplace_back(testfiles::Recovery, Line(end));
    } else {
        files.emplace_back(testfiles::PumpDrawdowns, table);
    }
    if (!test.Steps.empty()) {
        // The measured rates: the rate of the step in force at each reading.
        std::string rates;
        for (float t : times) {
            float q = test.Steps.back().Rate;
            for (const RateStep& step : test.Steps)
                if (t <= step.End) {
                    q = step.Rate;
                    break;
                }
            atfiles::AppendNumberLine(rates, { t, q });
        }
        files.emplace_back(testfiles::RateTable, rates);
    }
    atfiles::WriteFileSet(folder.string() + "/", files);
    if (!test.Steps.empty()) {
        Session s;
        s.Folders.TestFolder = folder.string() + "/";
        s.Folders.TestName = test.Folder;
        s.Test.PumpCount = 1;
        s.Test.RateStepCounts.Redim(1);
        std::vector<ratesteps::Step> steps;
        for (const RateStep& step : test.Steps)
            steps.push_back({ step.End, step.Rate });
        ratesteps::StoreSteps(s.Test, 1, steps);
        ratesteps::WriteRateStepFile(s);
    }
}

// The tables and the header of a test folder; its saved plots stay.
void RemoveTables(const fs::path& folder)
{
    for (const auto& entry : fs::directory_iterator(folder)) {
        const fs::path ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".at" || ext == ".oat"))
            fs::remove(entry.path());
    }
}

Session OpenTest(const fs::path& folder, const std::string& name, const std::string& app)
{
    Session s;
    s.Folders.AppFolder = app;
    s.Folders.TestFolder = folder.string() + "/";
    s.Folders.TestName = name;
    LoadTestData(s);
    return s;
}

// The theoretical values of every observation well at every reading of the open test, as the
// plot kind "s - lg(t)" gives them under the treatment of the open test.
std::vector<std::vector<float>> Theoretical(Session& s, const std::vector<float>& times)
{
    s.Analysis.PlotName = "s - lg(t)";
    std::vector<std::vector<float>> values(static_cast<size_t>(s.Test.ObsCount));
    for (int j = 1; j <= s.Test.ObsCount; ++j)
        for (float t : times) {
            float x = funcspec::Lg(t);
            const float v = schema::TheoreticalValue(s, j, x);
            if (v == InvalidPoint)
                throw std::runtime_error("no theoretical value for a sample reading");
            values[static_cast<size_t>(j - 1)].push_back(v);
        }
    return values;
}

// The test's tables with its drawdowns computed from its known parameters. A recovery test
// keeps the rise of the level since the end of pumping (the drawdown at the end of pumping
// minus the residual drawdown), a slug test the rise since the slug (s0 minus the displacement);
// the loader turns both into what the analysis plots.
void WriteSampleTest(
    const SampleTest& test, const fs::path& folder, int treatment, const std::string& app)
{
    fs::create_directories(folder);
    RemoveTables(folder);
    if (!test.CopiedFrom.empty()) {
        for (const auto& entry : fs::directory_iterator(test.CopiedFrom)) {
            if (!entry.is_regular_file())
                continue;
            const fs::path target = entry.path().extension() == ".oat"
                ? folder / (std::string(test.Folder) + ".oat")
                : folder / entry.path().filename();
            fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
        }
        return;
    }
    const std::vector<float> times = ReadingTimes(test);
    std::vector<float> ends;
    if (IsSlug(test)) {
        ends.assign(test.Obs.size(), test.InitialDisplacement);
    } else if (treatment == 1 || treatment == 2) {
        // The drawdown at the end of pumping, from the same test under pumping.
        SampleTest pumping = test;
        pumping.Treatment = 0;
        pumping.PumpDuration = 0.0f;
        WriteTables(pumping, folder, 0, {}, {});
        Session s = OpenTest(folder, test.Folder, app);
        s.Params = test.Truth;
        for (const std::vector<float>& well : Theoretical(s, { test.PumpDuration }))
            ends.push_back(Millimetres(well[0]));
        RemoveTables(folder);
    }
    // Treatment 2 reads the recovery table as the rise itself; treatment 1 reads the same table.
    const int computedUnder = treatment == 1 ? 2 : treatment;
    WriteTables(test, folder, computedUnder, {}, ends);
    Session s = OpenTest(folder, test.Folder, app);
    s.Params = test.Truth;
    s.Analysis.SchemeVariant = static_cast<int16_t>(test.Variant);
    std::vector<std::vector<float>> values = Theoretical(s, times);
    for (size_t j = 0; j < values.size(); ++j)
        for (float& v : values[j])
            v = IsSlug(test) ? Millimetres(test.InitialDisplacement - v) : Millimetres(v);
    RemoveTables(folder);
    WriteTables(test, folder, treatment, values, ends);
}

// ---- the analyses ----

// The calculated result of the straight line: fitted as the line first stands on entry, its
// parameters from the line and its block in "calc.tm".
void StraightLine(Session& s, const plot::PlotFrame& frame)
{
    const std::string& name = s.Analysis.PlotName;
    const plot::MethodChoice m = plot::ChooseMethod(name, s.Analysis.SchemeKey);
    s.Analysis.MethodName = m.MethodName;
    linecalc::FittedLine f;
    switch (plot::InitialLineStart(name, m.HLineMode, s.Test.RateDelay)) {
    case plot::LineStart::FitTime:
        f = linecalc::FitLineTime(s, frame, frame.CurWell, frame.Xmin, frame.Xmax);
        break;
    case plot::LineStart::FitComposite:
        f = linecalc::FitLineComposite(s, frame, frame.Xmin, frame.Xmax);
        break;
    case plot::LineStart::FitDistance:
        f = linecalc::FitLineDistance(s, frame, frame.CurTime, frame.Xmin, frame.Xmax);
        break;
    case plot::LineStart::Default:
    case plot::LineStart::LowerCorner:
        // The line is laid over the current well's points by hand; least squares stands in.
        f = linecalc::FitLineTime(s, frame, frame.CurWell, frame.Xmin, frame.Xmax);
        break;
    default: {
        // A horizontal line is moved down onto the last point of the plotted curve.
        const std::vector<plot::PlotSeries> series = plot::PlotPoints(s, frame);
        if (series.empty() || !series[0].Points.back().Drawn())
            throw std::runtime_error("no point to place the line on");
        const float y = series[0].Points.back().Y;
        f = { frame.Xmin, frame.Xmax, y, y };
        break;
    }
    }
    if (f.X1 == f.X2)
        throw std::runtime_error("no straight line through the sample points");
    const plot::SlopeIntercept si
        = plot::LineSlopeIntercept({ f.X1, f.X2, f.Y1, f.Y2 }, s.Analysis.SchemeKey, name);
    const int index = plot::LineIndexIsTime(name) ? frame.CurTime : frame.CurWell;
    linecalc::CalcLineParams(s, index, static_cast<float>(si.C), static_cast<float>(si.A));
    RecordingNotifier notifier;
    if (!linecalc::SaveLineCalc(s, notifier, f.X1, f.X2, f.Y1, f.Y2))
        throw std::runtime_error("calc.tm could not be written");
}

// The type curve of the scheme moved by the match point of the known parameters: the match
// point's parameters come from the plot's own formulas, the curve's points go to "calc.tm".
void TypeCurve(Session& s, const plot::PlotFrame& frame, const AquiferParams& truth)
{
    const typecurve::TypeCurve curve = typecurve::MakeTypeCurve(s, frame.CurWell, 1);
    const int n = curve.Count();
    if (n == 0)
        throw std::runtime_error("no type curve for the sample");
    // lg W against lg(1/u): the data lie lg(Q / 4 pi T) above and lg(4 T / S) left of it.
    const double q = s.Test.Rates(1);
    const float dx = static_cast<float>(-std::log10(4.0 * truth.Diffusivity));
    const float dy = static_cast<float>(std::log10(q / (4.0 * Pi * truth.Transmissivity)));
    plot::MatchInputs in;
    in.PlotName = s.Analysis.PlotName;
    in.SchemeKey = s.Analysis.SchemeKey;
    in.WellCountKind = s.Test.WellCountKind;
    in.RateKind = s.Test.RateKind;
    in.SchemeVariant = s.Analysis.SchemeVariant;
    in.Rate = q;
    in.Distance = s.Test.Distances(1, frame.CurWell);
    in.PumpScreen = s.Test.PumpScreenLength(1);
    in.ObsScreen = s.Test.ObsScreenLength(frame.CurWell);
    plot::MatchPointParams(dx, dy, in, s.Params);
    s.Params.Storativity = s.Params.Transmissivity / s.Params.Diffusivity;
    std::vector<typecurve::Segment> segments;
    typecurve::MoveTypeCurve(curve, n, dx, dy, segments);
    std::vector<float> xs, ys;
    for (int i = 1; i <= n; ++i) {
        xs.push_back(segments[static_cast<size_t>(i)].X1);
        ys.push_back(segments[static_cast<size_t>(i)].Y1);
    }
    RecordingNotifier notifier;
    if (!linecalc::SaveTypeCalc(
            s, notifier, xs, ys, frame.Xmin, frame.Ymin, frame.Xmax, frame.Ymax))
        throw std::runtime_error("calc.tm could not be written");
}

// The matching dialog's run for every shown well over the plot's abscissas with the known
// parameters: its curves, block by block as the dialog writes them into "calc.tm".
void Matching(Session& s, const plot::PlotFrame& frame)
{
    s.Analysis.MethodName = "Podbor";
    matching::EnsureCurveFile(s.Folders.TestFolder, s.Test.ObsCount, "2", 255);
    const auto styles = matching::ReadCurveFile(s.Folders.TestFolder, s.Test.ObsCount);
    matching::CurvePlanInput plan;
    plan.N = matching::DefaultCurvePoints;
    for (int j = 1; j <= s.Test.ObsCount; ++j) {
        matching::CurveItem item { j, frame.Xmin, frame.Xmax };
        if (const auto& style = styles[static_cast<size_t>(j - 1)]) {
            item.Width = style->Width;
            item.Color = style->Color;
        }
        plan.Listed.push_back(item);
        plan.Selected.push_back(item);
    }
    plot::GetDifferenceWells(s.Test, false, plan.PairFirst, plan.PairSecond);
    plan.Fallback = plan.Listed.front();
    matching::CurveRun run(
        s, matching::PlanCurves(s, plan), [] {}, 1);
    std::vector<matching::CurveResult> points;
    for (;;) {
        const bool finished = run.Finished();
        for (const matching::CurveResult& p : run.Take())
            points.push_back(p);
        if (finished)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::string text;
    for (size_t job = 0; job < run.Jobs().size(); ++job) {
        const matching::CurveJob& j = run.Jobs()[job];
        text += matching::BlockHeader(j.XName, j.YName);
        for (const matching::CurveResult& p : points) {
            if (p.Job != job)
                continue;
            const float y = j.Branch == matching::CurveBranch::WellByWell
                ? p.Y
                : matching::KeptValue(p.Y, frame.Ymin, frame.Ymax);
            if (y != InvalidPoint)
                text += matching::BlockPoint(p.X, y);
        }
        text += matching::BlockEnd;
    }
    platform::WriteFileAtomic(s.Folders.AppFolder + history::CalcFile, text);
}

// ---- one saved plot ----

savedplots::PlotPictureState Picture(const Session& s, const plot::PlotFrame& f)
{
    savedplots::PlotPictureState p;
    p.Axis = { text::GeneralNumberText(f.Xmin), text::GeneralNumberText(f.Xmax),
        text::GeneralNumberText(f.dX), text::GeneralNumberText(f.Ymin),
        text::GeneralNumberText(f.Ymax), text::GeneralNumberText(f.dY) };
    const plot::PlotTitles titles = plot::CaptionGraf(s.Analysis.PlotName, s.Analysis.SchemeKey,
        s.Analysis.TimePower, { s.IsEnglish, false, false });
    p.Titles[0].Text = titles.Caption;
    p.Titles[1].Text = titles.XTitle;
    p.Titles[2].Text = titles.YTitle;
    return p;
}

// The fewest decimals that tell every two neighbouring tick labels of an axis apart.
int DecimalsNeeded(const std::string& min, const std::string& max, const std::string& step)
{
    const auto value = [](const std::string& t) { return static_cast<float>(plot::BoxValue(t)); };
    return static_cast<int>(plot::LabelDigits(value(min), value(max), value(step), 0, false));
}

// "axis.del" of the program folder, which the saved plot keeps and brings back: the axis settings
// with the decimals the labels of the plot's limits need ("Decimal digits").
void WriteAxisSettings(const std::string& app, const savedplots::AxisTexts& axis)
{
    plot::AxisRecord record;
    if (const std::string file = app + "axis.del"; platform::FileExists(file))
        plot::ReadAxisCancel(record, text::ReadTextFile(file));
    record.DigitX = DecimalsNeeded(axis.MinX, axis.MaxX, axis.dX);
    record.DigitY = DecimalsNeeded(axis.MinY, axis.MaxY, axis.dY);
    platform::WriteFileAtomic(app + "axis.del", plot::WriteAxisCancel(record));
}

void WriteSamplePlot(const SampleTest& test, const SamplePlot& plot, bool english,
    const fs::path& folder, const std::string& app)
{
    const int treatment = plot.Treatment >= 0 ? plot.Treatment : test.Treatment;
    WriteSampleTest(test, folder, treatment, app);
    for (const char* name : { history::CalcFile, history::CalcParamsFile })
        platform::RemoveFile(app + name);
    Session s = OpenTest(folder, test.Folder, app);
    s.IsEnglish = english;
    s.Analysis.SchemeVariant = static_cast<int16_t>(test.Variant);
    s.Analysis.PlotName = plot.PlotName;
    s.Params = plot.How == Method::Matching ? test.Truth : AquiferParams {};
    s.Params.CasingRadius = test.Truth.CasingRadius;

    plot::PlotFrame frame;
    if (plot::KindOf(s.Analysis.PlotName).PairKind) {
        int first = 0, second = 0;
        plot::GetDifferenceWells(s.Test, false, first, second);
        frame.Well1 = static_cast<int16_t>(first);
        frame.Well2 = static_cast<int16_t>(second);
    }
    plot::minmaxX(s, frame, { true, false });
    plot::minmaxY(s, frame, { true, false });

    switch (plot.How) {
    case Method::None:
        break;
    case Method::Line:
        StraightLine(s, frame);
        break;
    case Method::TypeCurve:
        TypeCurve(s, frame, test.Truth);
        break;
    case Method::Matching:
        Matching(s, frame);
        break;
    }
    if (plot.How != Method::None)
        history::AppendCalcParams(app, s.Analysis.MethodName, english, ParamListText(s));
    SaveParams(s);

    const std::string base = std::string(plot.Base) + (english ? "_e" : "");
    history::PlotInfo info;
    info.When = { 2026, 1, 15, 12, 0, 0 };
    info.SchemeStatus = scheme::StatusTextOfKey(s.Analysis.SchemeKey,
        scheme::NormalisedPosition(s.Analysis.SchemeKey, s.Analysis.BoundaryPosition), english);
    info.Treatment = s.Test.Treatment;
    info.PlotName = s.Analysis.PlotName;
    for (int j = 1; j <= s.Test.ObsCount; ++j)
        info.WellHeaders.push_back(s.Test.ObsNames(j));
    info.CalcExists = plot.How != Method::None;
    info.MethodName = s.Analysis.MethodName;
    info.SolverName = matching::SolverName(
        s.Analysis.SchemeKey, s.Analysis.BoundaryPosition, s.Analysis.SchemeVariant, english);
    info.English = english;
    platform::WriteFileAtomic(s.Folders.TestFolder + base + savedplots::DescriptionExtension,
        history::WritePlotInfo(info));
    const savedplots::PlotPictureState picture = Picture(s, frame);
    WriteAxisSettings(app, picture.Axis);
    savedplots::SavePlotToFolder(s, base, picture);
}

// ---- the sample tests ----

std::vector<SampleTest> SampleTests(const std::string& sampleFolder)
{
    std::vector<SampleTest> tests;

    // Constant-rate pumping test in a confined aquifer: T = 200 m2/day, S = 1E-4, Q = 500 m3/day,
    // observation wells at 10, 30 and 100 m (resources/samples/sample).
    SampleTest one;
    one.Folder = "sample1";
    one.Scheme = "Theis";
    one.Rate = 500.0f;
    one.Truth = Params(200.0f, 1e-4f);
    one.CopiedFrom = sampleFolder;
    one.Plots
        = { { "Line", "s - lg(t)", Method::Line }, { "DeltaS", "(s1 - s2) - lg(t)", Method::Line },
              { "Matching", "s - lg(t)", Method::Matching },
              { "TypeCurve", "lg(s) - lg(t / r ^ 2)", Method::TypeCurve } };
    tests.push_back(one);

    // Pumping test at three rates stepped up: T = 150 m2/day, S = 2E-4; 300, 450 and 600 m3/day
    // until 0.125, 0.25 and 0.5 days; observation wells at 15 and 60 m.
    SampleTest two;
    two.Folder = "sample2";
    two.Title = "Sample variable-rate pumping test";
    two.Scheme = "Theis";
    two.PumpName = "PW-2";
    two.Rate = 300.0f;
    two.Obs = { { "OW-4", 15.0f }, { "OW-5", 60.0f } };
    two.Steps = { { 300.0f, 0.125f }, { 450.0f, 0.25f }, { 600.0f, 0.5f } };
    two.FirstTime = 0.0006944444f;
    two.LastTime = 0.5f;
    two.Truth = Params(150.0f, 2e-4f);
    two.Plots = { { "Line_dQ", "(s / Q) - lg(t')", Method::Line },
        { "Matching_dQ", "s - lg(t)", Method::Matching } };
    tests.push_back(two);

    // Recovery after one day of pumping at 400 m3/day: T = 120 m2/day, S = 5E-4; observation
    // wells at 12 and 40 m; residual drawdowns from 1 minute to 1 day after the stop.
    SampleTest three;
    three.Folder = "sample3";
    three.Title = "Sample recovery test";
    three.Scheme = "Theis";
    three.PumpName = "PW-3";
    three.Rate = 400.0f;
    three.Obs = { { "OW-6", 12.0f }, { "OW-7", 40.0f } };
    three.Treatment = 1;
    three.PumpDuration = 1.0f;
    three.FirstTime = 0.0006944444f;
    three.LastTime = 1.0f;
    three.Truth = Params(120.0f, 5e-4f);
    three.Plots = { { "Recovery_Line", "s - lg(t')", Method::Line },
        { "Recovery_Matching", "s - lg(t)", Method::Matching },
        { "Recovery2_Line", "s - lg(t')", Method::Line, 2 } };
    tests.push_back(three);

    // Slug test: a slug of s0 = 0.5 m in a well of screen radius 0.1 m and casing radius 0.05 m;
    // T = 8 m2/day, S = 1E-4.
    SampleTest four;
    four.Folder = "sample4";
    four.Title = "Sample slug test";
    four.Scheme = "Slug test";
    four.PumpName = "W-1";
    four.Obs = { { "W-1", 0.1f } };
    four.PumpRadius = 0.1f;
    four.ObsRadius = 0.1f;
    four.Thickness = 10.0f;
    four.Treatment = 1;
    four.InitialDisplacement = 0.5f;
    four.FirstTime = 0.00001f;
    four.LastTime = 0.01f;
    four.Truth = Params(8.0f, 1e-4f, 0.05f);
    four.Plots = { { "Cooper", "(s / s0) - lg(t)", Method::Matching } };
    tests.push_back(four);
    return tests;
}

// A program folder of its own, so that the results written while saving ("calc.tm",
// "calcparam.tm", "param.at") never touch the one given: a copy of its saved settings.
std::string ScratchProgramFolder(const std::string& from)
{
    const fs::path app = fs::temp_directory_path() / "write_sample_plots";
    fs::remove_all(app);
    fs::create_directories(app);
    for (const std::string& name : savedplots::SavedSettingsFiles())
        if (const std::string file = platform::ResolveFile(from, name); platform::FileExists(file))
            fs::copy_file(file, app / name);
    return app.string() + "/";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: write_sample_plots <sample test> <program folder> <resources>\n";
        return 2;
    }
    try {
        const fs::path resources(argv[3]);
        const std::string app = ScratchProgramFolder(std::string(argv[2]) + "/");
        for (const SampleTest& test : SampleTests(argv[1])) {
            const fs::path folder = resources / test.Folder;
            fs::remove_all(folder);
            for (const SamplePlot& plot : test.Plots)
                for (bool english : { false, true })
                    WriteSamplePlot(test, plot, english, folder, app);
            // The test itself as it ships, opened once so that it holds the tables the loader
            // makes on first opening.
            WriteSampleTest(test, folder, test.Treatment, app);
            OpenTest(folder, test.Folder, app);
        }
        fs::remove_all(app);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
