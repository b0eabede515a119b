/*
 * Loads an areal model from the text files of a folder, edits its wells in memory and writes the
 * changed files back as one set. The readers fill parallel arrays indexed from 1, with a count
 * beside them; adding or deleting a well has to keep the count and every one of these arrays in
 * step. The text builders put out items in the order the readers take them in, so a change to one
 * side needs the same change on the other. Writing goes through CommitModelFiles, which replaces
 * all the given files or puts the old ones back. Adding and deleting wells touches memory alone,
 * and the caller commits the result.
 */
#include "arealmodel.h"

#include "app/arealmodel/amodelscheme.h"
#include "core/platform/files.h"
#include "core/platform/folders.h"
#include "core/testdata/session.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace quelmora::amodel {

using text::FileError;
using text::FreeFormatReader;

namespace {

// A whole number printed directly: a blank (or the sign) before it, a blank after it.
std::string N(long long value) { return (value >= 0 ? " " : "") + std::to_string(value) + " "; }

// A single-precision number converted to text: a blank before it unless it is negative.
std::string S(float value) { return text::NumberText(value); }

// A well name on its own line. As it stands it reads back only without blanks at either end,
// commas or a leading quote; otherwise it is quoted (a quoted item holds no double quote, so
// one in such a name is dropped).
std::string NameLine(const std::string& name)
{
    // An empty name counts as plain and gives a blank line. A name such as A,1 is written as "A,1"
    // in quotes, because a comma would split it into two items on reading. A quote inside a plain
    // name is left as it is; one at the start forces quoting, so "A" 1 becomes "A 1".
    const bool plain = name.empty()
        || (name.front() != ' ' && name.front() != '\t' && name.back() != ' ' && name.back() != '\t'
            && name.front() != '"' && name.find(',') == std::string::npos);
    if (plain)
        return name + "\r\n";
    std::string quoted = name;
    std::erase(quoted, '"');
    return '"' + quoted + "\"\r\n";
}

std::string Path(const std::string& folder, const char* name)
{
    return platform::ResolveFile(folder, name);
}

// A missing file is reported under its bare name, as the kind Missing, before any reading is
// tried.
FreeFormatReader OpenModelFile(const std::string& folder, const char* name)
{
    const std::string path = Path(folder, name);
    if (!platform::FileExists(path))
        throw FileError(FileError::Kind::Missing, name, 0);
    return FreeFormatReader(text::ReadTextFile(path), name);
}

// A count read from a file that must hold `itemsEach` items per counted record.
void CheckCount(const FreeFormatReader& r, long long count, int line, long long itemsEach,
    size_t fileBytes, long long least)
{
    // The lower limit comes from the caller: a model needs at least one pumping well, while
    // observation wells and times may number zero.
    if (count < least)
        throw FileError(FileError::Kind::BadValue, r.FileName(), line, std::to_string(count));
    // Callers run this before sizing their arrays, so a damaged count ends in an error that names
    // its line and not in a huge allocation.
    if (!text::FileCanHold(static_cast<long long>(fileBytes), count, itemsEach))
        throw FileError::CountBeyondFile(r.FileName(), line, count, r.FileName());
}

} // namespace

// Needs ModelLength and ModelWidth, which ReadLayerFile sets, so it runs after that.
void minmax(ArealModel& m)
{
    m.X1 = static_cast<float>(m.ModelX0);
    m.Y1 = static_cast<float>(m.ModelY0);
    m.X2 = static_cast<float>(m.ModelX0 + m.ModelLength);
    m.Y2 = static_cast<float>(m.ModelY0 + m.ModelWidth);
}

