#pragma once

#include "core/testdata/vbarray.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quelmora {
struct Session;
}

namespace quelmora::amodel {

// The fixed configuration every model opens in, whatever its files hold: one 45 m layer of a
// 2000 m x 1000 m model, scheme "Theis", no boundary.
inline constexpr double FixedModelLength = 2000.0;
inline constexpr double FixedModelWidth = 1000.0;
inline constexpr double FixedModelThickness = 45.0;
inline constexpr int32_t FixedLayerColor = 0xC08000;
inline constexpr int32_t WhiteColor = 0xFFFFFF;

// The model files, by the names the model folder holds them under (matched without regard to
// letter case).
namespace files {
inline constexpr const char* Layer = "layer.am";
inline constexpr const char* Wells = "well.am";
inline constexpr const char* Wells2 = "well2.am";
inline constexpr const char* ObsWells = "obswell.am";
inline constexpr const char* ObsWells2 = "obswell2.am";
inline constexpr const char* Times = "runtime.am";
inline constexpr const char* Bound = "bound.am";
// In the application folder: the share of the window height given to the cross-section, %.
inline constexpr const char* SectionScale = "scale.am";
} // namespace files

// The state of one open areal model. Lengths in metres, rates in m3/day, colours r + 256 g +
// 65536 b. Per-well arrays run 0..count and hold their data from 1.
struct ArealModel
{
    double ModelLength = 0.0;
    double ModelWidth = 0.0;
    double ModelThickness = 0.0;
    double ModelX0 = 0.0;
    double ModelY0 = 0.0;
    int16_t AquitardOption = -1;
    int16_t BoundaryCode = 0;
    uint8_t LayerCount = 1;
    uint8_t CurrentLayer = 1;
    int16_t SelWell = 0;
    int16_t SelObsWell = 0;

    int16_t WellCount = 0;
    int32_t ObsWellCount = 0;
    Array1D<std::string> NameWell;
    Array1D<float> XWell, YWell, ZWell, LWell;
    Array1D<uint8_t> TransparentWell;
    Array1D<int32_t> ColWell;
    Array1D<float> RwWell, RateWell;
    Array1D<uint8_t> VarRateWell;
    Array1D<float> ZWell2, LWell2;
    Array1D<std::string> NameObsWell;
    Array1D<float> XObsWell, YObsWell, ZObsWell, LObsWell;
    Array1D<int32_t> ColObsWell;
    Array1D<float> ZObsWell2, LObsWell2;

    int32_t GridNx = 0, GridNy = 0;
    float BlockDx = 0.0f, BlockDy = 0.0f;
    float StepX = 0.0f, StepY = 0.0f;
    float HeadAboveTop = 0.0f;
    Array1D<float> LayerThickness { 5 };
    Array1D<int32_t> LayerColor { 5 };
    Array1D<uint8_t> LayerKind { 5 };
    int32_t PlaneBackColor = WhiteColor;
    float SectionPercent = 0.0f;
    int32_t BlockIx = 0, BlockIy = 0;
    int32_t TimeLayer = 0;
    float X1 = 0.0f, X2 = 0.0f, Y1 = 0.0f, Y2 = 0.0f;
    int32_t CurColor = 0x808040;
    int32_t BlockColor = 0;
    float BlockValue = 0.0f;
    std::string GridFile;
    double HeadFlow1 = 0.0, HeadFlow2 = 0.0;
    double XFlow1 = 0.0, YFlow1 = 0.0, XFlow2 = 0.0, YFlow2 = 0.0;
    double XBound1 = 0.0, YBound1 = 0.0, XBound2 = 0.0, YBound2 = 0.0;
    double XScale = 0.0, YScale = 0.0;
    double LengthScale = 0.0;
    double XScalePerc = 0.0, YScalePerc = 0.0;
    int16_t IndexText = 0;
    Array1D<float> LeftText, TopText;
    Array1D<int16_t> TypeText;
    double XPit = 0.0, YPit = 0.0;
    double SizePit = 0.0;
    float DepthPit = 0.0f;
    Array1D<double> XPitPoly, YPitPoly;

