#pragma once

// The regional groundwater flow of the protection-zone frame, without Qt: the flow line with the
// heads at its ends, the regional head at a point, the angle box's limits, the scheme variant
// while the frame is open, the frame's settings file "sanzona.am", and the joining of the zone
// outline files written per pumping well.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace quelmora {
struct AnalysisSelection;
}

namespace quelmora::amodel {

namespace files {
inline constexpr const char* SanZona = "sanzona.am";
inline constexpr const char* ZoneIII = "ZoneIII-2";
inline constexpr const char* ZoneII = "ZoneII-2";
} // namespace files

// The line along which the regional head falls: 4 L long, centred on (viewX1 + L / 2,
// viewY1 + W / 2); its upstream end holds H0 + 4 G L, its downstream end H0.
struct FlowLine
{
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    double Head1 = 0, Head2 = 0;
};
// angle: degrees counter-clockwise from +X, the direction in which the head falls.
FlowLine PrepareRegionalFlow(double initialHead, double gradient, double angle, double length,
    double width, double viewX1, double viewY1);
// The head at (x, y) interpolated along the line from end 1. A projection that rounding puts a
// hair before end 1 counts as end 1.
double RegionalHeadAt(const FlowLine& line, double x, double y);

// The angle box while it is typed in: below 0 "0", above 360 "360", otherwise as typed.
std::string ClampAngleText(const std::string& text);
// A box's text above 10000 becomes "10000".
std::string LimitText10000(const std::string& text);

// The arrow of the regional flow on the plane: anchor P at (tx, ty) per cent of the visible
// window, tip and the two barbs; single-precision coordinates.
struct FlowArrow
{
    float Px = 0, Py = 0, Tx = 0, Ty = 0;
    float B1x = 0, B1y = 0, B2x = 0, B2y = 0;
};
FlowArrow FlowArrowPoints(
    double x1, double x2, double y1, double y2, double tx, double ty, double angle);

// The variants only the frame selects (-1, -2), and back.
void SetRegionalFlowVariant(AnalysisSelection& a);
void ResetRegionalFlowVariant(AnalysisSelection& a);

// The frame's settings as its boxes hold them.
struct SanZona
{
    std::string Gradient = "1e-3";
    std::string Angle = "0";
    std::string Porosity = "0.1";
    std::string Porosity2 = "0.1";
    std::string TimeCaptZone = "25";
    std::string ZoneII = "100";
    int Accuracy = -1; // 0 "Rough", 1 "Average", 2 "Accurate", 3 "Manually", -1 none chosen
    std::string StepPerc = "1";
    std::string AngleSearch = "10";
};
// The step and search angle a choice of accuracy sets ("Manually" keeps them).
void AccuracyPreset(SanZona& z, int index);
// Five lines in the printed form.
std::string SanZonaText(const SanZona& z);
// The settings read over those of the frame: nothing (no file) gives zone II "400" and the
// accuracy "Average"; a file gives its nine values. Throws text::FileError for a file that ends
// early or holds something else.
SanZona ReadSanZona(const std::optional<std::string>& text, SanZona frame = {});

// Joins the parts "<name>_<k>" (k = 1..pumpCount) of both zone files in the model folder: each
// part less its closing line break, then a line of one blank. The file is extended when the
// model has one pumping well of positive rate and no boundary, rewritten otherwise. A part
// shorter than a line break is taken whole.
void JoinZoneFiles(const std::string& folder, int pumpCount, float firstRate, int boundaryCode);

} // namespace quelmora::amodel