void ReadLayerFile(ArealModel& m, const std::string& folder, const std::string& appFolder)
{
    FreeFormatReader layer = OpenModelFile(folder, files::Layer);
    // Each pass overwrites the last, so the fourth number of the file is the one kept.
    for (int i = 0; i < 4; ++i)
        m.InitialHead = layer.ReadSingle();
    m.ModelLength = FixedModelLength;
    m.ModelWidth = FixedModelWidth;
    m.ModelThickness = FixedModelThickness;
    // The head is measured from the layer's bottom here: with a thickness of 10, a head of 12
    // stands 2 above the top, and a head of 7 gives 0 through the clamp below.
    m.HeadAboveTop = m.InitialHead - static_cast<float>(FixedModelThickness);
    if (m.HeadAboveTop < 0.0f)
        m.HeadAboveTop = 0.0f;
    m.PlaneBackColor = WhiteColor;
    // Room for five layers is made, but only the first is filled, matching the LayerCount of 1
    // that LoadModel sets.
    m.LayerThickness.Redim(5);
    m.LayerColor.Redim(5);
    m.LayerKind.Redim(5);
    m.LayerThickness(1) = static_cast<float>(FixedModelThickness);
    m.LayerColor(1) = FixedLayerColor;
    m.LayerKind(1) = 1;
    // Read from the program's folder and not the model's; LoadModel tries to put a default copy
    // there before calling this.
    FreeFormatReader scale = OpenModelFile(appFolder, files::SectionScale);
    m.SectionPercent = scale.ReadSingle();
}

float ReadBoundFile(ArealModel& m, const std::string& folder)
{
    FreeFormatReader r = OpenModelFile(folder, files::Bound);
    // All five numbers are read into locals first, so an exception while reading leaves the
    // model's bounds as they were. The width is handed back to the caller and not stored in the
    // model.
    const double x1 = r.ReadDouble();
    const double y1 = r.ReadDouble();
    const double x2 = r.ReadDouble();
    const double y2 = r.ReadDouble();
    const float width = static_cast<float>(r.ReadDouble());
    m.XBound1 = x1;
    m.YBound1 = y1;
    m.XBound2 = x2;
    m.YBound2 = y2;
    return width;
}

void ReadWellFiles(ArealModel& m, const std::string& folder)
{
    FreeFormatReader r = OpenModelFile(folder, files::Wells);
    // Read a second time just for its size, which CheckCount compares with the count.
    const std::string text = text::ReadTextFile(Path(folder, files::Wells));
    // Taken before the count is read, since afterwards the reader would already point at the next
    // item and an error would name the wrong line.
    const int countLine = r.LineOfNextItem();
    const int n = r.ReadInteger();
    // Nine items per well: the name, four numbers for position and length, the transparency, the
    // colour, and the last two numbers. The flags at the end of the file are left out of this
    // figure because they may be absent.
    CheckCount(r, n, countLine, 9, text.size(), 1);
    m.WellCount = static_cast<int16_t>(n);
    m.NameWell.Redim(n);
    m.XWell.Redim(n);
    m.YWell.Redim(n);
    m.ZWell.Redim(n);
    m.LWell.Redim(n);
    m.TransparentWell.Redim(n);
    m.ColWell.Redim(n);
    m.RwWell.Redim(n);
    m.RateWell.Redim(n);
    m.VarRateWell.Redim(n);
    // The reading order here is the layout WellFileText writes.
    for (int i = 1; i <= n; ++i) {
        m.NameWell(i) = r.ReadText();
        m.XWell(i) = r.ReadSingle();
        m.YWell(i) = r.ReadSingle();
        m.ZWell(i) = r.ReadSingle();
        m.LWell(i) = r.ReadSingle();
        m.TransparentWell(i) = r.ReadByte();
        m.ColWell(i) = r.ReadLong();
        m.RwWell(i) = r.ReadSingle();
        m.RateWell(i) = r.ReadSingle();
    }
    // These flags follow after all the wells. In a file that ends before them, each missing flag
    // becomes 0.
    for (int i = 1; i <= n; ++i)
        m.VarRateWell(i) = r.AtEnd() ? 0 : r.ReadByte();

    // This file has no count of its own; its pairs belong to the wells of the first file by
    // position.
    FreeFormatReader r2 = OpenModelFile(folder, files::Wells2);
    m.ZWell2.Redim(n);
    m.LWell2.Redim(n);
    for (int i = 1; i <= n; ++i) {
        m.ZWell2(i) = r2.ReadSingle();
        m.LWell2(i) = r2.ReadSingle();
    }
}

