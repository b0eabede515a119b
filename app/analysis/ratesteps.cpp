/*
 * Turns measured pumping rates into a list of rate steps, edits and stores such lists in the
 * test's 1-based step matrices, and converts them to and from the step file's text. Detection and
 * the block reader both return a 0-based vector of steps, which is the form StoreSteps takes. The
 * matrices and the step count per well are the shared state: capacity is ensured before rows are
 * written, and the count is set last.
 */
#include "ratesteps.h"

#include "core/platform/files.h"
#include "core/testdata/testfiles.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <algorithm>
#include <cmath>

namespace quelmora::ratesteps {

using text::FileError;
using text::FreeFormatReader;

std::vector<Step> DetectSteps(const float* times, const float* rates, size_t count, float tolerance)
{
    std::vector<Step> steps;
    if (count == 0)
        return steps;
    const float lastTime = times[count - 1];
    size_t j = 0;
    while (j < count) {
        const float c = rates[j];
        if (c == MissingValue) {
            ++j;
            continue;
        }
        // a is the last member and b the breaking point. With times 1, 2, 3, 4, rates 100, 101,
        // 150, 150 and tolerance 2, the first group has a = 1 and b = 2, so it ends at (2 + 3) / 2
        // = 2.5 with rate 100.5; the second runs out of data and ends at 4.
        size_t a = j;
        size_t b = count; // none: the data ran out
        double sum = c;
        int members = 1;
        for (size_t m = j + 1; m < count; ++m) {
            const float r = rates[m];
            if (r == MissingValue)
                continue;
            if (std::fabs(r - c) <= tolerance) {
                a = m;
                sum += r;
                ++members;
            } else {
                b = m;
                break;
            }
        }
        // Tested once a further group is known to exist, so the last step kept still ends at its
        // own breaking point and is not stretched to the last time.
        if (static_cast<int>(steps.size()) == MostDetectedSteps)
            break; // the data after the last possible step are not used
        Step s;
        s.End = b == count ? lastTime : (times[a] + times[b]) / 2.0f;
        s.Rate = tolerance > 0.0f ? static_cast<float>(sum / members) : c;
        steps.push_back(s);
        if (b == count)
            break;
        // The breaking point is a measured rate and becomes the next group's reference. Since b is
        // greater than j, the loop always advances.
        j = b;
    }
    return steps;
}

std::vector<Step> DetectSteps(const TestData& test, int well, float tolerance)
{
    const int n = test.TimeCount;
    if (n < 1 || well < 1 || well > test.RateTable.Upper1() || test.RateTable.Upper2() < n)
        return {};
    std::vector<float> times(static_cast<size_t>(n)), rates(static_cast<size_t>(n));
    for (int j = 1; j <= n; ++j) {
        times[static_cast<size_t>(j - 1)] = test.Times(j);
        rates[static_cast<size_t>(j - 1)] = test.RateTable(well, j);
    }
    return DetectSteps(times.data(), rates.data(), times.size(), tolerance);
}

void EnsureStepCapacity(TestData& test, int steps)
{
    if (test.RateStepRates.Upper2() >= steps && test.RateStepEnds.Upper2() >= steps
        && test.RateStepRates.Upper1() >= test.PumpCount)
        return;
    // The present upper bound takes part, so a call made only to add wells does not cut off steps
    // already held.
    const int upper = std::max({ steps, test.RateStepRates.Upper2(), 0 });
    test.RateStepRates.RedimPreserve(test.PumpCount, upper);
    test.RateStepEnds.RedimPreserve(test.PumpCount, upper);
}

void ChangeStepCount(TestData& test, int well, int oldCount, int newCount, int currentRow)
{
    // The copy below reads one row past the larger count, because shrinking looks at row g + 1.
    // For counts 3 and 4 it reads rows 1 to 5, so the matrices must reach 5.
    EnsureStepCapacity(test, std::max(oldCount, newCount) + 1);
    std::vector<Step> old(static_cast<size_t>(std::max(oldCount, newCount) + 2));
    for (int k = 1; k < static_cast<int>(old.size()); ++k)
        old[static_cast<size_t>(k)] = { test.RateStepEnds(well, k), test.RateStepRates(well, k) };
    const bool grows = newCount > oldCount;
    const int c = oldCount == 0 ? 1 : std::clamp(currentRow, 1, oldCount);
    // Rows are taken from the copy, as writing in place would overwrite rows still to be moved.
    // Growing A, B from 2 to 4 at row 2 gives A, zero, B, zero; shrinking A, B, C from 3 to 2 at
    // row 2 gives A, C.
    for (int g = 1; g <= newCount; ++g) {
        Step s;
        if (oldCount == 0)
            s = {}; // no rows to keep: every new row is a zero step
        else if (g < c)
            s = old[static_cast<size_t>(g)];
        else if (grows && g == c)
            s = {};
        else if (grows)
            s = g - 1 <= oldCount ? old[static_cast<size_t>(g - 1)] : Step {};
        else
            s = old[static_cast<size_t>(g + 1)];
        test.RateStepEnds(well, g) = s.End;
        test.RateStepRates(well, g) = s.Rate;
    }
    test.RateStepCounts(well) = static_cast<int16_t>(newCount);
}

std::string RateStepFileText(const TestData& test)
{
    std::string out;
    int line = 0;
    const float lastTime = test.TimeCount > 0 ? test.Times(test.TimeCount) : 0.0f;
    for (int i = 1; i <= test.PumpCount; ++i) {
        int count = test.RateStepCounts(i);
        if (test.Treatment == 4 && count > 0 && test.RateStepRates(i, count) == 0.0f
            && test.RateStepEnds(i, count) == lastTime)
            --count; // the reader appends it again
        out += ' ';
        out += std::to_string(count);
        out += " \r\n";
        ++line;
        for (int k = 1; k <= count; ++k) {
            ++line;
            out += text::FileNumberText(test.RateStepRates(i, k), testfiles::RateSteps, line);
            out += "  ";
            out += text::FileNumberText(test.RateStepEnds(i, k), testfiles::RateSteps, line);
            out += "\r\n";
        }
    }
    return out;
}

void WriteRateStepFile(const Session& session)
{
    const std::string text = RateStepFileText(session.Test);
    platform::WriteFileAtomic(session.Folders.TestFolder + testfiles::RateSteps, text);
}

StepBlock ReadStepBlock(const std::string& path, int loadNumber)
{
    StepBlock result;
    FreeFormatReader r = FreeFormatReader::Open(path);
    auto readCount = [&r] {
        // The line is asked for before the read, which moves the reader past the item the error
        // has to name.
        const int line = r.LineOfNextItem();
        const int16_t n = r.ReadInteger();
        if (n < 0)
            throw FileError(FileError::Kind::OutOfRange, r.FileName(), line, std::to_string(n));
        return n;
    };
    // Skipped blocks are still parsed number by number, so a malformed value in an earlier block
    // throws too. A loadNumber of 1 or less reads the first block.
    for (int block = 1; block < loadNumber; ++block) {
        if (r.AtEnd()) {
            result.fewerBlocks = true;
            return result;
        }
        const int n = readCount();
        for (int k = 1; k <= n; ++k) {
            r.ReadSingle();
            r.ReadSingle();
        }
    }
    // The end of the file is accepted only here, before a count; after it, missing numbers are an
    // error.
    if (r.AtEnd()) {
        result.fewerBlocks = true;
        return result;
    }
    const int n = readCount();
    result.steps.resize(static_cast<size_t>(n));
    for (Step& s : result.steps) {
        s.Rate = r.ReadSingle();
        s.End = r.ReadSingle();
    }
    return result;
}

void StoreSteps(TestData& test, int well, const std::vector<Step>& steps)
{
    const int n = static_cast<int>(steps.size());
    EnsureStepCapacity(test, n);
    for (int k = 1; k <= n; ++k) {
        test.RateStepEnds(well, k) = steps[static_cast<size_t>(k - 1)].End;
        test.RateStepRates(well, k) = steps[static_cast<size_t>(k - 1)].Rate;
    }
    test.RateStepCounts(well) = static_cast<int16_t>(n);
}

std::string CellText(float value)
{
    std::string t = text::NumberText(value);
    if (!t.empty() && t.front() == ' ')
        t.erase(0, 1);
    return t;
}

} // namespace quelmora::ratesteps
