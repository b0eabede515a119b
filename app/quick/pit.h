#pragma once

#include <array>
#include <optional>
#include <string>

namespace quelmora::quick {

// The inflow Q into a pit drained to the drawdown so, or the drawdown for a given Q, for four
// aquifer kinds and eleven lateral boundary kinds; the equivalent radius ro of the pit and the
// radius of investigation R. Lengths and drawdowns in m, Q in m3/day, k and e in m/day, t in
// days, a in m2/day.

enum PitAquifer { PitConfined = 0, PitUnconfined, PitConfinedUnconfined, PitLeaky };
inline constexpr int PitBoundaryKinds = 11;

// Which inputs the pit window shows for its four list selections (-1: no selection). The
// inflow's validity rules test the shown boxes only.
struct PitShown
{
    bool RList = false; // the R list and the R box: infinite aquifer without leakage
    bool Infiltration = false; // e
    bool Transient = false; // t and a
    bool ObservationWell = false; // s and r; R is then computed
    bool H = false, B = false, Lo = false, L = false, Quadrant = false, Circle = false;
    bool Qdop = false, Eta = false, Param = false;
};
PitShown PitShownInputs(int aquifer, int boundary, int rMode, int radiusMode);

// The numbers of the pit window's boxes by the leading-number rule and its list selections.
struct PitInputs
{
    int aquifer = 0, boundary = 0, rMode = 0, radiusMode = 0;
    double Q = 500, so = 10, k = 1, m = 30, ro = 100, P = 0, eta = 0.5, H = 40, B = 100, R = 3000,
           e = 1e-4, t = 100, a = 1e5, s = 1, r = 150, Lo = 100, L = 5000, Lo1 = 100, Rc = 1000,
           Lc = 50, Qdop = 10;
};

// flag 0: Q from so; flag 1: so from Q. None empties the result box. A drawdown may reach the
// aquifer's base (so = m unconfined, so = H confined-unconfined: the pit drained to it, the
// largest inflow), not go below it. An inflow above the largest one by no more than its read-back
// rounding (PitReadBackTolerance) still gives the drawdown to the base.
std::optional<double> PitInflow(const PitInputs& in, int flag);

// The boxes show 7 significant digits: two values that differ relatively by no more than this
// are the same value read back from a box.
inline constexpr double PitReadBackTolerance = 1e-6;
bool SameReadBack(double a, double b);

// The reduced resistance of the scheme: Rp for the aquifers without leakage, the leaky
// resistance for the leaky one; 0 when the scheme gives none. The series terms are
// exposed for the tables of tests.
float PitResistance(const PitInputs& in);
double StripSeries22(float ro, float a, float t, float L, float Lo);
double LeakyStripSeries11(float L, float Lo, float B);
double LeakyStripSeries22(float L, float Lo, float B);
double LeakyStripSeries12(float L, float Lo, float B);
double LeakyCircleSeries1(float ro, float Lc, float B, float Rc);
double LeakyCircleSeries2(float ro, float Lc, float B, float Rc);

// The equivalent radius of the pit from its shape value P (area, perimeter or length) in
// radius modes 1, 2 and 3 (eta = W / L); none in mode 0 and for a negative area.
std::optional<float> PitRadius(int radiusMode, double P, double eta);
// The shape factor of an elongated pit.
double ElongationFactor(double eta);

// The radius under infiltration: the first of 1.7 ro, 1.7 ro + 1, 1.7 ro + 2, ... at which
// 0.66 sqrt(X) / sqrt(lg R - lg ro - 0.217) falls below R, X = so (2m - so) k / e - ro / 2.
// R is 0 when no infiltration radius exists (e <= 0, so < 0, X < 0, ro <= 0); Bounded is false
// when the candidate would lie beyond MaxInfiltrationSteps metres.
struct InfiltrationResult
{
    double R = 0;
    long long Steps = 0;
    bool Bounded = true;
};
inline constexpr long long MaxInfiltrationSteps = 1'000'000'000;
InfiltrationResult InfiltrationRadius(double e, double k, double m, double ro, double so);

// What the R computation does: nothing at all, or write R (or empty the R box) and then compute
// Q (or empty the Q box).
struct InvestigationStep
{
    bool Act = false;
    std::optional<double> R; // none: the R box is emptied
    bool ComputeInflow = false;
    bool WriteR = true; // false: the R box keeps its text
};
InvestigationStep InvestigationRadius(const PitInputs& in);

// The settings file "pit.opn": the 24 box items, the three shape memos, and the four list
// indexes, in the order of its ten lines.
struct PitSettings
{
    // Q so s k B R ro m Lo L Lo1 Rc Lc s r e Qdop H memo0 memo1 memo2 eta t a
    std::array<double, 24> Boxes {};
    std::array<int, 4> Lists {};
};
std::string PitSettingsText(const PitSettings& settings);
inline constexpr int PitSettingsItems = 28;

} // namespace quelmora::quick
