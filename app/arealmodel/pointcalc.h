#pragma once

// The value of the areal model at one point: the model has no solver of its own, so every value
// comes from the analytical core, which sees the point as observation well 1 of a virtual test.
// These functions fill that virtual test in a Session from a snapshot of the model window
// (PointModel) and run the core. Nothing here touches Qt or a window, so a prepared Session can
// be copied and its copies evaluated on several threads at once.
//
// Order of use: PrepareCalcPoint once, RunSchema for one or more times, SetVariantAndZone with
// what the preparation saved. The grid run prepares once (GridPlot) and then moves the point
// block by block with MakeRObsWell, DDObsWell or a zone operation, and DopDef.
#include "app/arealmodel/arealmodel.h"

#include <array>
#include <cstdint>
#include <string>

namespace quelmora {
struct Session;
}

namespace quelmora::amodel {

// What the point calculation reads of the model and of its window, taken at one moment. Per-well
// arrays run 1..count. Lengths in metres, rates in m3/day.
struct PointModel
{
    std::string Folder; // the model folder, ending with "/"
    int WellCount = 0;
    Array1D<float> WellX, WellY, WellRadius, WellDepth, WellScreen, WellRate;
    Array1D<uint8_t> WellVarRate;
    int ObsCount = 0;
    Array1D<float> ObsX, ObsY, ObsDepth, ObsScreen;
    // The well markers of the plane (centred on their wells), m; markers beyond the shown counts
    // do not hold a point.
    float WellMarkerWidth = 0, WellMarkerHeight = 0;
    float ObsMarkerWidth = 0, ObsMarkerHeight = 0;
    int ShownWellMarkers = 0, ShownObsMarkers = 0;
    int16_t BoundaryCode = 0; // 0 none, 1..5 and -1 boundary lines, 3..5 strips, 6 two zones
    double BoundaryX1 = 0, BoundaryY1 = 0, BoundaryX2 = 0, BoundaryY2 = 0;
    int LayerCount = 1;
    int AquiferLayer = 1;
    std::array<float, 6> LayerThickness {}; // 1..5
    std::array<uint8_t, 6> LayerType {}; // 1..5, 1 an aquifer layer
    int AquitardLayout = -1; // 1 above, 2 below, 3 both
    double ModelThickness = 0;
    // The calculation centre as status panels 5 and 6 show it.
    float CentreX = 0, CentreY = 0;
    // The aquifer box of the window: list index and entry count.
    int LayerIndex = 0, LayerListCount = 1;
};

// The snapshot of an open model: wells, boundary, layers and the centre (rounded as the panels
// show it); markers, the shown counts and the aquifer box are the window's to fill.
PointModel SnapshotOf(const ArealModel& m, const std::string& folder);

// A number as a box or a panel shows it and reads it back: seven significant digits.
double ThroughText(double value);

// What a preparation saves and the run puts back.
struct SavedSelection
{
    int16_t Variant = 0;
    uint8_t Zone = 0;
};

// Fills the virtual observation point for the point (x, y), m (taken through the number writer
// as the coordinate boxes hold it). Reads "param.am", "z.am", "runtime.am" and the rate-step
// files; a missing or malformed one throws text::FileError naming the file and the line, and a
// parameter that cannot be converted (a zero divisor) throws one naming "param.am". The last
// test's treatment, delayed starts and observation count never reach the point.
SavedSelection PrepareCalcPoint(Session& s, const PointModel& m, double x, double y);
// The value at the prepared point at time t (days): the drawdown, or the blank mark 1E-30 for a
// point outside the aquifer, a point the core has no value for, or a value that is not finite.
float RunSchema(Session& s, const PointModel& m, float t);
void SetVariantAndZone(Session& s, const SavedSelection& saved);

// The whole calculation at a point: preparation, run and the saved selection put back. mode 1
// gives the drawdown, 2 the head (the static level less the drawdown); a blank point gives the
// blank mark 1E-30 in both. Throws as PrepareCalcPoint.
float CalcPointValue(Session& s, const PointModel& m, double x, double y, float t, int mode);
// The level of the section's marker, as depth below the model top, for a shown value (the blank
// mark taken as the value).
double SectionMarkerDepth(const Session& s, const PointModel& m, float value, int mode);

// The grid preparation: everything that stays the same for every block (parameters, pumping
// wells, rate steps, geometry). Throws as PrepareCalcPoint. Leaves SchemeVariant as the strip
// rule sets it. Returns mapColor, the colour every block record gets.
int32_t GridPlot(Session& s, const PointModel& m, int32_t mapColor);

// The parts of the preparation.
void LoadModelParamsStrict(Session& s, const PointModel& m);
void PrepareModelWells(Session& s, const PointModel& m);
void MakeRObsWell(Session& s, const PointModel& m, double x, double y);
double DistPointLine(const PointModel& m, double x0, double y0);
void DopDef(Session& s, const PointModel& m, double x, double y);
void DefAngle(Session& s, const PointModel& m, double x, double y);
int FindPumpingWellAt(const PointModel& m, float x, float y);
int FindObsWellAt(const PointModel& m, float x, float y);
void DDObsWell(Session& s, const PointModel& m, float x, float y);
void FindMultilayerZone(Session& s, const PointModel& m, float x, float y);
void FindLeakyCapacityZone(Session& s, const PointModel& m, float x, float y);
float PointOffsetFromAquifer(const Session& s, const PointModel& m, float z);
// The model times of "runtime.am" into the session.
void InputTimeModel(Session& s, const PointModel& m);
// The rate-step tables: a variable-rate well with a rate and a file takes the file's steps,
// every other well one step at its rate up to the last model time. Needs the model times.
void LoadModelRateSteps(Session& s, const PointModel& m);

// The static level above the model base less the model thickness.
float Unconf_Ihead(const Session& s, const PointModel& m);

} // namespace quelmora::amodel
