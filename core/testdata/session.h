#pragma once

#include "vbarray.h"

#include <array>
#include <cstdint>
#include <exception>
#include <stop_token>
#include <string>
#include <vector>

namespace quelmora {

// Marks a missing measurement in every drawdown, rate and geometry table and file.
inline constexpr float MissingValue = 1e-30f;
// Marks a point that has no theoretical value; every caller skips it.
inline constexpr float InvalidPoint = -1e30f;

// The one open test. Times in days, rates in m3/day, lengths in metres. Arrays run from 0 and
// their data from 1; element 0 stays 0.
struct TestData
{
    // Counts and names.
    int16_t PumpCount = 0;
    int16_t ObsCount = 0;
    int16_t PumpTimeCount = 0;
    int16_t RecovTimeCount = 0;
    int16_t RateStepColumns = 0;
    int16_t TimeCount = 0;
    Array1D<std::string> PumpNames;
    Array1D<std::string> ObsNames;
    // Selection copies: an entry equal to the name shows the well, an empty entry hides it.
    Array1D<std::string> PumpNamesShown;
    Array1D<std::string> ObsNamesShown;
    Array1D<float> TimesShown;

    // Measurements.
    Array1D<float> Times;
    Array2D<float> Drawdowns; // (observation well, time row)
    Array2D<uint8_t> PointFlags; // (observation well, time row): 1 used, 0 missing or excluded
    float PumpDuration = 0.0f;
    Array1D<float> EndDrawdowns;

    // Rates.
    Array1D<float> Rates;
    Array1D<float> PumpStartTimes;
    Array1D<float> ConstHeadDrawdowns;
    Array1D<float> RateTableTimes;
    Array2D<float> RateTable; // (pumping well, time row)
    Array1D<int16_t> RateStepCounts;
    Array2D<float> RateStepRates; // (pumping well, step)
    Array2D<float> RateStepEnds; // (pumping well, step); column 0 is 0
    float SelectedStepTime = 0.0f;

    // Geometry and conditions.
    Array2D<float> Distances; // (pumping well, observation well)
    Array1D<float> PumpBoundDist;
    Array1D<float> ObsBoundDist;
    Array1D<float> PumpBoundDist2;
    Array1D<float> ObsBoundDist2;
    Array1D<float> PumpScreenDepth;
    Array1D<float> ObsScreenDepth;
    Array1D<float> PumpScreenLength;
    Array1D<float> ObsScreenLength;
    Array2D<float> VerticalOffsets; // (pumping well, observation well)
    Array1D<float> WellRadii; // pumping wells 1..P, then observation well j at P + j
    Array1D<uint8_t> PumpAquifers;
    Array1D<uint8_t> ObsAquifers;
    float StripWidth = 0.0f;
    float Thickness = 0.0f;
    int16_t ReflectionCount = 20;
    float Thickness2 = 0.0f;
    float AquitardThickness = 0.0f;
    float Aquitard2Thickness = 0.0f;
    float InitialHead = 0.0f;
    float WedgeAngle = 0.0f;
    std::string WellCountKind = "Single"; // "Single" or "Multi"
    std::string RateKind = "Const"; // "Const" or "Var"
    bool RateDelay = false;
    uint8_t Treatment = 0; // 0 pumping, 1..3 recovery forms, 4 pumping and recovery
};

// The current aquifer parameters, single precision, stored as "param.at".
struct AquiferParams
{
    float Transmissivity = 0.0f; // T (or k, kr, k(fr) by scheme)
    float VerticalConductivity = 0.0f; // kz (Ty for the anisotropic plane schemes)
    float Diffusivity = 0.0f; // a
    float Storativity = 0.0f; // S (or Ss)
    float SpecificYield = 0.0f; // Sy
    float LeakageFactor = 0.0f; // B (river-bed resistance dL for "River")
    float Transmissivity2 = 0.0f;
    float Diffusivity2 = 0.0f;
    float Storativity2 = 0.0f;
    float LeakageFactor2 = 0.0f;
    float AquitardConductivity = 0.0f; // k'
    float AquitardStorage = 0.0f; // S'
    float Aquitard2Conductivity = 0.0f; // k''
    float Aquitard2Storage = 0.0f; // S''
    float CasingRadius = 0.1f; // rc
    float SkinConductivity = 1.0f; // k(skin)
    float SkinThickness = 0.1f; // m(skin)
    float ExtraParam = 1.0f; // angle in degrees, zf, b: by scheme
    float SkinStorage = 1e-4f; // S(skin)
    float TransmissivitySum = 0.0f; // T1 + T2 of the straight-line methods; not stored

