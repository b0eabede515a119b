/*
 * Converts rate steps between their text forms and a list of steps. The rate file puts the rate
 * first, while the ASCII table and the typed rows put the time first, so the order of reading
 * differs between the functions. A bad item ends a reading quietly and the steps before it are
 * returned.
 */
#include "ratesteps.h"

#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <algorithm>
#include <cmath>

namespace quelmora::amodel {

std::vector<RateStep> ReadRateFile(const std::string& text)
{
    std::vector<RateStep> steps;
    try {
        text::FreeFormatReader r(text, ".amr");
        const double n = r.ReadDouble();
        // The count is clamped before rounding because llround has no defined result for a value
        // too large for it. A count of -3 reads nothing, and 2.6 reads up to 3 steps.
        for (long long k = 1; k <= std::llround(std::clamp(n, 0.0, 1e9)) && !r.AtEnd(); ++k) {
            RateStep s;
            s.Rate = r.ReadSingle();
            s.End = r.ReadSingle();
            // Added only once both numbers are read, so a rate without an end time leaves no
            // half-filled step.
            steps.push_back(s);
        }
    } catch (const text::FileError&) {
        // The complete pairs before the fault stand.
    }
    return steps;
}

std::string RateFileText(const std::vector<RateStep>& steps)
{
    std::string out = " " + std::to_string(steps.size()) + " \r\n";
    for (const RateStep& s : steps)
        out += text::NumberText(s.Rate) + " " + text::NumberText(s.End) + "\r\n";
    return out;
}

std::vector<RateStep> ReadAsciiRatePairs(const std::string& text)
{
    std::vector<RateStep> steps;
    try {
        text::FreeFormatReader r(text, "ASCII");
        while (!r.AtEnd()) {
            RateStep s;
            s.End = r.ReadDouble();
            s.Rate = r.ReadDouble();
            steps.push_back(s);
        }
    } catch (const text::FileError&) {
        // The pairs before the fault stand.
    }
    return steps;
}

std::vector<RateStep> LeadingCompleteSteps(
    const std::vector<std::pair<std::string, std::string>>& rows)
{
    std::vector<RateStep> steps;
    for (const auto& [time, rate] : rows) {
        // Stops instead of skipping: a step begins where the one before it ends, so leaving out a
        // middle row would stretch the next step over its time.
        if (time.empty() || rate.empty())
            break;
        steps.push_back({ text::LeadingNumber(rate), text::LeadingNumber(time) });
    }
    return steps;
}

} // namespace quelmora::amodel