void ReadObsWellFiles(ArealModel& m, const std::string& folder)
{
    const std::string path = Path(folder, files::ObsWells);
    if (!platform::FileExists(path)) {
        // No observation file is a normal state and means no observation wells. Once the file
        // exists, the second one becomes required as well.
        m.ObsWellCount = 0;
        return;
    }
    const std::string text = text::ReadTextFile(path);
    FreeFormatReader r(text, files::ObsWells);
    const int countLine = r.LineOfNextItem();
    const int32_t n = r.ReadLong();
    // Six items per observation well: the name, four numbers and the colour. Zero wells are
    // accepted.
    CheckCount(r, n, countLine, 6, text.size(), 0);
    m.ObsWellCount = n;
    m.NameObsWell.Redim(n);
    m.XObsWell.Redim(n);
    m.YObsWell.Redim(n);
    m.ZObsWell.Redim(n);
    m.LObsWell.Redim(n);
    m.ColObsWell.Redim(n);
    for (int i = 1; i <= n; ++i) {
        m.NameObsWell(i) = r.ReadText();
        m.XObsWell(i) = r.ReadSingle();
        m.YObsWell(i) = r.ReadSingle();
        m.ZObsWell(i) = r.ReadSingle();
        m.LObsWell(i) = r.ReadSingle();
        m.ColObsWell(i) = r.ReadLong();
    }
    FreeFormatReader r2 = OpenModelFile(folder, files::ObsWells2);
    m.ZObsWell2.Redim(n);
    m.LObsWell2.Redim(n);
    for (int i = 1; i <= n; ++i) {
        m.ZObsWell2(i) = r2.ReadSingle();
        m.LObsWell2(i) = r2.ReadSingle();
    }
}

void InputTimeModel(ArealModel& m, const std::string& folder)
{
    const std::string text = text::ReadTextFile(Path(folder, files::Times));
    FreeFormatReader r(text, files::Times);
    // The first three numbers are read to get past them; the count of times comes fourth.
    for (int i = 0; i < 3; ++i)
        r.ReadSingle();
    const int countLine = r.LineOfNextItem();
    const int n = r.ReadInteger();
    CheckCount(r, n, countLine, 1, text.size(), 0);
    m.TimeCount = static_cast<int16_t>(n);
    m.Times.Redim(n);
    for (int i = 1; i <= n; ++i)
        m.Times(i) = r.ReadSingle();
}

// Builds the model in a local and returns it at the end, so a failure in any reader throws and the
// caller's present model is not half overwritten.
ArealModel LoadModel(
    const std::string& folder, const std::string& appFolder, const std::string& resourceFolder)
{
    const std::string scale = Path(appFolder, files::SectionScale);
    if (!platform::FileExists(scale)) {
        // When the program's folder has no scale file, the default from the resources is copied
        // there. If the default is absent too, nothing is done here and ReadLayerFile reports the
        // missing file.
        const std::string shipped = platform::ResolveFile(
            resourceFolder + platform::DefaultSettingsFolder, files::SectionScale);
        if (platform::FileExists(shipped))
            platform::CopyFileAtomic(shipped, scale);
    }
    // Every required file is looked for before anything is read, so the message names the
    // first one missing.
    for (const char* name : { files::Layer, files::Wells, files::Wells2, files::Times })
        if (!platform::FileExists(Path(folder, name)))
            throw FileError(FileError::Kind::Missing, name, 0);

    ArealModel m;
    m.BoundaryCode = 0;
    m.AquitardOption = -1;
    m.LayerCount = 1;
    m.CurrentLayer = 1;
    m.SchemeKey = "Theis";
    // The layer file comes first because the extents and the steps below are computed from the
    // length and width it sets.
    ReadLayerFile(m, folder, appFolder);
    ReadWellFiles(m, folder);
    ReadObsWellFiles(m, folder);
    InputTimeModel(m, folder);
    minmax(m);
    // A twentieth of the model's length, so a length of 1000 would give steps of 50.
    m.StepX = static_cast<float>(m.ModelLength / 20.0);
    m.StepY = static_cast<float>(m.ModelWidth / 20.0);
    return m;
}

