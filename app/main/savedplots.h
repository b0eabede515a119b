#pragma once

// Saved plots: a ".sat" description in the test folder and beside it a snapshot folder
// (base + "_QuelmoraPlot/") holding a copy of the test's tables and header, with a memory
// subfolder holding copies of the program-folder settings and fourteen state files. Plain C++:
// the plot window hands over what is on screen as a PlotPictureState and takes it back.

#include "app/dialogs/appearance.h"
#include "core/testdata/session.h"
#include "core/text/freeformat.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quelmora::savedplots {

inline constexpr const char* SnapshotSuffix = "_QuelmoraPlot";
inline constexpr const char* MemoryFolderName = "QuelmoraMemory";
inline constexpr const char* DescriptionExtension = ".sat";

// The settings of the program folder that a saved plot keeps, in the order they are copied.
const std::vector<std::string>& SavedSettingsFiles();
// Those copied back: the same without the interface language, which is never restored.
const std::vector<std::string>& RestoredSettingsFiles();

// The axis limits and intervals as the axis boxes show them.
struct AxisTexts
{
    std::string MinX, MaxX, dX, MinY, MaxY, dY;
    bool operator==(const AxisTexts&) const = default;
};
// A label's text and look.
struct LabelState
{
    std::string Text;
    LabelSettings Look;
    bool operator==(const LabelState&) const = default;
};
// A free text label of the plot; Left and Top in twips.
struct TextLabelState
{
    bool Visible = true;
    float Left = 0.0f;
    float Top = 0.0f;
    std::string Text;
    LabelSettings Look;
    bool operator==(const TextLabelState&) const = default;
};
// What the plot window shows beyond the session: axes, caption and axis titles, free texts.
struct PlotPictureState
{
    AxisTexts Axis;
    std::array<LabelState, 3> Titles; // L_caption, L_TitleX, L_TitleY
    std::vector<TextLabelState> Labels;
    bool operator==(const PlotPictureState&) const = default;
};

// The state of a test that a saved plot replays over the reopened test.
struct SavedTestState
{
    std::string SchemeKey, BoundaryPosition, PlotName;
    int16_t SchemeVariant = 0;
    std::vector<uint8_t> ObsShown, PumpShown, TimeShown; // 1 shown, index 0 is well/time 1
    std::vector<uint8_t> PointFlags; // time-major: time k, well j at (k - 1) * ObsCount + j - 1
    std::array<float, 7> Copies {}; // Thickness, InitialHead, PumpDuration, aquitard, 2nd, 2nd aq.,
                                    // StripWidth
    std::optional<float> WedgeAngle;
    std::vector<std::pair<float, float>> RatesAndHeads; // per pumping well
    std::vector<float> Distances, Offsets; // pumping well major
    std::vector<std::array<float, 5>> WellData; // pumping wells, then observation wells
    std::vector<float> EndDrawdowns; // one per pumping well, by index; may be shorter
};

// ---- the state files, each as its text and its reader (the reader checks the counts given) ----

std::string AxisStateText(const AxisTexts& axis);
AxisTexts ReadAxisState(text::FreeFormatReader& in);
std::string SchemeStateText(const AnalysisSelection& a);
std::string WellSelectionText(
    const Array1D<std::string>& names, const Array1D<std::string>& shown, int count);
std::string TimeSelectionText(const TestData& t);
std::string PointFlagsText(const TestData& t);
// The six copies of the test's geometry: "cTest.s", "cRate.s", "cDist.s", "cLevel.s",
// "cWdata.s", "cLastDd.s" ("cLastDd.s" one line per pumping well, by index from the
// per-observation-well drawdowns at the end of pumping).
std::vector<std::pair<std::string, std::string>> TestCopiesTexts(const TestData& t);
std::string TitleStateText(const std::array<LabelState, 3>& titles);
std::array<LabelState, 3> ReadTitleState(text::FreeFormatReader& in);
std::string TextLabelsText(const std::vector<TextLabelState>& labels);
std::vector<TextLabelState> ReadTextLabels(text::FreeFormatReader& in);

// Every state file of a memory folder written for the session and the plot's picture state.
void WriteStateFiles(
    const std::string& memoryFolder, const Session& session, const PlotPictureState& picture);
// The test state of a memory folder for a test of these counts; a missing or short file throws
// text::FileError naming it, before anything has been changed.
SavedTestState ReadTestState(const std::string& memoryFolder, const TestData& counts);
PlotPictureState ReadPictureState(const std::string& memoryFolder);
// The saved state over the reopened test (same counts as those it was read for).
void ApplyTestState(const SavedTestState& state, Session& session);

// ---- saving and restoring ----

// The snapshot of `base` (the ".sat" file title without its extension) in the test folder:
// written whole into a fresh folder that then replaces the old one, so no file of an earlier
// save survives. A settings file the program folder lacks is left out. Throws text::FileError
// naming the file that failed; the old snapshot is then left as it was.
void SavePlotToFolder(
    const Session& session, const std::string& base, const PlotPictureState& picture);

// Checks the snapshot of `base` whole (the header and tables load as a test, and every state
// file holds what that test needs), then copies the tables and the header into the test folder
// (the header replaced by one rename) and the settings into the program folder. Throws
// text::FileError naming what is missing or broken before anything has been changed.
SavedTestState LoadPlotFromFolder(const Session& session, const std::string& base);

// After the plot is redrawn: "axis.del", "calc.tm" and "calcparam.tm" back from the memory
// folder, or "calc.tm" and "calcparam.tm" removed when the save had none. True when "calc.tm"
// came back.
bool RestoreAxisSettings(const Session& session, const std::string& base);
bool RestoreCalcFiles(const Session& session, const std::string& base);

// The snapshot folder of `base` in the test folder (ending in "/") and its memory folder.
std::string SnapshotFolder(const std::string& testFolder, const std::string& base);
std::string MemoryFolder(const std::string& testFolder, const std::string& base);

// File > Load plot > Delete: the description and the snapshot folder; a snapshot folder that is
// already gone is no failure.
void DeleteSavedPlot(const std::string& testFolder, const std::string& satName);
// The ".sat" files of a folder, sorted by name.
std::vector<std::string> SavedPlotNames(const std::string& testFolder);

// ---- the calculated curves of a saved plot ----

struct CurveStyle
{
    int Width = 0;
    int32_t Color = 0;
};
struct CalcBlock
{
    CurveStyle Style;
    std::vector<std::pair<float, float>> Points; // world x, y
};
struct CalcCurves
{
    std::optional<std::string> MethodName; // the method the blocks show; none for no block
    std::vector<CalcBlock> Blocks; // empty for a bisecting line
};
// The blocks of a "calc.tm" text and their styles: "Xcalc_" + well name takes that well's entry
// of `wellStyles` (per observation well 1.., an unknown well 1 pixel black), "Xcalc" alone
// width 0 colour 0, "...Line" and "...HLin" the straight line's style, "...Type" the type
// curve's, any other the block before's. A first header ending in "bisect" draws nothing.
CalcCurves ReadCalcCurves(const std::string& text, const Array1D<std::string>& obsNames,
    const std::vector<std::optional<CurveStyle>>& wellStyles, CurveStyle lineStyle,
    CurveStyle typeStyle);

} // namespace quelmora::savedplots
