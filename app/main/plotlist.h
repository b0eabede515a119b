#pragma once

// Which plot kinds the plot choice dialog offers for the open test, and where their option
// buttons stand. Plain C++: the dialog creates one option per entry.

#include <string>
#include <vector>

namespace quelmora {

struct Session;
struct TestData;

// What decides the offered kinds.
struct PlotListInputs
{
    std::string SchemeKey;
    std::string WellCountKind; // "Single" or "Multi"
    std::string RateKind; // "Const" or "Var"
    bool RateDelay = false;
    int Treatment = 0;
    bool SingleWellMethod = false;
    int ObsCount = 0;
    std::string PlotName;
    bool RateFileExists = false; // "dq.at" in the test folder
};
PlotListInputs PlotListInputsFrom(const Session& session, bool rateFileExists);

// Layout of the options, twips. Option 0 stands where the dialog's design puts it.
struct PlotOptionLayout
{
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};
inline constexpr int PlotOptionLeft = 120;
inline constexpr int PlotOptionTop = 240;
inline constexpr int PlotOptionDesignWidth = 4692;
inline constexpr int PlotOptionDesignHeight = 372;
inline constexpr int PlotOptionNarrowWidth = 2292;
inline constexpr int PlotSecondColumnLeft = 2520;

struct PlotOption
{
    std::string Caption;
    bool Enabled = true;
    PlotOptionLayout Place;
};

struct PlotList
{
    // Element 0 ("s - lg(t)") and the built elements 1..N.
    std::vector<PlotOption> Options;
    // Elements 0..FirstColumnCount stand in the first column.
    int FirstColumnCount = 0;
    // The element whose caption is the current plot kind; -1 when none is.
    int Selected = -1;
};

// The offered kinds. `pixelTwips` is the height of one screen pixel in twips.
PlotList BuildPlotList(const PlotListInputs& in, int pixelTwips);

// The general list for the well count: 9 kinds for "Single", 6 for "Multi"; any other value
// leaves count and list unchanged.
void GeneralPlotList(const std::string& wellCountKind, int& count, std::vector<std::string>& list);

// The step list of the plot choice: the end times of every rate step of every pumping well, in
// the display unit (days times `timeFactor`, rounded to single precision) with their value in
// days; equal shown values stand once, in ascending order. More than 10 entries per pumping
// well give an empty list.
struct StepEntry
{
    std::string Text; // invariant number text, a blank before a value that is not negative
    float Days = 0.0f;
};
std::vector<StepEntry> RateStepEntries(const TestData& test, int timeFactor);

} // namespace quelmora