void ApplyModelToSession(const ArealModel& m, Session& session)
{
    // Cleared first because the confined case of SetSchemeName does not write the variant when
    // there is no plan anisotropy; without this the variant of the previous scheme would remain.
    session.Analysis.SchemeVariant = 0;
    // The window loads the confined aquifer with a fully penetrating well whatever the folder
    // holds.
    SetSchemeName(session.Analysis, 0, 0, m.BoundaryCode, -1);
    // Replaces the key just derived from the boundary code, so the model's own key wins. For a
    // model fresh from LoadModel both are "Theis".
    session.Analysis.SchemeKey = m.SchemeKey;
    session.Flags.WellSkin = false;
    session.Test.InitialHead = m.InitialHead;
    session.Test.Thickness = m.LayerThickness(1);
    session.Test.TimeCount = m.TimeCount;
    session.Test.Times = m.Times;
}

// Four lines go out per well, and the rate flags follow in a block after the last well, where
// ReadWellFiles looks for them.
std::string WellFileText(const ArealModel& m)
{
    std::string out = N(m.WellCount) + "\r\n";
    for (int i = 1; i <= m.WellCount; ++i) {
        out += NameLine(m.NameWell(i));
        // The separating blank is needed because a negative number has none in front: 5 and -3
        // would otherwise run together as " 5-3".
        out += S(m.XWell(i)) + " " + S(m.YWell(i)) + " " + S(m.ZWell(i)) + " " + S(m.LWell(i))
            + "\r\n";
        // No separator is needed here, since N puts a blank after each number.
        out += N(m.TransparentWell(i)) + N(m.ColWell(i)) + "\r\n";
        out += S(m.RwWell(i)) + " " + S(m.RateWell(i)) + "\r\n";
    }
    for (int i = 1; i <= m.WellCount; ++i)
        out += N(m.VarRateWell(i)) + "\r\n";
    return out;
}

// Holds no count, so this text is valid only beside the main well file of the same model. Both are
// rebuilt together whenever wells change.
std::string Well2FileText(const ArealModel& m)
{
    std::string out;
    for (int i = 1; i <= m.WellCount; ++i)
        out += S(m.ZWell2(i)) + " " + S(m.LWell2(i)) + "\r\n";
    return out;
}

// Three lines per observation well after the count, with no block of flags at the end as the
// pumping wells have.
std::string ObsWellFileText(const ArealModel& m)
{
    std::string out = N(m.ObsWellCount) + "\r\n";
    for (int i = 1; i <= m.ObsWellCount; ++i) {
        out += NameLine(m.NameObsWell(i));
        out += S(m.XObsWell(i)) + " " + S(m.YObsWell(i)) + " " + S(m.ZObsWell(i)) + " "
            + S(m.LObsWell(i)) + "\r\n";
        out += N(m.ColObsWell(i)) + "\r\n";
    }
    return out;
}

std::string ObsWell2FileText(const ArealModel& m)
{
    std::string out;
    for (int i = 1; i <= m.ObsWellCount; ++i)
        out += S(m.ZObsWell2(i)) + " " + S(m.LObsWell2(i)) + "\r\n";
    return out;
}

