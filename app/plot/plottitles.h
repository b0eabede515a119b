#pragma once

// The plot caption and the two axis titles of a plot kind.

#include <string>

namespace quelmora::plot {

struct PlotTitles
{
    std::string Caption; // empty while the axis titles are shown
    std::string XTitle;
    std::string YTitle;
};

struct TitleOptions
{
    bool IsEnglish = true;
    bool AxisClassic = false; // "Logarithmic scale"
    bool AxisTitle = false; // "Show axis title"
};

// The caption is the plot name, with the corrected drawdown written out as s(2m-s) under the
// water-table schemes; it is split at its last "-" into the Y title (before) and the X title
// (after); a title in brackets loses them; the bare titles s, Q, t (and t ^ n when
// timePower is exactly 1) get their unit; on logarithmic axes the lg titles become the plain
// quantity with its unit.
PlotTitles CaptionGraf(const std::string& plotName, const std::string& schemeKey, float timePower,
    const TitleOptions& options);

// A title the plot gives itself with a unit ("s, m", "Q, m3/day", "t, day", "r, m" and their
// Russian forms) in the language asked; any other title, one the user typed included, as it is.
std::string TitleInLanguage(const std::string& title, bool english);

// Caption of the plot window; the main window sets it again when the language changes while a
// test is open.
std::string MainPlotCaption(bool english);

// The descriptive title of a plot kind for the caption (Russian whatever the interface
// language); the plot kind itself for kinds without one.
std::string DescriptiveTitle(const std::string& plotName);

} // namespace quelmora::plot
