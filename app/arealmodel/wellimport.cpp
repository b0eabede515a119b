/*
 * Builds well lists from another model's folder, a pumping test's folder or plain text, and puts
 * such lists into a model. Screen depths depend on the layers they were made for, so wells from a
 * different model folder keep theirs when SameLayerStructure holds, and otherwise PlaceScreens
 * derives new ones from the open model's layer file. A test's wells are placed the same way. Files
 * opened with OpenRequired must exist, while those read through ReadIfPresent may be absent. Wells
 * count from 1, and the rate texts carry an unused entry 0 to match.
 */
#include "wellimport.h"

#include "app/arealmodel/ratesteps.h"
#include "core/platform/files.h"
#include "core/testdata/testfiles.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

namespace quelmora::amodel {

using text::FileError;
using text::FreeFormatReader;

namespace {

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A required file of a folder, decoded; a missing one throws naming it.
FreeFormatReader OpenRequired(const std::string& folder, const std::string& name)
{
    const std::string path = platform::ResolveFile(folder, name);
    if (!platform::FileExists(path))
        throw FileError(FileError::Kind::Missing, name, 0);
    return FreeFormatReader(text::ReadTextFile(path), name);
}

// A file that fails to read with a FileError counts as absent, so callers have one case to handle
// for both.
std::optional<std::string> ReadIfPresent(const std::string& path)
{
    if (!platform::FileExists(path))
        return std::nullopt;
    try {
        return text::ReadTextFile(path);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

// The layer records (thickness, kind) of a "layer.am" text after its three header lines.
std::optional<std::array<std::pair<float, int>, 5>> LayerRecords(const std::string& folder)
{
    const auto content = ReadIfPresent(platform::ResolveFile(folder, files::Layer));
    if (!content)
        return std::nullopt;
    try {
        FreeFormatReader r(*content, files::Layer);
        for (int i = 0; i < 3; ++i)
            r.ReadText();
        // All five layers must read, aquifer or not: a file ending at its aquifer layer gives
        // nothing here, though ReadLayerThicknesses accepts it.
        std::array<std::pair<float, int>, 5> records {};
        for (auto& rec : records) {
            rec.first = r.ReadSingle();
            r.ReadLong();
            rec.second = r.ReadByte();
        }
        return records;
    } catch (const FileError&) {
        return std::nullopt;
    }
}

// The first two items of a model file: a number and a small whole number; missing ones read 0.
std::pair<float, int> ModelFileKey(const std::optional<std::string>& path)
{
    std::pair<float, int> key { 0.0f, 0 };
    if (!path)
        return key;
    try {
        FreeFormatReader r(text::ReadTextFile(*path), *path);
        if (r.AtEnd())
            return key;
        // Stored before the second item is tried, so a failure there keeps this number and leaves
        // the other at 0.
        key.first = r.ReadSingle();
        if (!r.AtEnd())
            key.second = r.ReadByte();
    } catch (const FileError&) { }
    return key;
}

void CheckCount(const FreeFormatReader& r, int count, int line, int least)
{
    if (count < least)
        throw FileError(FileError::Kind::BadValue, r.FileName(), line, std::to_string(count));
}

// The depth is the thickness of the layers above the aquifer plus half its own. Thicknesses 4, 6
// and 10 with aquifer layer 3 give 4 + 6 + 5 = 15 and a length of 10. Both pairs of arrays get the
// same values and must already hold count entries.
void PlaceScreens(Array1D<float>& z, Array1D<float>& l, Array1D<float>& z2, Array1D<float>& l2,
    int count, const LayerStack& layers)
{
    float depth = 0.0f, length = 0.0f;
    if (layers.Aquifer >= 1) {
        for (int k = 1; k < layers.Aquifer; ++k)
            depth += layers.Thickness[static_cast<size_t>(k)];
        length = layers.Thickness[static_cast<size_t>(layers.Aquifer)];
        depth += length / 2.0f;
    }
    for (int i = 1; i <= count; ++i) {
        z(i) = depth;
        l(i) = length;
        z2(i) = depth;
        l2(i) = length;
    }
}

// The arrays of the pumping wells share one index, so they are sized together with the count. A
// field added here also needs its line in TakePumpingWells.
void SizePumping(ArealModel& w, int n)
{
    w.WellCount = static_cast<int16_t>(n);
    w.NameWell.Redim(n);
    w.XWell.Redim(n);
    w.YWell.Redim(n);
    w.ZWell.Redim(n);
    w.LWell.Redim(n);
    w.TransparentWell.Redim(n);
    w.ColWell.Redim(n);
    w.RwWell.Redim(n);
    w.RateWell.Redim(n);
    w.VarRateWell.Redim(n);
    w.ZWell2.Redim(n);
    w.LWell2.Redim(n);
}

// The counterpart for observation wells, paired in the same way with TakeObsWells.
void SizeObs(ArealModel& w, int n)
{
    w.ObsWellCount = n;
    w.NameObsWell.Redim(n);
    w.XObsWell.Redim(n);
    w.YObsWell.Redim(n);
    w.ZObsWell.Redim(n);
    w.LObsWell.Redim(n);
    w.ColObsWell.Redim(n);
    w.ZObsWell2.Redim(n);
    w.LObsWell2.Redim(n);
}

} // namespace

std::optional<std::string> FirstFileWithExtension(
    const std::string& folder, const std::string& extension)
{
    namespace fs = std::filesystem;
    // With the error code, a folder that cannot be listed ends the loop instead of throwing, and
    // the result is nothing.
    std::error_code ec;
    std::vector<std::string> names;
    const std::string ext = Lower(extension);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > ext.size() && Lower(name.substr(name.size() - ext.size())) == ext
            && it->is_regular_file(ec))
            names.push_back(name);
    }
    if (names.empty())
        return std::nullopt;
    // Directory order is not defined, so the smallest name is taken to make the choice repeatable.
    // The name is joined on directly, so folder must end with its separator.
    return folder + *std::min_element(names.begin(), names.end());
}

LayerStack ReadLayerThicknesses(const std::string& modelFolder)
{
    LayerStack s;
    const auto content = ReadIfPresent(platform::ResolveFile(modelFolder, files::Layer));
    if (!content)
        return s;
    try {
        FreeFormatReader r(*content, files::Layer);
        for (int i = 0; i < 3; ++i)
            r.ReadText();
        for (int k = 1; k <= 5; ++k) {
            // Stored at once, so a failure later in the record still keeps this thickness. Entry 0
            // stays 0, and so do the layers below the aquifer, which are not read.
            s.Thickness[static_cast<size_t>(k)] = r.ReadSingle();
            r.ReadLong();
            if (r.ReadByte() == 1) {
                s.Aquifer = k;
                break;
            }
        }
    } catch (const FileError&) {
        // The layers read so far; no aquifer layer unless one was found.
    }
    return s;
}

void PlacePumpingScreensInAquifer(ArealModel& w, const LayerStack& layers)
{
    PlaceScreens(w.ZWell, w.LWell, w.ZWell2, w.LWell2, w.WellCount, layers);
}

void PlaceObsScreensInAquifer(ArealModel& w, const LayerStack& layers)
{
    PlaceScreens(w.ZObsWell, w.LObsWell, w.ZObsWell2, w.LObsWell2, w.ObsWellCount, layers);
}

bool SameLayerStructure(
    const std::string& folder, const std::string& modelFolder, const std::string& testName)
{
    const auto [ao, ko] = ModelFileKey(FirstFileWithExtension(folder, ".atm"));
    const std::string own = platform::ResolveFile(modelFolder, testName + ".atm");
    const auto [at, kt]
        = ModelFileKey(platform::FileExists(own) ? std::optional<std::string>(own) : std::nullopt);
    // The pairs (0, 1) and (1, 0) count as alike in either direction. Two missing model files give
    // (0, 0) twice and pass as well, leaving the layer records to decide.
    const bool alike = (ao == 0 && ko == 1 && at == 1 && kt == 0)
        || (at == 0 && kt == 1 && ao == 1 && ko == 0) || (ao == at && ko == kt);
    if (!alike)
        return false;
    const auto theirs = LayerRecords(folder);
    const auto ours = LayerRecords(modelFolder);
    // Two unreadable layer files do not count as equal, and thicknesses are compared exactly.
    return theirs && ours && *theirs == *ours;
}

PumpingImport ReadPumpingWellsFrom(
    const std::string& folder, const std::string& modelFolder, const std::string& testName)
{
    PumpingImport in;
    ReadWellFiles(in.Wells, folder);
    in.Rates.resize(static_cast<size_t>(in.Wells.WellCount) + 1);
    // Wells read from the open model's own folder keep their screens, and their rate entries stay
    // empty.
    if (platform::NormaliseFolder(folder) != platform::NormaliseFolder(modelFolder)) {
        if (!SameLayerStructure(folder, modelFolder, testName))
            PlacePumpingScreensInAquifer(in.Wells, ReadLayerThicknesses(modelFolder));
        for (int k = 1; k <= in.Wells.WellCount; ++k)
            in.Rates[static_cast<size_t>(k)]
                = ReadIfPresent(platform::ResolveFile(folder, RateFileName(k)));
    }
    return in;
}

std::optional<ArealModel> ReadObsWellsFrom(
    const std::string& folder, const std::string& modelFolder, const std::string& testName)
{
    if (!platform::FileExists(platform::ResolveFile(folder, files::ObsWells)))
        return std::nullopt;
    ArealModel w;
    ReadObsWellFiles(w, folder);
    if (platform::NormaliseFolder(folder) != platform::NormaliseFolder(modelFolder)
        && !SameLayerStructure(folder, modelFolder, testName))
        PlaceObsScreensInAquifer(w, ReadLayerThicknesses(modelFolder));
    return w;
}

void TakePumpingWells(ArealModel& to, const ArealModel& from)
{
    // The rate texts travel beside the model in the import's Rates, so this copies the wells
    // without them.
    to.WellCount = from.WellCount;
    to.NameWell = from.NameWell;
    to.XWell = from.XWell;
    to.YWell = from.YWell;
    to.ZWell = from.ZWell;
    to.LWell = from.LWell;
    to.TransparentWell = from.TransparentWell;
    to.ColWell = from.ColWell;
    to.RwWell = from.RwWell;
    to.RateWell = from.RateWell;
    to.VarRateWell = from.VarRateWell;
    to.ZWell2 = from.ZWell2;
    to.LWell2 = from.LWell2;
}

void TakeObsWells(ArealModel& to, const ArealModel& from)
{
    to.ObsWellCount = from.ObsWellCount;
    to.NameObsWell = from.NameObsWell;
    to.XObsWell = from.XObsWell;
    to.YObsWell = from.YObsWell;
    to.ZObsWell = from.ZObsWell;
    to.LObsWell = from.LObsWell;
    to.ColObsWell = from.ColObsWell;
    to.ZObsWell2 = from.ZObsWell2;
    to.LObsWell2 = from.LObsWell2;
}

TestImport ImportWellsFromTest(const std::string& folder, const std::string& modelFolder)
{
    TestImport in;
    ArealModel& w = in.Wells;

    const auto header = FirstFileWithExtension(folder, testfiles::HeaderExtension);
    if (!header)
        throw FileError(FileError::Kind::Missing, std::string("*") + testfiles::HeaderExtension, 0);
    const std::string headerName = std::filesystem::path(*header).filename().string();
    FreeFormatReader h(text::ReadTextFile(*header), headerName);
    // Items are taken by position: two passed over, the number of pumping wells and their names,
    // the number of observation wells and their names, then the number of time rows.
    h.ReadText();
    h.ReadText();
    // The line is asked for before the read, so that an error points at the count itself and not
    // at the item after it.
    int line = h.LineOfNextItem();
    const int np = h.ReadInteger();
    CheckCount(h, np, line, 1);
    SizePumping(w, np);
    for (int i = 1; i <= np; ++i) {
        w.NameWell(i) = h.ReadText();
        w.TransparentWell(i) = 1;
    }
    line = h.LineOfNextItem();
    const int no = h.ReadInteger();
    CheckCount(h, no, line, 0);
    SizeObs(w, no);
    for (int i = 1; i <= no; ++i)
        w.NameObsWell(i) = h.ReadText();
    const int nt = h.ReadInteger();

    FreeFormatReader q = OpenRequired(folder, testfiles::Rates);
    for (int i = 1; i <= np; ++i) {
        w.RateWell(i) = q.ReadSingle();
        q.ReadSingle();
    }

    in.Rates.resize(static_cast<size_t>(np) + 1);
    const auto steps = ReadIfPresent(platform::ResolveFile(folder, testfiles::RateSteps));
    // A throwaway reader tests for content, so a blank file counts as no steps instead of failing
    // on the first count.
    if (steps && !FreeFormatReader(*steps, testfiles::RateSteps).AtEnd()) {
        FreeFormatReader r(*steps, testfiles::RateSteps);
        for (int i = 1; i <= np; ++i) {
            line = r.LineOfNextItem();
            // The count is read as a double and rounded. In a file of 100 bytes 50 steps pass this
            // limit and 51 are refused.
            const double m = std::nearbyint(r.ReadDouble());
            // Each step takes two items: a count beyond the file's size is refused before it
            // is taken as a whole number.
            if (m < 0 || m > static_cast<double>(steps->size()) / 2)
                throw FileError(FileError::Kind::BadValue, testfiles::RateSteps, line,
                    text::GeneralNumberText(m));
            std::vector<RateStep> table;
            for (long long k = 1; k <= static_cast<long long>(m); ++k) {
                RateStep s;
                s.Rate = r.ReadDouble();
                s.End = r.ReadDouble();
                table.push_back(s);
            }
            // A well without a step keeps its constant rate: no file holds no step.
            if (!table.empty()) {
                // The flag and the rate text are set together, so a well flagged here has a text
                // to go with it.
                w.VarRateWell(i) = 1;
                in.Rates[static_cast<size_t>(i)] = RateFileText(table);
            }
        }
    }

    const auto ddp = ReadIfPresent(platform::ResolveFile(folder, testfiles::PumpDrawdowns));
    if (ddp && nt > 0) {
        FreeFormatReader r(*ddp, testfiles::PumpDrawdowns);
        std::vector<std::string> rows;
        // Each row is a time followed by one number per observation well, which is passed over.
        // With 2 observation wells, items 1, 4 and 7 become the first three times.
        for (int c = 1; c <= nt; ++c) {
            rows.push_back(text::GeneralNumberText(r.ReadSingle()));
            for (int j = 1; j <= no; ++j)
                r.ReadSingle();
        }
        in.Times = std::move(rows);
    }

    FreeFormatReader radius = OpenRequired(folder, testfiles::WellRadii);
    for (int i = 1; i <= np; ++i)
        w.RwWell(i) = radius.ReadSingle();

    FreeFormatReader coord = OpenRequired(folder, "wellcoord.e");
    auto value = [&coord] { return static_cast<float>(text::LeadingNumber(coord.ReadText())); };
    // Pumping wells come first, then observation wells, both as X and Y. The loops must keep that
    // order, since the items are told apart by position alone.
    for (int i = 1; i <= np; ++i) {
        w.XWell(i) = value();
        w.YWell(i) = value();
    }
    for (int i = 1; i <= no; ++i) {
        w.XObsWell(i) = value();
        w.YObsWell(i) = value();
    }

    // No screen depths are read from the test, so both kinds of wells are placed from the open
    // model without comparing layers.
    const LayerStack layers = ReadLayerThicknesses(modelFolder);
    PlacePumpingScreensInAquifer(w, layers);
    PlaceObsScreensInAquifer(w, layers);
    return in;
}

std::vector<TextWell> ReadWellText(const std::string& text, bool pumping)
{
    std::vector<TextWell> wells;
    size_t start = 0;
    int lineNo = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        ++lineNo;
        // CR LF counts as one line end; taken as two it would add a blank line and put the line
        // numbers out.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size()
            && text[end + 1] == '\n')
            ++end;
        start = end + 1;
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        try {
            // A reader of its own for each line keeps a short record from borrowing numbers from
            // the next line.
            FreeFormatReader r(line, "line " + std::to_string(lineNo));
            TextWell tw;
            tw.X = r.ReadDouble();
            tw.Y = r.ReadDouble();
            if (pumping)
                tw.Q = r.ReadDouble();
            if (!r.AtEnd())
                tw.Name = r.ReadText();
            wells.push_back(std::move(tw));
        } catch (const FileError&) {
            break;
        }
    }
    return wells;
}

