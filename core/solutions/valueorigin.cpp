/*
 * Traces a numeric input too large for the solutions back to the file line that supplied it.
 * ValueBeyondTheBoxes scans the session's values in a fixed order and stops at the first oversized
 * one; helpers then turn that value's place in the session into an item number, reread the file up
 * to that item and build the error. Apart from RefusedItem, which reports whatever the file holds,
 * a line is named only when its value equals the one in memory. The session is only read, and
 * errors are returned as values, not thrown.
 */
#include "valueorigin.h"

#include "core/platform/files.h"
#include "core/testdata/testfiles.h"
#include "core/testdata/vbarray.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace quelmora::schema {

namespace {

// The limit itself passes: 1e30 is accepted and infinity is beyond. A NaN compares false, so it is
// not reported here.
bool BeyondTheBoxes(float value) { return std::fabs(value) > LargestBoxValue; }

text::FileError OutOfRange(const std::string& path, int line, float value)
{
    return text::FileError(
        text::FileError::Kind::OutOfRange, path, line, text::GeneralNumberText(value));
}

// Item `index` of the test's file `name` when it holds `value` as it is now.
std::optional<text::FileError> ItemHolding(
    const Session& session, const char* name, int index, float value)
{
    const std::string path = platform::ResolveFile(session.Folders.TestFolder, name);
    const auto item = ItemAt(path, index);
    // The comparison is exact: a value changed in memory or in the file since it was read no
    // longer matches, and no line is blamed for it.
    if (!item || item->second != value)
        return std::nullopt;
    return OutOfRange(path, item->first, value);
}

// The rate or step end of pumping well `pump` that is beyond the boxes, named where the test's
// "dqstep.at" (a variable rate) or "q.at" holds it. `found`: such a value exists.
std::optional<text::FileError> RateBeyondTheBoxes(const Session& session, int pump, bool& found)
{
    // The caller must pass `found` as false: the variable-rate loop tests it before its first step
    // and would otherwise skip the scan.
    const TestData& t = session.Test;
    if (t.RateKind != "Var") {
        // "q.at": the rate and the start time of each pumping well.
        found = BeyondTheBoxes(t.Rates(pump));
        // Two items per well put the rate of well 3 at item 2 * 3 - 1 = 5.
        return found ? ItemHolding(session, testfiles::Rates, 2 * pump - 1, t.Rates(pump))
                     : std::nullopt;
    }
    for (int k = 1; k <= t.RateStepCounts(pump) && !found; ++k)
        found = BeyondTheBoxes(t.RateStepRates(pump, k)) || BeyondTheBoxes(t.RateStepEnds(pump, k));
    if (!found)
        return std::nullopt;
    // "dqstep.at": per pumping well its count of steps, then each step's rate and end.
    const std::string path
        = platform::ResolveFile(session.Folders.TestFolder, testfiles::RateSteps);
    try {
        auto reader = text::FreeFormatReader::Open(path);
        // Step counts differ between wells, so the position cannot be computed and earlier wells
        // are read through. If well 1 has 3 steps, 1 + 3 * 2 = 7 items come before the count of
        // well 2.
        for (int i = 1; i <= pump; ++i) {
            const int16_t count = reader.ReadInteger();
            for (int k = 1; k <= count; ++k) {
                for (const bool rate : { true, false }) {
                    const int line = reader.LineOfNextItem();
                    const float value = reader.ReadSingle();
                    if (i < pump || !BeyondTheBoxes(value))
                        continue;
                    // The file may list more steps than the session holds, so k is checked before
                    // it indexes the tables.
                    if (k <= t.RateStepCounts(pump)
                        && value == (rate ? t.RateStepRates(pump, k) : t.RateStepEnds(pump, k)))
                        return OutOfRange(path, line, value);
                    // The first oversized value of this well decides; if it differs from memory,
                    // later steps are not tried.
                    return std::nullopt;
                }
            }
        }
    } catch (const text::FileError&) { }
    // `found` stays true here, so the caller still stops at this well, without a line to name.
    return std::nullopt;
}

} // namespace

std::optional<std::pair<int, float>> ItemAt(const std::string& path, int index, bool texts)
{
    try {
        auto reader = text::FreeFormatReader::Open(path);
        const auto next = [&reader, texts] {
            return texts ? static_cast<float>(text::LeadingNumber(reader.ReadText()))
                         : reader.ReadSingle();
        };
        // Items have no fixed place in the file, so the ones before are read and dropped; a
        // FileError on any of them also gives nothing.
        for (int k = 1; k < index; ++k)
            next();
        // The line must be asked for before the item is read, since reading moves the reader on.
        const int line = reader.LineOfNextItem();
        return std::pair { line, next() };
    } catch (const text::FileError&) {
        return std::nullopt;
    }
}