    bool operator==(const AquiferParams&) const = default;
};

// Option flags of an analysis; each but PiezometerDelay is kept in its own small file.
struct SolutionFlags
{
    bool Isotropic = false;
    bool CorrectedDrawdown = false;
    bool WellSkin = false;
    bool FractureSkin = false;
    bool Drainage = false;
    uint8_t ObservationZone = 0;
    bool PiezometerDelay = false;

    bool operator==(const SolutionFlags&) const = default;
};

// What is being analysed and how.
struct AnalysisSelection
{
    std::string SchemeKey; // compared exactly, case included
    int16_t SchemeVariant = 0;
    std::string BoundaryPosition; // "TB", "LR", or empty
    std::string PlotName = "s - lg(t)";
    std::string MethodName; // "Line", "HLine", "Type", "Bisect", "Podbor" or empty
    float TimePower = 1.0f; // exponent of the plot kind "s - t ^ n"
    int16_t ShapeFactorCase = 3; // both programs start with shape 3
    bool SingleWellMethod = false;
};

// Options of the Laplace-domain solutions ("moench.opn"): RERRH, RERRNR, RERRSUM, XMAX, NS.
struct SolverOptions
{
    std::array<double, 5> Values { 1e-6, 1e-9, 1e-7, 3000.0, 8.0 };
    bool Loaded = false;
    // Where each value was read and what it read (file empty, line 0: a default), so that a
    // value the evaluation refuses is named where it stands, unless it was changed since.
    std::string File;
    std::array<int, 5> Lines {};
    std::array<double, 5> AsRead {};
};

// Where the aquifer parameters a file gave were read (zirk's trial values): the file, and for
// each member its line and the value read, so that a value found at fault after a failed run is
// named where it stands, unless it was changed since. Empty: no file recorded.
struct ParamOrigins
{
    struct Item
    {
        float AquiferParams::*Member = nullptr;
        int Line = 0;
        float AsRead = 0.0f;
    };
    std::string File;
    std::vector<Item> Items;
};

// Unsaturated-zone parameters ("drainpar.at").
struct DrainageParams
{
    double ACC = 5.0;
    double AKK = 30.0;
    double AMM = 100.0;
    double AXMM = 10.0;
};

// Folder texts end with "/".
struct FolderSet
{
    std::string ResourceFolder;
    std::string AppFolder;
    std::string TestFolder; // empty while no test is open
    std::string TestName;
};

// Variables through which the theoretical value and the scheme solutions exchange an
// evaluation (r and z in m, t in days).
struct Evaluation
{
    int16_t EvalPumpWell = 0;
    int16_t EvalRateStep = 0;
    float EvalDistance = 0.0f;
    float EvalVerticalOffset = 0.0f;
    float EvalTime = 0.0f;
    double EvalResult = 0.0;
    double EvalAux1 = 0.0;
    double EvalAux2 = 0.0;
    // The stop request of the curve this evaluation belongs to (none outside the curve
    // evaluator): a run of DORV-v2 in progress is ended when it is requested, an adaptive
    // quadrature in progress gives up the point.
    std::stop_token Stop;
    // Why the first point without a value since the last clearing got none (a file error that
    // names its file, line and value; a numeric fault): a run where no point has a value reports
    // it instead of guessing at the file to blame.
    std::exception_ptr FirstFailure;

    // Of the points whose image sum the test's number of reflections cut since the last
    // clearing, the reason of the one that needs the most reflections, and its need in the order
    // of the counts (above 9999: more than the test can hold): the count that serves them all.
    std::exception_ptr WidestCut;
    int WidestCutNeed = 0;

    void NoteFailure(std::exception_ptr failure)
    {
        if (!FirstFailure)
            FirstFailure = std::move(failure);
    }
    void NoteCut(std::exception_ptr failure, int need)
    {
        if (need > WidestCutNeed) {
            WidestCutNeed = need;
            WidestCut = std::move(failure);
        }
    }
};

// Everything the programs hold process-wide, passed by reference so that nothing in the core
// is a hidden global. Quelmora holds one, zirk builds its own, each test a fresh one.
struct Session
{
    TestData Test;
    AquiferParams Params;
    SolutionFlags Flags;
    AnalysisSelection Analysis;
    SolverOptions Solver;
    ParamOrigins ParamsRead;
    DrainageParams Drainage;
    FolderSet Folders;
    Evaluation Eval;
    bool IsEnglish = true;
    bool AngleInDegrees = true; // angle unit of the functions calculator
    int TimeUnitIndex = 3; // display time unit: 0 seconds, 1 minutes, 2 hours, 3 days
    int RateUnitIndex = 0; // display rate unit: m3/d, m3/h, m3/min, m3/s, then l/d .. l/s
};

} // namespace quelmora