// Works in steps: refuse what cannot be written, write all new contents under temporary names,
// swap them in, then drop the old files. A change without content deletes its file. Each name may
// occur once in the list, because two changes to one file would share their temporary names and
// the second would overwrite the saved original.
void CommitModelFiles(const std::string& folder, const std::vector<FileChange>& changes)
{
    namespace fs = std::filesystem;
    // The process number keeps two running programs from using each other's temporary names. The
    // temporaries lie in the target's own folder, so putting them in place is a plain rename.
    const std::string tag = ".commit-" + std::to_string(::getpid());
    struct Step
    {
        // An empty fresh name marks a deletion.
        std::string target, fresh, aside;
        // These flags record how far each file got; the undo below relies on them, so each is set
        // right after its rename has succeeded.
        bool hadOld = false, movedOld = false, placed = false;
    };
    std::vector<Step> steps;
    for (const FileChange& c : changes) {
        Step s;
        s.target = platform::ResolveFile(folder, c.Name);
        s.fresh = c.Content ? s.target + tag + ".new" : std::string();
        s.aside = s.target + tag + ".old";
        s.hadOld = platform::FileExists(s.target);
        // A file marked read-only is refused before anything changes, whoever runs the program.
        std::error_code ec;
        // A rename needs write permission on the folder and not on the file, so without this test
        // a read-only file would be replaced without complaint.
        if (s.hadOld
            && (fs::status(s.target, ec).permissions() & fs::perms::owner_write) == fs::perms::none)
            throw FileError(FileError::Kind::Unwritable, s.target, 0);
        steps.push_back(std::move(s));
    }
    // Goes through every step, including those whose temporary was not written yet or has already
    // been renamed into place.
    auto cleanFresh = [&] {
        for (const Step& s : steps)
            if (!s.fresh.empty())
                platform::RemoveFile(s.fresh);
    };
    // 1. Every new content in a temporary file beside its target. The temporary's name means
    // nothing to the user: a failure names the model file it stands for.
    try {
        // Steps and changes run in parallel, one step per change in the same order, so one index
        // serves both.
        for (size_t i = 0; i < changes.size(); ++i)
            if (changes[i].Content) {
                try {
                    platform::WriteFileAtomic(steps[i].fresh, *changes[i].Content);
                } catch (const FileError& e) {
                    throw FileError(e.kind(), steps[i].target, 0);
                }
            }
    } catch (...) {
        cleanFresh();
        throw;
    }
    // 2. The old files aside, the new ones in place; any failure undoes what was done.
    try {
        for (Step& s : steps) {
            std::error_code ec;
            if (s.hadOld) {
                // The old file is moved and not overwritten, so it can come back if a later file
                // fails. For a deletion this rename is the whole change.
                fs::rename(s.target, s.aside, ec);
                if (ec)
                    throw FileError(FileError::Kind::Unwritable, s.target, 0);
                s.movedOld = true;
            }
            if (!s.fresh.empty()) {
                fs::rename(s.fresh, s.target, ec);
                if (ec)
                    throw FileError(FileError::Kind::Unwritable, s.target, 0);
                s.placed = true;
            }
        }
    } catch (...) {
        // Undone in reverse order, removing the new file before its name goes back to the old one.
        // If the second of two files fails after its old version moved aside, that version returns
        // first, then the first file's new version is removed and its old one restored. Errors are
        // ignored here so that one failed undo does not stop the others.
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
            std::error_code ec;
            if (it->placed)
                fs::remove(it->target, ec);
            if (it->movedOld)
                fs::rename(it->aside, it->target, ec);
        }
        cleanFresh();
        throw;
    }
    // Reached once every new file is in place; from here on the originals can no longer be
    // restored.
    for (const Step& s : steps)
        if (s.movedOld)
            platform::RemoveFile(s.aside);
}

// Both files go into one set because the second is matched to the first by position; writing one
// alone could pair values with the wrong wells.
std::vector<FileChange> WellFileChanges(const ArealModel& m)
{
    return { { files::Wells, WellFileText(m) }, { files::Wells2, Well2FileText(m) } };
}

std::vector<FileChange> ObsWellFileChanges(const ArealModel& m)
{
    return { { files::ObsWells, ObsWellFileText(m) }, { files::ObsWells2, ObsWell2FileText(m) } };
}

void WriteWellFiles(const ArealModel& m, const std::string& folder)
{
    CommitModelFiles(folder, WellFileChanges(m));
}

void WriteObsWellFiles(const ArealModel& m, const std::string& folder)
{
    CommitModelFiles(folder, ObsWellFileChanges(m));
}

