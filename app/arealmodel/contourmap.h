#pragma once

// The contour map's road from the model to a kriged grid, without Qt.
//
// Head or drawdown is computed at every pumping well and on a lattice of virtual wells over the
// visible window of the plane and written to the point file "isoline.am"; the kriging program
// (programs/okb2d) reads it with "okb2d.par" and writes the grid "okb2d.out", which is read back
// with the nodes outside the aquifer and the unestimated ones blank. All exchange files lie in
// the application folder and are rewritten whole at every run; "okb2d.out" is removed before
// every run, so a grid of an earlier run is never taken for the new one.
#include "app/arealmodel/pointcalc.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace quelmora {
struct Session;
}

namespace quelmora::amodel {

inline constexpr const char* IsolinePointFile = "isoline.am";
inline constexpr const char* KrigingParamFile = "okb2d.par";
inline constexpr const char* KrigingBatchFile = "okb2d.bat";
inline constexpr const char* KrigingPifFile = "okb2d.pif";
inline constexpr const char* KrigingGridFile = "okb2d.out";
inline constexpr const char* KrigingDebugFile = "okb2d.dbg";
// The kriging program, found in the resource folder.
inline constexpr const char* KrigingProgram = "okb2d";

// The mark of a point where the model gives no value, as the point file holds it.
inline constexpr const char* NoValueText = "1E+30";
// A blank node of the kriged grid, and the estimate the kriging program leaves on a node it
// could not estimate.
inline constexpr double BlankNode = 1E+37;
inline constexpr float UnestimatedNode = -999.0f;

// The largest lattice and grid count per axis; the counts are never below 2, since the spacings
// divide by count - 1.
inline constexpr int MaxMapCount = 150;
inline constexpr int MinMapCount = 2;

// The visible window of the plane, model metres.
struct MapWindow
{
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

// The default counts of a model of the given length (along x) and width, m: 21 virtual wells and
// 51 grid lines along the shorter side, proportionally more along the longer one (at most 150),
// with the virtual-well intervals. Texts as the dialog's boxes show them. A side that is not
// positive keeps the square defaults and leaves its interval empty.
struct MapCounts
{
    std::string Length, Width; // T_xx, T_yy
    std::string Nx, Ny, NxG, NyG; // T_nx, T_ny, T_nxG, T_nyG
    std::string Dx, Dy; // T_dx, T_dy
};
MapCounts DefaultMapCounts(double length, double width);

// The interval box of a lattice count: length / (count - 1) in single precision, or empty for a
// count below 2.
std::string LatticeIntervalText(double length, int count);

// A count box while typing: the non-negative check, then a number with a fraction cut to its
// whole part ("12." stays, "12.5" becomes "12"), at least 1 and at most 150. On leaving: at
// least 2.
std::string MapCountWhileTyping(const std::string& text);
std::string MapCountOnLeaving(const std::string& text);
// The whole number a count box stands for, kept within 2..150.
int MapCountOf(const std::string& text);

// One point of the point file: its coordinates as the window's boxes hold them (single
// precision, general form) and as numbers.
struct IsolinePoint
{
    std::string XText, YText;
    double X = 0, Y = 0;
};

// The pumping wells (1..count of the model) in their order, then the lattice of nx x ny points
// over the window, X outer and Y fastest, computed and rounded in single precision. A lattice
// point equal in single precision to a pumping well is left out: the well's line stands for it.
std::vector<IsolinePoint> IsolinePoints(const PointModel& m, const MapWindow& w, int nx, int ny);

// The combined lattice: the X list (nx values i * X2 / (nx - 1), then the X of every pumping
// well) and the Y list (likewise from Y2) each sorted ascending, every pair written X outer, Y
// inner, in double precision and none left out.
std::vector<IsolinePoint> CombinedIsolinePoints(
    const PointModel& m, const MapWindow& w, int nx, int ny);

// The value text of a point: general form, or "1E+30" for the blank mark 1E-30.
std::string IsolineValueText(float value);
// The whole point file: the five header lines, then "x y value" per point. values holds one
// value per point (the blank mark 1E-30 where the model gives none). With regional heads (one per
// point, for the protection-zone frame) a value is the regional head less the drawdown, in
// double precision.
std::string IsolineFileText(const std::vector<IsolinePoint>& points,
    const std::vector<float>& values, const std::vector<double>& regionalHeads = {});

// The sixteen lines of "okb2d.par" for a grid of nxG x nyG nodes over the window.
std::string KrigingParamText(int nxG, int nyG, const MapWindow& w);
// The one line of "okb2d.bat".
std::string KrigingBatchText();

// How the values of the point file are computed: mode 1 drawdown, 2 head; t the time, days.
struct IsolineJob
{
    std::vector<IsolinePoint> Points;
    int Mode = 1;
    float Time = 0;
    std::vector<double> RegionalHeads; // empty, or one per point
};
struct IsolineRunOptions
{
    unsigned Threads = 1; // 0: one per core
    std::stop_token Stop;
    // After each finished point (done, all), on the calling thread.
    std::function<void(size_t done, size_t total)> Progress;
};
// The value at every point, each computed as the calculation point's value is (on its own copy
// of the session, several at once); nothing when stopped. Throws text::FileError for a model file
// that cannot be read.
std::optional<std::vector<float>> ComputeIsolineValues(const Session& session, const PointModel& m,
    const IsolineJob& job, const IsolineRunOptions& options);

// A fault of the kriging stage, in both languages.
struct KrigingFault
{
    std::string English, Russian;
};

// Writes "okb2d.par", "okb2d.bat" and "okb2d.pif" into appFolder, removes "okb2d.out" and runs
// the kriging program of resourceFolder in appFolder with the time limit. Nothing when the program
// ran to its end with status 0; otherwise the fault (not started, time limit passed, stopped,
// ended by a signal or with another status, exchange file not writable).
struct KrigingRun
{
    std::string AppFolder, ResourceFolder;
    int NxG = 51, NyG = 51;
    MapWindow Window;
    std::chrono::milliseconds TimeLimit { 60000 };
    std::stop_token Stop;
};
std::optional<KrigingFault> RunKriging(const KrigingRun& run);

// The kriged grid: x(j), j = 0..nxG - 1 and y(i), i = 0..nyG - 1, node coordinates; z(j, i) at
// z[i * nxG + j], first index along X, blank nodes BlankNode. zmin and zmax over the nodes that are
// not blank (1E+37 and -1E+37, single precision, when every node is blank).
struct KrigingGrid
{
    int Nx = 0, Ny = 0;
    std::vector<double> X, Y, Z;
    float ZMin = 1E+37f, ZMax = -1E+37f;
    double At(int j, int i) const
    {
        return Z[static_cast<size_t>(i) * static_cast<size_t>(Nx) + static_cast<size_t>(j)];
    }
};
// Reads the grid file text: four lines skipped, then nxG x nyG records (estimate, variance), Y
// outer and X fastest. outside(x, y) answers whether a node lies outside the aquifer (empty: no
// node does). A file short of records, or with an item that is not a number, throws
// text::FileError naming the file and the line.
KrigingGrid ReadKrigingGrid(const std::string& text, const std::string& fileName, int nxG, int nyG,
    const MapWindow& w, const std::function<bool(double x, double y)>& outside = {});
// The grid file of appFolder; a missing file throws text::FileError.
KrigingGrid ReadKrigingGridFile(const std::string& appFolder, int nxG, int nyG, const MapWindow& w,
    const std::function<bool(double x, double y)>& outside = {});

// The value range texts that fill an empty minimum box: zmin, zmax and the interval
// (zmax - zmin) / (number - 1) in single precision, 0 for one line.
struct RangeTexts
{
    std::string Min, Max, Interval;
};
RangeTexts ValueRangeTexts(float zmin, float zmax, int lineCount);

// The number of lines in the count box: the whole part of its magnitude; a text that is not a
// number, and 0, count as 1.
int LineCountOf(const std::string& text);

} // namespace quelmora::amodel
