#pragma once

// Wells taken from elsewhere into the wells dialog, without Qt: another model's wells, a pumping
// test's wells, rates, rate steps, radii, coordinates and times, and a plain text file of wells.
// Every reader reads everything it needs before it hands anything back, so a failure (a
// text::FileError naming the file) leaves the dialog as it was.
#include "app/arealmodel/arealmodel.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace quelmora::amodel {

// The first file of a folder whose name ends in `extension` (".atm", ".oat"; letter case
// ignored, names in order), or nothing.
std::optional<std::string> FirstFileWithExtension(
    const std::string& folder, const std::string& extension);

// The layer records of a "layer.am" text: thicknesses of layers 1..5 up to the first aquifer
// layer (kind 1), and its number (0 when none is marked). A short file gives what it holds.
struct LayerStack
{
    int Aquifer = 0;
    std::array<float, 6> Thickness {};
};
LayerStack ReadLayerThicknesses(const std::string& modelFolder);
// Screens in the middle of the aquifer layer with its full thickness (0 and 0 with none).
void PlacePumpingScreensInAquifer(ArealModel& w, const LayerStack& layers);
void PlaceObsScreensInAquifer(ArealModel& w, const LayerStack& layers);
// Whether the wells of the model in `folder` keep their screen depths in the open model
// (modelFolder, model file testName + ".atm"): the model files' first two items agree (or are
// (0, 1) against (1, 0)) and the layer thicknesses and kinds agree. Missing items of a model
// file read as 0; a layer file that cannot be read makes the models differ.
bool SameLayerStructure(
    const std::string& folder, const std::string& modelFolder, const std::string& testName);

// The pumping wells of another model's "well.am" and "well2.am" with the rate files of that
// folder (index k, nothing where a well has none); screens re-placed when the layers differ.
struct PumpingImport
{
    ArealModel Wells;
    std::vector<std::optional<std::string>> Rates;
};
PumpingImport ReadPumpingWellsFrom(
    const std::string& folder, const std::string& modelFolder, const std::string& testName);
// Another model's observation wells; nothing when the folder has no "obswell.am".
std::optional<ArealModel> ReadObsWellsFrom(
    const std::string& folder, const std::string& modelFolder, const std::string& testName);
// The pumping or the observation well fields of `from` replace those of `to`.
void TakePumpingWells(ArealModel& to, const ArealModel& from);
void TakeObsWells(ArealModel& to, const ArealModel& from);

// A pumping test as model wells: the header's wells, the rates of "q.at", the radii of
// "radius.at", the coordinates of "wellcoord.e", the steps of "dqstep.at" as rate files (every
// well with steps gets the variable-rate flag) and the pumping-period times of "dd_p.at".
// Screens lie in the open model's aquifer layer.
struct TestImport
{
    ArealModel Wells;
    std::vector<std::optional<std::string>> Rates; // index k = pumping well k
    std::optional<std::vector<std::string>> Times; // row texts, when the test brings times
};
TestImport ImportWellsFromTest(const std::string& testFolder, const std::string& modelFolder);

// One line of a text file of wells: X, Y (and the rate Q for pumping wells), then the name.
struct TextWell
{
    double X = 0, Y = 0, Q = 0;
    std::string Name;
};
// Every line up to the first that does not read as a record (blank lines are passed over).
std::vector<TextWell> ReadWellText(const std::string& text, bool pumping);
// Appends the records: pumping wells copy well `current` apart from X, Y, Q and the name;
// observation wells copy observation well `current`, or, added to an empty list, take the depths
// of pumping well 1 and black.
void AppendTextWells(ArealModel& w, const std::vector<TextWell>& wells, bool pumping, int current);

} // namespace quelmora::amodel
