#pragma once

// What the main window's menu commands decide without widgets: the help topic of
// Help > Contents, the small-plot items of the View menu, the inversion of the pair plots, the
// data table as a dat-file and the folder in which a plot may be saved.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quelmora::commands {

// The window that is active when Help > Contents is chosen.
enum class ActiveWindow { Other, RadialGrid, ArealModelWithFrame, ArealModelWithoutFrame };
// The topic: the radial grid and areal model windows have their own; otherwise the scheme's
// topic (1000 with no scheme), 0 for a scheme or variant the help does not know.
int32_t HelpContentsTopic(ActiveWindow active, std::string_view schemeKey, int schemeVariant);

// The View menu's small plots: index 2 is "s - lg(t)", indexes 3 to 11 are rebuilt for every
// opened test.
inline constexpr int FirstBuiltSmallPlot = 3;
inline constexpr int LastSmallPlot = 11;
struct SmallPlotItem
{
    int Index;
    std::string Caption;
    bool Enabled;
};
// Items 3 to 11 for a test: the distance kinds need one pumping well, the head kinds an initial
// head, the rate kinds the measured rates ("dq.at").
std::vector<SmallPlotItem> SmallPlotItems(int pumpCount, float initialHead, bool measuredRates);
// The ten kinds a small plot window can show (its caption).
bool IsSmallPlotKind(std::string_view caption);

// Tools > Inversion: "s1 <-> s2" becomes "s2 <-> s1", anything else "s1 <-> s2".
std::string NextInversionTooltip(std::string_view tooltip);
bool PairsInvertedByTooltip(std::string_view tooltip);

// File > Save dat-file: the headings quoted and joined by commas, then every row's cells each
// followed by a blank; every line ends in CR LF. `cells` holds the table's rows, row 0 the
// headings.
std::string DatFileText(const std::vector<std::vector<std::string>>& cells);

// A plot is saved only into the test folder itself; both folders are compared as canonical
// paths (so "a/./b/" and a link to the same folder agree, and a subfolder does not).
bool SameFolder(const std::string& a, const std::string& b);

} // namespace quelmora::commands
