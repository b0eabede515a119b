#pragma once

#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace quelmora::dorv {

// The whole state of one run. Member names are the program's traditional short upper-case names;
// lengths, times and rates are in whatever consistent units the input uses. Every number starts
// at zero and keeps that value unless the input sets it.
struct DorvState
{
    // Analysis format: 0 "TYPE CURVE" (dimensionless input and output), 1 "DIMENSIONAL".
    int IFORM = 0;
    // Aquifer type: 0 "CONFINED", 1 "WATER TABLE".
    int IAQ = 0;

    // Aquifer.
    double BB = 0; // saturated thickness
    double HKR = 0; // horizontal hydraulic conductivity
    double HKZ = 0; // vertical hydraulic conductivity
    double SS = 0; // specific storage
    double SY = 0; // specific yield
    double XKD = 0; // HKZ / HKR
    double SIGMA = 0; // SS * BB / SY (0 for a confined aquifer)

    // Drainage at the water table: 0 instantaneous, 1 drainage constants, 2 unsaturated zone.
    int IDRA = 0;
    int NGAMMA = 0;
    int NALPHA = 0;
    std::array<double, 6> GAMMA {}; // dimensionless drainage constants, used from index 1
    std::array<double, 6> ALPHA {}; // drainage constants (1 / length), used from index 1
    double ACC = 0, AKK = 0, AMM = 0, AXMM = 0; // unsaturated-zone characteristics
    double ADC = 0, ADK = 0, ADM = 0, XMAXDM = 0; // their dimensionless forms

    // Times: ITS 1 given per well, else generated; IMEAS 1 measured drawdowns given.
    int ITS = 0;
    int IMEAS = 0;
    double TLAST = 0, TDLAST = 0;
    int NLC = 0, NOX = 0;

    // Solution control: ISOLN 1 Stehfest, 2 de Hoog.
    int ISOLN = 0;
    double RERRNR = 0, RERRSUM = 0, ERROR = 0;
    int NMAX = 0, NTMS = 0, NS = 0, NNN = 0, METHOD = 0;

    // Pumped well.
    int IPWS = 0; // 1 fully penetrating
    int IPWD = 0; // 1 finite diameter (wellbore storage)
    int IPUMP = 0; // 1 compute the pumped well
    double QQ = 0, RW = 0, RC = 0, ZPD = 0, ZPL = 0, WD = 0, SW = 0;
    int NTSPW = 0;
    int IRUN = 0;
    std::vector<double> TIMEPW = std::vector<double>(1, 0.0); // given times, used from index 1
    std::vector<double> MEASPW
        = std::vector<double>(1, 0.0); // measured drawdowns, used from index 1

    // Current observation well (each one overwrites the previous one).
    int NOBWC = 0;
    std::string OBNAME = std::string(10, ' ');
    int IOWS = 0; // 0 partially penetrating, 1 fully penetrating, 2 piezometer
    int IDPR = 0; // 1 delayed response counted
    double R = 0, Z1 = 0, Z2 = 0, ZP = 0, WDP = 0, RP = 0, XLL = 0;
    int NTSOB = 0;
    std::vector<double> TIMEOB = std::vector<double>(1, 0.0);
    std::vector<double> MEASOB = std::vector<double>(1, 0.0);

    // Derived.
    double BETAW = 0, DD = 0, LD = 0, RD = 0, RDSQ = 0, BETA = 0, ZD = 0, Z1D = 0, Z2D = 0;
    double TSCALE = 0, SSCALE = 0, TSTEP = 0;
    int NT = 0;
    int IWELL = 0;

    // Stehfest weights V(1..NS), index 0 unused.
    std::vector<double> V;

    // A run given a time limit (a test harness feeding many inputs) ends abnormally when the
    // series loops pass it; an ordinary run has none.
    std::chrono::steady_clock::time_point Deadline = std::chrono::steady_clock::time_point::max();
    mutable unsigned Work = 0; // series terms and time steps since the start, for the limit's check
};

} // namespace quelmora::dorv