void AppendTextWells(ArealModel& w, const std::vector<TextWell>& wells, bool pumping, int current)
{
    for (const TextWell& tw : wells) {
        const float x = static_cast<float>(tw.X), y = static_cast<float>(tw.Y);
        if (pumping) {
            AddWellAt(w, x, y);
            const int n = w.WellCount;
            // n is read after the append and is the new well's number. A current outside the older
            // wells, such as 0, leaves the values AddWellAt gave.
            if (current >= 1 && current < n) {
                w.ZWell(n) = w.ZWell(current);
                w.LWell(n) = w.LWell(current);
                w.TransparentWell(n) = w.TransparentWell(current);
                w.ColWell(n) = w.ColWell(current);
                w.RwWell(n) = w.RwWell(current);
                w.VarRateWell(n) = w.VarRateWell(current);
                w.ZWell2(n) = w.ZWell2(current);
                w.LWell2(n) = w.LWell2(current);
            }
            w.RateWell(n) = static_cast<float>(tw.Q);
            w.NameWell(n) = tw.Name;
        } else {
            // Taken before the append changes the count. Later records of the same call see a
            // filled list and can copy current, even if that is the well just added from the first
            // record.
            const bool first = w.ObsWellCount == 0;
            AddObsWellAt(w, x, y);
            const int n = w.ObsWellCount;
            if (!first && current >= 1 && current < n) {
                w.ZObsWell(n) = w.ZObsWell(current);
                w.LObsWell(n) = w.LObsWell(current);
                w.ColObsWell(n) = w.ColObsWell(current);
                w.ZObsWell2(n) = w.ZObsWell2(current);
                w.LObsWell2(n) = w.LObsWell2(current);
            }
            w.NameObsWell(n) = tw.Name;
        }
    }
}

} // namespace quelmora::amodel
