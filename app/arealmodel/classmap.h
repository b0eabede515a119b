#pragma once

// The classed post map without Qt: the class count's limits, the class table built from a value
// range (equal or geometric widths, interpolated or random colours), the class a block value falls
// into, and the blocks whose centre lies inside the pit.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelmora::amodel {

// Colours are &H00BBGGRR.
constexpr std::int32_t ClassWhite = 0xFFFFFF;

constexpr std::int32_t ClassRgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

struct ValueClass
{
    float lower = 0; // v >= lower
    float upper = 0; // v < upper; the last class also takes v == upper
    std::int32_t colour = 0;
};

// A class count typed or computed: rounded (ties to even) and held within 1..999; not a number
// gives 1.
int ClampClassCount(double count);

// The count box on leaving: the magnitude of the typed number's whole part ("2E2" is 200), held
// within 1..999, as plain text.
std::string ClassCountText(std::string_view typed);

// The count from the range and the interval; nullopt when the interval is 0 (the table stays).
std::optional<int> ClassCountFromInterval(double min, double max, double interval);

struct ClassSetup
{
    double min = 0, max = 0;
    double interval = 0; // width when multiplier == 1
    double multiplier = 1; // ratio of consecutive widths
    int count = 10; // used as it stands when multiplier != 1
    std::int32_t from = 0xFFFF00, to = 0x0000FF;
    bool random = false;
};

// The class table. With multiplier 1 the count comes from the interval (nothing is built when the
// interval is 0) and the last class ends at max whatever its width. `uniform` draws in [0, 1) and
// is used only for random colours, three draws per class, red first.
std::vector<ValueClass> BuildClasses(
    const ClassSetup& setup, const std::function<double()>& uniform);

// The process-wide generator of random colours, shared by the map and the classes dialog: a fixed
// seed, so a session's colours repeat from one start of the program to the next. Draws in [0, 1);
// for the interface thread only.
double SharedUniform();

// The colour a block record gets: white for an inactive block (1E-30), the first class taking the
// value (head := initialHead - v in head mode), or nullopt when no class takes it (the slot keeps
// its colour). The value is first rounded to seven significant digits, as a table cell shows it.
std::optional<std::int32_t> ClassColour(
    const std::vector<ValueClass>& classes, float value, bool head, float initialHead);

// A colour chosen for a class: black is stored as RGB(1, 0, 0) so it stays apart from "no colour".
std::int32_t StoredClassColour(std::int32_t chosen);

struct PitPoint
{
    float x = 0, y = 0;
};

enum class PitShape { Polygon, Square, Circle, Other };

struct PitOutline
{
    PitShape shape = PitShape::Other;
    std::vector<PitPoint> vertices; // polygon: the start points of its edges, closed implicitly
    float xc = 0, yc = 0, half = 0; // square and circle: centre and half size
};

bool InsidePit(const PitOutline& pit, float x, float y);

// Record numbers within one layer (0-based, row by row from row 1) of the blocks whose centre lies
// inside the pit; x0, y0 is the grid's lower left corner.
std::vector<int> PitBlocks(
    const PitOutline& pit, int nx, int ny, float dx, float dy, float x0, float y0);

// The dialog's settings as "class.am" holds them: the boxes and the class bounds as texts, the
// colours and the check boxes as numbers.
struct ClassRowText
{
    std::string lower, upper;
    std::int32_t colour = 0;
};

struct ClassSettings
{
    std::string count = "10";
    std::vector<ClassRowText> rows;
    std::string min, max, interval, multiplier = "1";
    bool allTimes = true;
    std::int32_t from = 0xFFFF00, to = 0x0000FF;
    bool random = false;
    bool selectPit = true;
    std::int32_t pitColour = 0xC0FFFF;
};

// The file text, one class line per table row. A box left empty is written as 0 so the values
// after it keep their places when read.
std::string ClassFileText(const ClassSettings& settings);

// Reads a file written by ClassFileText over `current`: a file ending before its pit line keeps
// the pit settings of `current`. A class count outside 1..999 or a short file throws
// text::FileError.
ClassSettings ReadClassFile(
    std::string text, const std::string& fileName, const ClassSettings& current);

} // namespace quelmora::amodel
