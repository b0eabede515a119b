/*
 * Holds decisions behind menu commands as plain functions of their arguments, so a caller passes
 * in the window, scheme or table state and applies the result itself. The small-plot functions
 * share a set of captions: SmallPlotItems builds the menu entries and IsSmallPlotKind recognises a
 * caption, which must match character for character. The pair inversion has no flag of its own;
 * the tooltip text is the state that the two tooltip functions advance and read.
 */
#include "commandrules.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace quelmora::commands {

namespace fs = std::filesystem;

int32_t HelpContentsTopic(ActiveWindow active, std::string_view key, int variant)
{
    // The active window outranks the scheme: only Other goes on to look at the key and the
    // variant.
    switch (active) {
    case ActiveWindow::RadialGrid:
        return 3210;
    case ActiveWindow::ArealModelWithFrame:
        return 3200;
    case ActiveWindow::ArealModelWithoutFrame:
        return 3600;
    case ActiveWindow::Other:
        break;
    }
    // Fracture and HorWell choose by variant and return here, so they need no entry in the table
    // below. Fracture variants 0 to 2, 3 to 4 and 5 to 6 share a topic each; 7 or -1 gives 0.
    if (key == "Fracture")
        return variant >= 0 && variant <= 2 ? 30010
            : variant <= 4 && variant >= 3  ? 30020
            : variant <= 6 && variant >= 5  ? 30030
                                            : 0;
    if (key == "HorWell")
        return variant == 0                ? 60010
            : variant == 1 || variant == 2 ? 60020
            : variant == 3 || variant == 4 ? 60030
                                           : 0;
    // Keys are compared whole and with case, so a prefix such as "Theis" does not catch "Theis-I".
    // The empty key is the entry for no scheme.
    static const std::pair<const char*, int32_t> topics[] = { { "", 1000 }, { "Theis", 21100 },
        { "Theis-I", 21210 }, { "Theis-II", 21220 }, { "Theis-I-I", 21310 },
        { "Theis-II-II", 21320 }, { "Theis-I-II", 21330 }, { "Theis-I^I", 21410 },
        { "Theis-II^II", 21420 }, { "Theis-I^II", 21430 }, { "Theis-I-I-I", 21510 },
        { "Theis-I-I-II", 21520 }, { "Theis-II-II-I", 21530 }, { "Theis-II-II-II", 21540 },
        { "Theis-I-II-I", 21550 }, { "Theis-I-II-II", 21560 }, { "Point", 22100 },
        { "Point-I", 22210 }, { "Point-II", 22220 }, { "Point-I-I", 22310 },
        { "Point-II-II", 22320 }, { "Point-I-II", 22330 }, { "Line", 23100 }, { "Line-I", 23210 },
        { "Line-II", 23220 }, { "Line-I-I", 23310 }, { "Line-II-II", 23320 },
        { "Line-I-II", 23330 }, { "Line-II-II-(I)", 23410 }, { "Line-II-II-(II)", 23410 },
        { "Line-II-II-(I-I)", 23420 }, { "Line-II-II-(II-II)", 23420 },
        { "Line-II-II-(I-II)", 23420 }, { "Unconf", 24100 }, { "Unconf-I", 24200 },
        { "Unconf-II", 24200 }, { "Unconf-I-I", 24200 }, { "Unconf-II-II", 24200 },
        { "Unconf-I-II", 24200 }, { "Leaky", 25110 }, { "Leaky-I", 25120 }, { "Leaky-II", 25120 },
        { "Leaky-I-I", 25120 }, { "Leaky-II-II", 25120 }, { "Leaky-I-II", 25120 },
        { "LeakyUnconst", 25200 }, { "LeakyCapasity", 25300 }, { "LeakyLine", 25400 },
        { "TwoUnconf", 26000 }, { "HeteroLine", 27000 }, { "River", 28000 },
        { "Multilayers", 29000 }, { "Multilayers2", 29000 }, { "Slope", 31000 },
        { "Constant head", 40000 }, { "Slug test", 50000 } };
    for (const auto& [name, topic] : topics)
        if (key == name)
            return topic;
    return 0;
}