    // What the layer file and the loader hand to the process session.
    float InitialHead = 0.0f;
    std::string SchemeKey = "Theis";
    int16_t TimeCount = 0;
    Array1D<float> Times;
};

// The visible window becomes the model rectangle.
void minmax(ArealModel& m);

// The readers; each throws text::FileError naming the file and the line of the first item that
// is missing or malformed. folder and appFolder end with "/".
//
// "layer.am": only the static level (fourth item) is taken; the geometry and the single layer
// are the fixed ones. "scale.am" of the application folder gives SectionPercent.
void ReadLayerFile(ArealModel& m, const std::string& folder, const std::string& appFolder);
// "well.am" and "well2.am". A model without a pumping well is malformed (its calculation centre
// is the mean of the wells). A missing rate-flag line gives the flag 0.
void ReadWellFiles(ArealModel& m, const std::string& folder);
// "obswell.am" and "obswell2.am"; no "obswell.am" gives no observation well.
void ReadObsWellFiles(ArealModel& m, const std::string& folder);
// "bound.am": the boundary line's ends XBound1, YBound1, XBound2, YBound2 (m) and the strip width
// (m), one number each; the width is returned in single precision.
float ReadBoundFile(ArealModel& m, const std::string& folder);
// "runtime.am": the model times, days.
void InputTimeModel(ArealModel& m, const std::string& folder);

// Opens a model folder in the fixed configuration: every file is read into a fresh model, so a
// failure leaves nothing half-loaded and writes nothing. A missing "scale.am" in the
// application folder is first copied from the shipped defaults of resourceFolder.
ArealModel LoadModel(
    const std::string& folder, const std::string& appFolder, const std::string& resourceFolder);
// The process-wide values an opened model sets: the static level, the thickness, the model
// times, the scheme.
void ApplyModelToSession(const ArealModel& m, Session& session);

// The texts of the well files, in the printed form the model's other readers expect.
std::string WellFileText(const ArealModel& m);
std::string Well2FileText(const ArealModel& m);
std::string ObsWellFileText(const ArealModel& m);
std::string ObsWell2FileText(const ArealModel& m);

// One change of a model folder: a file's new content, or its removal (no content).
struct FileChange
{
    std::string Name;
    std::optional<std::string> Content;
};

// Commits several files of one folder together: every new content is written to a temporary
// file first, then the old files are set aside and the new ones renamed into place. A failure
// at any step puts every old file back and throws text::FileError; the folder is then as it was.
// A file without write permission is refused before anything is written.
void CommitModelFiles(const std::string& folder, const std::vector<FileChange>& changes);

// The changes that rewrite the pumping-well or the observation-well files.
std::vector<FileChange> WellFileChanges(const ArealModel& m);
std::vector<FileChange> ObsWellFileChanges(const ArealModel& m);
void WriteWellFiles(const ArealModel& m, const std::string& folder);
void WriteObsWellFiles(const ArealModel& m, const std::string& folder);

// After a change of the model's size: every screen fills the current layer, centred in it; the
// well files are rewritten (the observation-well files when "obswell.am" exists).
void FitScreensToLayer(ArealModel& m, const std::string& folder);

// Plane edits. AddWellAt appends well n named "<n>w" copying well n - 1; AddObsWellAt appends
// "<n>p" copying the previous observation well, or the screen of pumping well 1 for the first.
void AddWellAt(ArealModel& m, float x, float y);
void AddObsWellAt(ArealModel& m, float x, float y);
// The variable-rate file of pumping well k: "<k>.amr".
std::string RateFileName(int k);
// Removes pumping well SelWell and returns the folder changes that go with it: the well files
// and the variable-rate files "<k>.amr" of the later wells, renamed down with their wells (the
// deleted well's own file is removed), so no well takes over another's rates.
// amrContents holds the content of "<k>.amr" at index k, nothing where there is none.
std::vector<FileChange> DeleteSelWell(
    ArealModel& m, const std::vector<std::optional<std::string>>& amrContents);
// Reads the contents of "<k>.amr" for k = 1..WellCount (index k; nothing for absent files).
std::vector<std::optional<std::string>> ReadRateFiles(
    const ArealModel& m, const std::string& folder);
void DeleteSelObsWell(ArealModel& m);

} // namespace quelmora::amodel
