#include "calculation.h"

#include "core/platform/files.h"
#include "core/platform/folders.h"
#include "core/solutions/dorv3.h"
#include "core/solutions/evalerror.h"
#include "core/solutions/imagerest.h"
#include "core/solutions/schema.h"
#include "core/solutions/theoretical.h"
#include "core/testdata/flags.h"
#include "core/testdata/loader.h"
#include "core/testdata/params.h"
#include "core/testdata/testfiles.h"
#include "core/text/encoding.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"
#include "invparams.h"
#include "zirkfiles.h"

#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace quelmora::zirk {

namespace {

void ReadInverseRunSetup(Session& session)
{
    auto reader = text::FreeFormatReader::Open(
        platform::ResolveFile(session.Folders.AppFolder, InverseRunSetupFile));
    const int16_t variant = reader.ReadInteger();
    const int keyLine = reader.LineOfNextItem();
    std::string key = reader.ReadText();
    // A key outside the catalogue would give nothing but invalid points: refused by name.
    if (schema::FindSchemeFamily(key) == schema::SchemeFamily::None)
        throw text::FileError(text::FileError::Kind::BadValue, reader.FileName(), keyLine, key);
    // An empty boundary position may be written as an empty last line or not at all.
    std::string boundary = reader.AtEnd() ? std::string() : reader.ReadText();
    session.Analysis.SchemeVariant = variant;
    session.Analysis.SchemeKey = std::move(key);
    session.Analysis.BoundaryPosition = std::move(boundary);
}

// The scheme and variant of "podbor.at" as a message names them.
std::string Selection(const Session& session)
{
    return std::to_string(session.Analysis.SchemeVariant) + " \"" + session.Analysis.SchemeKey
        + "\"";
}

[[noreturn]] void FailWithoutValues(const Session& session)
{
    const std::string selection = Selection(session);
    if (const std::exception_ptr reason = session.Eval.FirstFailure) {
        try {
            std::rethrow_exception(reason);
        } catch (const text::FileError&) {
            throw;
        } catch (const FileValueError& e) {
            throw e.Source();
        } catch (const std::exception&) {
            throw NoValueError(selection + ": no point has a value: "
                + schema::RunFailureMessage(reason, session.Eval.WidestCut, true));
        }
    }
    throw text::FileError(text::FileError::Kind::NoValue,
        platform::ResolveFile(session.Folders.AppFolder, InverseRunSetupFile), 1, selection);
}

} // namespace

std::string WriteSimulatedValues(Session& session)
{
    ReadObservationFlags(session);
    const TestData& t = session.Test;
    session.Eval.FirstFailure = nullptr;
    session.Eval.WidestCut = nullptr;
    session.Eval.WidestCutNeed = 0;
    std::string content;
    int count = 0;
    int invalid = 0;
    std::vector<std::pair<int, int>> without; // the points without a value: well, time index
    for (int b = 1; b <= t.ObsCount; ++b) {
        if (t.ObsNamesShown(b) != t.ObsNames(b))
            continue;
        for (int d = 1; d <= t.TimeCount; ++d) {
            if (t.PointFlags(b, d) != 1)
                continue;
            float time = t.Times(d);
            const float value = schema::TheoreticalValue(session, b, time);
            if (value == InvalidPoint) {
                ++invalid;
                without.emplace_back(b, d);
            }
            content += text::FileNumberText(value, SimulatedValuesFile, ++count);
            content += text::LineEnd;
        }
    }
    // An empty result would pass for a run with nothing to compare: the selection is at fault.
    if (count == 0)
        throw text::FileError(text::FileError::Kind::NoneSelected,
            platform::ResolveFile(session.Folders.TestFolder, testfiles::ObservationFlags), 0);
    // Not one value: a result of nothing but invalid points would pass for a run that worked.
    // The first point's own reason names the file and value at fault; without one, the scheme
    // has no solution for the variant "podbor.at" selects.
    if (invalid == count)
        FailWithoutValues(session);
    platform::WriteFileAtomic(session.Folders.AppFolder + SimulatedValuesFile, content);
    // Some points without a value are written as such; the run says how many and why the first
    // of them has none, so that a fit that stumbles on them is not left to guess.
    if (invalid == 0)
        return {};
    std::string note = Selection(session) + ": " + std::to_string(invalid) + " of "
        + std::to_string(count) + " points have no value ("
        + schema::MeasuredPointsText(t, without, true) + ")";
    if (const std::string reason
        = schema::RunFailureMessage(session.Eval.FirstFailure, session.Eval.WidestCut, true);
        !reason.empty())
        note += ": " + reason;
    return note;
}

std::string CalculationRun(Session& session)
{
    // An older result that stays would be read by the inverse-modelling driver as this run's.
    const std::string output = session.Folders.AppFolder + SimulatedValuesFile;
    if (!platform::RemoveFile(output) && platform::PathExists(output))
        throw text::FileError(text::FileError::Kind::Unwritable, output, 0);
    ReadCurrentTestRef(session.Folders);
    LoadTestData(session);
    ReadInverseRunSetup(session);
    dorv3::LoadSolverOptions(session);
    session.Analysis.PlotName = "Ucode";
    LoadParamsForData(session);
    ReadInverseParamVector(session);
    return WriteSimulatedValues(session);
}

int CalculationMain()
{
    Session session;
    try {
        session.Folders.ResourceFolder = platform::ResourceFolder();
        session.Folders.AppFolder = platform::ResolveAppFolder(session.Folders.ResourceFolder);
        if (const std::string note = CalculationRun(session); !note.empty())
            std::cerr << "zirk: " << note << '\n';
        return 0;
    } catch (const text::FileError& e) {
        std::cerr << "zirk: " << e.Message(true) << '\n';
    } catch (const std::exception& e) {
        std::cerr << "zirk: " << e.what() << '\n';
    }
    return 1;
}

} // namespace quelmora::zirk
