#pragma once

// The conversion of an areal model into a pumping-test folder, without Qt: the model's pumping
// wells become the test's pumping wells with their rates and rate steps, the chosen wells its
// observation wells, and the model's drawdown at each of them at every model time its drawdown
// table; the geometry comes from the set-up the analytical core uses for a model point.
#include "app/arealmodel/arealmodel.h"
#include "app/arealmodel/pointcalc.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quelmora {
struct TestData;
}

namespace quelmora::amodel {

// The point lists of the export: the pumping wells, and the candidates (pumping wells first, then
// the observation wells) with their choice; all chosen after WriteWellQuelmoraProject.
struct ExportLists
{
    std::vector<std::string> PumpWells;
    std::vector<std::string> Candidates;
    std::vector<bool> Chosen;
};
ExportLists WriteWellQuelmoraProject(const ArealModel& m);

// The target of a chosen header file: its folder (ending with "/") and the test name (the title
// less its four-character extension).
struct TestTarget
{
    std::string Folder;
    std::string Name;
};
TestTarget TestTargetOf(const std::string& path, const std::string& fileTitle);
// Whether a folder is the program folder (which never takes a test's files).
bool IsProgramFolder(const std::string& folder, const std::string& appFolder);
// Whether the folder holds a test's tables ("*.at", "*.e"), and their removal with "*.eat".
bool HoldsTestFiles(const std::string& folder);
void DeleteTestFiles(const std::string& folder);

// The tables of one conversion: per point its name, coordinates, drawdown at every model time,
// distance and vertical offset from every pumping well; the well table (boundary distance,
// screen-centre depth, second boundary distance, screen length, radius) of the pumping wells,
// then of the points.
struct ConversionTables
{
    std::vector<float> Times;
    std::vector<std::string> Names;
    std::vector<std::pair<float, float>> Coordinates;
    std::vector<std::vector<float>> Drawdowns; // [point][time]
    std::vector<std::vector<float>> Distances; // [point][pumping well]
    std::vector<std::vector<float>> Offsets;
    std::vector<std::array<float, 5>> WellRows;
};
// Evaluates the chosen points (the point model's well data, the model's names and coordinates).
// progress(t) is told each time row of a point. Throws text::FileError as PrepareCalcPoint.
ConversionTables ConvertModelPoints(Session& s, const PointModel& pm, const ArealModel& m,
    const ExportLists& lists, const std::function<void(int)>& progress = {});

// The test's files, in their order: the header, the drawdowns, rates and steps, geometry and
// conditions, and the coordinates for the well import. ReflectionCount 0 becomes 20 in the
// session first.
std::vector<std::pair<std::string, std::string>> TestFilesFromModel(Session& s, const ArealModel& m,
    const ConversionTables& t, const std::string& modelFolder, const std::string& testName);
// Writes them all or nothing (temporary files renamed when every one is written).
void WriteTestFromModel(
    const std::string& folder, const std::vector<std::pair<std::string, std::string>>& files);

// The rate of pumping well i at time t: that of the first step ending at t or later, and after
// the last step ends, the last step's rate (the core goes on with it).
float RateAt(const TestData& test, int i, float t);

} // namespace quelmora::amodel
