#pragma once

#include <string>
#include <vector>

namespace quelmora::okb2d {

// One nested structure of the variogram. Only the power model is offered:
// gamma(h) = c * h^omega for h > 0, isotropic (anisotropy ratio 1).
struct Structure
{
    int type = 4;
    double omega = 1.0; // power, 0 < omega < 2
    double c = 0.0; // coefficient (the slope for omega = 1)
    double azimuth = 0.0; // accepted; without anisotropy it changes nothing
    double ratio = 1.0;
};

// The parameter file, item by item in the order of its lines.
struct KrigingParams
{
    std::string dataFile;
    int xColumn = 1, yColumn = 2, valueColumn = 3;
    int columnsLine = 0; // line of the three columns, for messages about the data file
    double tmin = -1.0e21, tmax = 1.0e21; // a value is used when tmin <= v < tmax
    std::string outputFile = "okb2d.out"; // the default until the file names another
    int debugLevel = 0;
    std::string debugFile;
    int nx = 1, ny = 1;
    double xmn = 0, xsiz = 1, ymn = 0, ysiz = 1;
    int ndmin = 1, ndmax = 16;
    double radius = 1.0;
    double nugget = 0.0;
    std::vector<Structure> structures;
};

// Reads the parameter file: every line up to the one that starts with "START OF PARAMETERS:" is
// skipped, then one line per item group; numbers may be followed by any text on their line.
// Fills params as it goes (so outputFile names the output once its line has been read) and
// throws text::FileError naming the file and line at the first fault.
void ReadKrigingParams(const std::string& path, KrigingParams& params);
// The same from a text already in memory; fileName is for messages.
void ParseKrigingParams(std::string text, const std::string& fileName, KrigingParams& params);

// One point of the data file (all columns read; the three named ones taken).
struct Datum
{
    double x = 0, y = 0, value = 0;
};

// Reads the point file: a title line, the number of columns, one name line per column, then rows
// of that many numbers. Returns every row's x, y and value; throws text::FileError.
std::vector<Datum> ReadPointData(
    const std::string& path, const KrigingParams& params, const std::string& paramFile);
std::vector<Datum> ParsePointData(std::string text, const std::string& fileName,
    const KrigingParams& params, const std::string& paramFile);

} // namespace quelmora::okb2d