std::optional<text::FileError> RefusedItem(
    const Session& session, const char* name, int index, bool texts)
{
    const std::string path = platform::ResolveFile(session.Folders.TestFolder, name);
    const auto item = ItemAt(path, index, texts);
    if (!item)
        return std::nullopt;
    return OutOfRange(path, item->first, item->second);
}

namespace {

// The members in the order "param.at" holds them.
using P = AquiferParams;
// Position here plus one is the item number in the file: Storativity, fourth in the list, is item
// 4. Reordering the list would make RefusedParam compare against the wrong items.
constexpr float P::*ParamFileOrder[] = { &P::Transmissivity, &P::VerticalConductivity,
    &P::Diffusivity, &P::Storativity, &P::SpecificYield, &P::LeakageFactor, &P::Transmissivity2,
    &P::Diffusivity2, &P::Storativity2, &P::LeakageFactor2, &P::AquitardConductivity,
    &P::AquitardStorage, &P::Aquitard2Conductivity, &P::Aquitard2Storage, &P::CasingRadius };

} // namespace

std::optional<text::FileError> RefusedParam(const Session& session, float AquiferParams::*member)
{
    const ParamOrigins& origins = session.ParamsRead;
    const float value = session.Params.*member;
    // A recorded origin counts only while the parameter still has the value read then; otherwise
    // the search falls through to the parameter file.
    for (const auto& item : origins.Items)
        if (item.Member == member && !origins.File.empty() && item.AsRead == value)
            return OutOfRange(origins.File, item.Line, value);
    const auto found = std::find(std::begin(ParamFileOrder), std::end(ParamFileOrder), member);
    if (found == std::end(ParamFileOrder))
        return std::nullopt;
    const std::string& folder = session.Folders.TestFolder.empty() ? session.Folders.AppFolder
                                                                   : session.Folders.TestFolder;
    if (folder.empty())
        return std::nullopt;
    const std::string path = platform::ResolveFile(folder, testfiles::Params);
    const auto item = ItemAt(path, static_cast<int>(found - std::begin(ParamFileOrder)) + 1);
    if (!item || item->second != value)
        return std::nullopt;
    return OutOfRange(path, item->first, value);
}

std::optional<text::FileError> ValueBeyondTheBoxes(const Session& session, int pump, int obs)
{
    const TestData& t = session.Test;
    try {
        // The first value beyond the boxes decides: named where it was read, or not at all.
        std::optional<text::FileError> named;
        // True means an oversized value was found, even when `named` stays empty because its file
        // no longer matches.
        const auto test = [&](float value, const char* file, int index) {
            if (!BeyondTheBoxes(value))
                return false;
            named = ItemHolding(session, file, index, value);
            return true;
        };
        if (test(t.Thickness, testfiles::Width, 2))
            return named;
        // A pump number outside 1..PumpCount widens the scan to every pumping well; with no
        // pumping wells the range is 1 to 0 and the loops do not run.
        const int first = pump >= 1 && pump <= t.PumpCount ? pump : 1;
        const int last = pump >= 1 && pump <= t.PumpCount ? pump : t.PumpCount;
        const bool observed = obs >= 1 && obs <= t.ObsCount;
        for (int w = first; w <= last; ++w)
            if (test(t.PumpScreenDepth(w), testfiles::TopDistances, w)
                || test(t.PumpScreenLength(w), testfiles::ScreenLengths, w)
                || test(t.WellRadii(w), testfiles::WellRadii, w))
                return named;
        if (observed) {
            // Observation wells follow the pumping wells in these files: with 2 pumping wells,
            // observation well 3 is item 5.
            const int index = t.PumpCount + obs;
            if (test(t.ObsScreenDepth(obs), testfiles::TopDistances, index)
                || test(t.ObsScreenLength(obs), testfiles::ScreenLengths, index)
                || test(t.WellRadii(index), testfiles::WellRadii, index))
                return named;
            // Distances are stored pumping well by pumping well: with 3 observation wells, pumping
            // well 2 and observation well 1 give item (2 - 1) * 3 + 1 = 4.
            for (int w = first; w <= last; ++w)
                if (test(t.Distances(w, obs), testfiles::WellDistances, (w - 1) * t.ObsCount + obs))
                    return named;
        }
        for (const auto& item : session.ParamsRead.Items)
            if (BeyondTheBoxes(session.Params.*item.Member))
                return RefusedParam(session, item.Member);
        // Oversized parameters with a recorded origin have already returned above, so this pass
        // catches only those without one.
        for (auto member : ParamFileOrder)
            if (BeyondTheBoxes(session.Params.*member))
                return RefusedParam(session, member);
        for (int w = first; w <= last; ++w) {
            bool found = false;
            named = RateBeyondTheBoxes(session, w, found);
            if (found)
                return named;
        }
    } catch (const IndexError&) {
        // A table not dimensioned for these wells: nothing to trace.
    }
    return std::nullopt;
}

} // namespace quelmora::schema
