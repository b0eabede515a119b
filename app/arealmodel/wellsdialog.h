#pragma once

// The rules of the wells and times dialog without Qt: the scheme rule for screen depths, new
// and deleted wells, the distance table, the Layer buttons, the model times (generation, the
// count box, "runtime.am") and the set of file changes that Apply commits.
#include "app/arealmodel/arealmodel.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quelmora::amodel {

// Schemes that place the screens by depth: their Z and screen boxes edit the "well2.am" pair.
bool PumpDepthScheme(const std::string& schemeKey);
bool ObsDepthScheme(const std::string& schemeKey);

// The wells of the dialog: its own copy of the pumping and observation wells (the well fields of
// an ArealModel) and, per pumping well, the variable-rate file that belongs to it ("<k>.amr").
struct WellSet
{
    ArealModel Wells;
    // Index k (1..WellCount): the content of well k's rate file, nothing when it has none.
    std::vector<std::optional<std::string>> Rates;
    // The rate files as the model folder holds them (index k), as far as this dialog knows.
    std::vector<std::optional<std::string>> RatesOnDisk;
    // The highest well number whose rate file Apply answers for: deleting wells leaves numbers
    // beyond the new count whose files must go.
    int RateSlots = 0;
};

// Reads the model folder's wells (pumping, observation) and their rate files.
WellSet LoadWellSet(const std::string& folder);
// Keeps Rates as long as the pumping list (new wells have no rate file).
void SyncRateSlots(WellSet& set);

// A new pumping well "<n>w" at (x, y) copying everything else from well `current`; a new
// observation well "<n>p" copying observation well `current`, or, for the first, the depths of
// pumping well 1 and black.
void NewPumpingWell(WellSet& set, int current, float x, float y);
void NewObsWell(ArealModel& w, int current, float x, float y);
// Removes pumping well k (the later wells move up with their rate files) or observation well k.
void DeletePumpingWell(WellSet& set, int k);
void DeleteObsWell(ArealModel& w, int k);

// The distance from a pumping well (i) to another well at (x, y): never below the well's radius,
// so a well's distance to itself reads as its radius.
float WellDistance(const ArealModel& w, int i, float x, float y);
// Distance from (x, y) to the straight line through the first boundary line's ends.
double DistPointLine(const ArealModel& m, double x, double y);
// The text of a distance cell: two decimals, ".".
std::string DistanceText(double d);

// "layer.am": the screen length that the scheme "LeakyLine" takes (the number after five text
// fields), and the thickness and top of the first aquifer layer (kind 1) of the layer records.
float ReadLeakyLineScreen(const std::string& layerText);
std::pair<float, float> ReadAquiferLayerDepth(const std::string& layerText);
// The screen (depth of its centre, length) the Layer button gives, or nothing for a scheme it
// does not serve. thickness: the model thickness; head: the static level.
std::optional<std::pair<float, float>> LayerScreen(const std::string& schemeKey, bool obs,
    float thickness, float head, const std::string& layerText);

// Model times, days.
struct ModelTimes
{
    std::string First = "1", Duration = "10", Count = "2"; // the three boxes
    std::vector<std::string> Rows { "1", "10" }; // the list, one text per row
};
// The times of folder's "runtime.am", else of the application folder's; nothing when neither
// holds one. A malformed file throws text::FileError.
std::optional<ModelTimes> LoadModelTimes(const std::string& folder, const std::string& appFolder);
// Times growing by a constant factor from the first to (up to rounding) the duration; the first
// row keeps the box's text. n below 2 counts as 2.
std::vector<std::string> GeometricTimes(const std::string& firstText, double duration, int n);
// n equal steps of duration / n; the last row is the duration itself.
std::vector<std::string> EqualTimes(const std::string& durationText, int n);
// The characters typed into the count box; a count the dialog sets itself may be longer.
constexpr int TimeCountTyped = 4;
// The count box when left: the whole part of the magnitude, at least 2, in at most `width`
// digits (the characters the box holds).
std::string TimeCountOnLeave(const std::string& text, int width = TimeCountTyped);
// "runtime.am" from the boxes and the rows (non-numeric rows write 0).
std::string ModelTimesText(const ModelTimes& t);

// Everything Apply writes into the model folder: the well files (the observation files removed
// when no observation well is left), "runtime.am", and the rate files that changed.
std::vector<FileChange> ApplyChanges(const WellSet& set, const ModelTimes& times);
// After a successful commit: the folder holds what the set says.
void MarkApplied(WellSet& set);

} // namespace quelmora::amodel
