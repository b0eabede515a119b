#pragma once

#include "core/testdata/session.h"

#include <string>
#include <vector>

// The rate steps of the pumping wells without Qt: their detection from the measured rates, the
// count changes of the step table, one well's block taken from another step file and the step
// file "dqstep.at" itself. The areal model's export writes the same file through
// RateStepFileText.
namespace quelmora::ratesteps {

struct Step
{
    float End = 0.0f; // end time, days
    float Rate = 0.0f; // m3/day

    bool operator==(const Step&) const = default;
};

// The detection can make no more steps than the table's count box takes.
inline constexpr int MostDetectedSteps = 999;

// Steps of pumping well `well` found in its measured rates RateTable(well, j) at Times(j).
// Missing rates (MissingValue) neither start, join nor end a group. A group starts at a measured
// point with the reference rate c; later points within `tolerance` of c (judged against c, not a
// running mean) join it, the first one beyond breaks it. The step ends midway between the last
// member and the breaking point, or at the last time when the data ran out; its rate is the
// members' mean when tolerance > 0, else c. At most MostDetectedSteps; an empty result when
// every rate is missing.
std::vector<Step> DetectSteps(const TestData& test, int well, float tolerance);
// The same over `count` times and rates held from index 0.
std::vector<Step> DetectSteps(
    const float* times, const float* rates, size_t count, float tolerance);

// Grows both step matrices to at least `steps` steps, keeping their contents; never shrinks.
void EnsureStepCapacity(TestData& test, int steps);

// The step lists after the table of `well` changed its count from oldCount to newCount with
// `currentRow` (1-based) current, once the table's rows 1 .. newCount have been stored. Growing
// inserts one zero step at the current row (later steps move down, further new rows stay zero);
// shrinking removes the step at the current row (later steps move up, the excess at the end is
// dropped). A table that had no rows gets zero steps. Sets RateStepCounts(well).
void ChangeStepCount(TestData& test, int well, int oldCount, int newCount, int currentRow);

// The whole "dqstep.at": per pumping well a count line (" 3 ") and one line per step (rate, two
// blanks, end time, each as number text: " 500   .125"), CR LF line ends. Under treatment 4 the
// reader appends a zero-rate step ending at the last time to every well, so that step is left
// out here; otherwise every save and reload would add one.
std::string RateStepFileText(const TestData& test);

// Writes RateStepFileText into TestFolder's "dqstep.at" (whole, through a temporary file).
// Throws text::FileError when it cannot be written.
void WriteRateStepFile(const Session& session);

// Block `loadNumber` (from 1) of a step file. Empty `steps` with fewerBlocks set when the file
// holds fewer blocks. A file that ends inside a block or holds something else than a number
// throws text::FileError naming the file and line.
struct StepBlock
{
    bool fewerBlocks = false;
    std::vector<Step> steps;
};
StepBlock ReadStepBlock(const std::string& path, int loadNumber);

// Puts a block into the lists of `well` (count, rates and ends), growing the matrices if needed.
void StoreSteps(TestData& test, int well, const std::vector<Step>& steps);

// The text of a number in a step cell: its number text without the leading blank (".125").
std::string CellText(float value);

} // namespace quelmora::ratesteps