void FitScreensToLayer(ArealModel& m, const std::string& folder)
{
    const std::string& key = m.SchemeKey;
    // The prefix "Line" also covers keys such as "Line-II-II-(I)"; "LeakyLine" does not begin with
    // it and is compared whole. Wells of these schemes keep the screens they have.
    const bool ownScreens
        = key.rfind("Unconf", 0) == 0 || key.rfind("Line", 0) == 0 || key == "LeakyLine";
    if (!ownScreens) {
        // Sums the layers above the current one. With thicknesses 4 and 6 and current layer 2,
        // above is 4 and each well gets length 6 and centre 6 / 2 + 4 = 7, the middle of the
        // layer. The values of the second files are not changed.
        float above = 0.0f;
        for (int k = 1; k < m.CurrentLayer; ++k)
            above += m.LayerThickness(k);
        const float length = m.LayerThickness(m.CurrentLayer);
        for (int i = 1; i <= m.WellCount; ++i) {
            m.LWell(i) = length;
            m.ZWell(i) = m.LWell(i) / 2.0f + above;
        }
        for (int i = 1; i <= m.ObsWellCount; ++i) {
            m.LObsWell(i) = length;
            m.ZObsWell(i) = m.LObsWell(i) / 2.0f + above;
        }
    }
    // The files are written even when the screens were left alone.
    std::vector<FileChange> changes = WellFileChanges(m);
    // Observation files are rewritten only where the folder already has them, so a model without
    // them does not gain any. They join the same set, so all four files change or none does.
    if (platform::FileExists(Path(folder, files::ObsWells)))
        for (FileChange& c : ObsWellFileChanges(m))
            changes.push_back(std::move(c));
    CommitModelFiles(folder, changes);
}

namespace {

template <typename T> void Grow(Array1D<T>& a, int n) { a.RedimPreserve(n); }

} // namespace

// The new well copies everything but name and position from the one before it, so the model must
// already hold a well. ReadWellFiles demands one and DeleteSelWell refuses to remove the last.
void AddWellAt(ArealModel& m, float x, float y)
{
    const int n = m.WellCount + 1;
    m.WellCount = static_cast<int16_t>(n);
    Grow(m.NameWell, n);
    Grow(m.XWell, n);
    Grow(m.YWell, n);
    Grow(m.ZWell, n);
    Grow(m.LWell, n);
    Grow(m.TransparentWell, n);
    Grow(m.ColWell, n);
    Grow(m.RwWell, n);
    Grow(m.RateWell, n);
    Grow(m.VarRateWell, n);
    Grow(m.ZWell2, n);
    Grow(m.LWell2, n);
    // Named after the new count: the third well becomes "3w".
    m.NameWell(n) = std::to_string(n) + "w";
    m.XWell(n) = x;
    m.YWell(n) = y;
    m.ZWell(n) = m.ZWell(n - 1);
    m.LWell(n) = m.LWell(n - 1);
    m.TransparentWell(n) = m.TransparentWell(n - 1);
    m.ColWell(n) = m.ColWell(n - 1);
    m.RwWell(n) = m.RwWell(n - 1);
    m.RateWell(n) = m.RateWell(n - 1);
    m.VarRateWell(n) = m.VarRateWell(n - 1);
    m.ZWell2(n) = m.ZWell2(n - 1);
    m.LWell2(n) = m.LWell2(n - 1);
}

void AddObsWellAt(ArealModel& m, float x, float y)
{
    const int n = m.ObsWellCount + 1;
    m.ObsWellCount = n;
    Grow(m.NameObsWell, n);
    Grow(m.XObsWell, n);
    Grow(m.YObsWell, n);
    Grow(m.ZObsWell, n);
    Grow(m.LObsWell, n);
    Grow(m.ColObsWell, n);
    Grow(m.ZObsWell2, n);
    Grow(m.LObsWell2, n);
    m.NameObsWell(n) = std::to_string(n) + "p";
    m.XObsWell(n) = x;
    m.YObsWell(n) = y;
    // The first observation well has no predecessor to copy, so it takes the screen of pumping
    // well 1 and colour 0; later ones copy the observation well before them.
    if (n == 1) {
        m.ZObsWell(1) = m.ZWell(1);
        m.LObsWell(1) = m.LWell(1);
        m.ColObsWell(1) = 0;
        m.ZObsWell2(1) = m.ZWell2(1);
        m.LObsWell2(1) = m.LWell2(1);
    } else {
        m.ZObsWell(n) = m.ZObsWell(n - 1);
        m.LObsWell(n) = m.LObsWell(n - 1);
        m.ColObsWell(n) = m.ColObsWell(n - 1);
        m.ZObsWell2(n) = m.ZObsWell2(n - 1);
        m.LObsWell2(n) = m.LObsWell2(n - 1);
    }
}

// The file is tied to a well by its number alone, well 3 to "3.amr", which is why deleting a well
// has to move the files of those after it.
std::string RateFileName(int k) { return std::to_string(k) + ".amr"; }