std::vector<SmallPlotItem> SmallPlotItems(int pumpCount, float initialHead, bool measuredRates)
{
    // The order is fixed by the index: entry 0 belongs to item 3 and entry 8 to item 11. The
    // numeric tests in the loop rely on it too, so a caption cannot move without them.
    static const char* const captions[]
        = { "s - lg(t / r ^ 2)", "s - lg(r)", "lg(s) - lg(t / r ^ 2)", "lg(s) - lg(t)", "s - t ^ n",
              "H - t", "H - lg(t)", "Q - t", "Q - lg(t)" };
    std::vector<SmallPlotItem> items;
    for (int i = FirstBuiltSmallPlot; i <= LastSmallPlot; ++i) {
        bool enabled = true;
        // Items 3 to 5 are the captions containing r, the distance to the pumping well, which is
        // not a single value once there are several pumps.
        if (i <= 5 && pumpCount > 1)
            enabled = false;
        if ((i == 8 || i == 9) && initialHead == 0.0f)
            enabled = false;
        if ((i == 10 || i == 11) && !measuredRates)
            enabled = false;
        items.push_back({ i, captions[i - FirstBuiltSmallPlot], enabled });
    }
    return items;
}

bool IsSmallPlotKind(std::string_view caption)
{
    static const char* const kinds[]
        = { "s - lg(t / r ^ 2)", "s - lg(t)", "s - lg(r)", "lg(s) - lg(t)", "lg(s) - lg(t / r ^ 2)",
              "s - t ^ n", "H - t", "H - lg(t)", "Q - t", "Q - lg(t)" };
    return std::any_of(
        std::begin(kinds), std::end(kinds), [caption](const char* k) { return caption == k; });
}

std::string NextInversionTooltip(std::string_view tooltip)
{
    // Starting from an empty tooltip, the calls give "s1 <-> s2", then "s2 <-> s1", then the first
    // again; PairsInvertedByTooltip is true for the first of these.
    return tooltip == "s1 <-> s2" ? "s2 <-> s1" : "s1 <-> s2";
}

bool PairsInvertedByTooltip(std::string_view tooltip) { return tooltip == "s1 <-> s2"; }

std::string DatFileText(const std::vector<std::vector<std::string>>& cells)
{
    std::string out;
    // The heading loop reads cells[0], so a table without rows has to leave here, with an empty
    // text.
    if (cells.empty())
        return out;
    for (size_t c = 0; c < cells[0].size(); ++c)
        out += (c ? ",\"" : "\"") + cells[0][c] + "\"";
    out += "\r\n";
    for (size_t r = 1; r < cells.size(); ++r) {
        // Headings t and s over a row 1, 2 give "t","s" and then 1 2 with a blank after the 2 as
        // well. Each row is written at its own length.
        for (const std::string& cell : cells[r])
            out += cell + " ";
        out += "\r\n";
    }
    return out;
}

bool SameFolder(const std::string& a, const std::string& b)
{
    // The error_code overloads report a failure instead of throwing; a path that cannot be
    // resolved then counts as a different folder. weakly_canonical also accepts a path whose last
    // parts do not exist.
    std::error_code ea, eb;
    const fs::path ca = fs::weakly_canonical(fs::path(a), ea);
    const fs::path cb = fs::weakly_canonical(fs::path(b), eb);
    if (ea || eb)
        return false;
    // A trailing separator leaves an empty last element; compare without it.
    auto strip = [](fs::path p) {
        std::string s = p.string();
        // The size test keeps the root "/" from becoming an empty string.
        while (s.size() > 1 && s.back() == '/')
            s.pop_back();
        return s;
    };
    return strip(ca) == strip(cb);
}

} // namespace quelmora::commands
