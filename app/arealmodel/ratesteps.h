#pragma once

// The variable-rate file of a pumping well ("<k>.amr" in the model folder) and the ASCII tables
// of times and rates it can be filled from, without Qt.
//
// The file: the step count on line 1 (a blank before and after it), then one line per step with
// the rate, m3/day, and the end time of the step, days (step k lasts from the end of step k - 1,
// or 0, to its own end). A file of no step is never written: the well then pumps at its constant
// rate.
#include <string>
#include <vector>

namespace quelmora::amodel {

struct RateStep
{
    double Rate = 0; // m3/day
    double End = 0; // days
};

// The complete pairs of a rate file. A file cut short, or a count or a value that is not a number,
// keeps the steps read before the fault; a count beyond the steps the file holds gives the steps
// there are.
std::vector<RateStep> ReadRateFile(const std::string& text);
std::string RateFileText(const std::vector<RateStep>& steps);
// An ASCII table of time-and-rate pairs (time first), read two numbers at a time up to the end
// or the first item that is not a number.
std::vector<RateStep> ReadAsciiRatePairs(const std::string& text);

// The rows of the step table as typed (time text, rate text per row): the steps of the rows
// from the first down to the first row with an empty cell; each value is the leading number of
// its text.
std::vector<RateStep> LeadingCompleteSteps(
    const std::vector<std::pair<std::string, std::string>>& rows);

} // namespace quelmora::amodel