std::vector<std::optional<std::string>> ReadRateFiles(
    const ArealModel& m, const std::string& folder)
{
    // One slot more than there are wells, so a well's number is its index; slot 0 stays empty. An
    // absent file leaves its slot without a value, while an empty file gives an empty string.
    std::vector<std::optional<std::string>> out(static_cast<size_t>(m.WellCount) + 1);
    for (int k = 1; k <= m.WellCount; ++k) {
        const std::string path = platform::ResolveFile(folder, RateFileName(k));
        if (platform::FileExists(path))
            out[static_cast<size_t>(k)] = text::ReadTextFile(path);
    }
    return out;
}

// Removes the selected well in memory and returns the file changes that go with it, writing
// nothing itself. The rate contents must be read before the call, while the numbering is still the
// old one, since this lowers WellCount.
std::vector<FileChange> DeleteSelWell(
    ArealModel& m, const std::vector<std::optional<std::string>>& amrContents)
{
    const int sel = m.SelWell;
    const int n = m.WellCount;
    // An empty result means nothing was changed: no valid selection, or a single well, which has
    // to stay.
    if (sel < 1 || sel > n || n < 2)
        return {};
    // Later wells move down one place in every array. The arrays keep their size, and the lowered
    // count hides the leftover last entry.
    for (int i = sel; i < n; ++i) {
        m.NameWell(i) = m.NameWell(i + 1);
        m.XWell(i) = m.XWell(i + 1);
        m.YWell(i) = m.YWell(i + 1);
        m.ZWell(i) = m.ZWell(i + 1);
        m.LWell(i) = m.LWell(i + 1);
        m.TransparentWell(i) = m.TransparentWell(i + 1);
        m.ColWell(i) = m.ColWell(i + 1);
        m.RwWell(i) = m.RwWell(i + 1);
        m.RateWell(i) = m.RateWell(i + 1);
        m.VarRateWell(i) = m.VarRateWell(i + 1);
        m.ZWell2(i) = m.ZWell2(i + 1);
        m.LWell2(i) = m.LWell2(i + 1);
    }
    m.WellCount = static_cast<int16_t>(n - 1);
    std::vector<FileChange> changes = WellFileChanges(m);
    // Numbers beyond the given list count as having no rate file, so an empty list is accepted.
    auto content = [&](int k) -> std::optional<std::string> {
        return static_cast<size_t>(k) < amrContents.size() ? amrContents[static_cast<size_t>(k)]
                                                           : std::nullopt;
    };
    // Well k (k > sel) became well k - 1: its rate file follows it.
    for (int k = sel; k < n; ++k) {
        const auto next = content(k + 1);
        // If the next well has no file but this number does, the entry carries no content and
        // deletes it. With three wells, files 1 and 3 present and well 1 removed, "1.amr" is
        // deleted, "2.amr" receives the content of "3.amr", and "3.amr" is deleted below.
        if (next || content(k))
            changes.push_back({ RateFileName(k), next });
    }
    // No well carries the old highest number any more, so its file must go.
    if (content(n))
        changes.push_back({ RateFileName(n), std::nullopt });
    return changes;
}

// Unlike pumping wells, the last observation well may be removed too, leaving a count of 0. No
// rate files are involved, so nothing is returned; the caller writes the observation files itself.
void DeleteSelObsWell(ArealModel& m)
{
    const int sel = m.SelObsWell;
    const int n = m.ObsWellCount;
    if (sel < 1 || sel > n)
        return;
    for (int i = sel; i < n; ++i) {
        m.NameObsWell(i) = m.NameObsWell(i + 1);
        m.XObsWell(i) = m.XObsWell(i + 1);
        m.YObsWell(i) = m.YObsWell(i + 1);
        m.ZObsWell(i) = m.ZObsWell(i + 1);
        m.LObsWell(i) = m.LObsWell(i + 1);
        m.ColObsWell(i) = m.ColObsWell(i + 1);
        m.ZObsWell2(i) = m.ZObsWell2(i + 1);
        m.LObsWell2(i) = m.LObsWell2(i + 1);
    }
    m.ObsWellCount = n - 1;
}

} // namespace quelmora::amodel
