/*
 * Saves an analysis plot as a folder of files beside the test and brings it back. Saving copies
 * the tables, the header and the program settings into a fresh folder, adds the session and
 * picture as small text files, and swaps that folder in for the old snapshot. Loading first proves
 * the snapshot readable in a scratch session, then copies files back and returns a state, which
 * ApplyTestState lays over the test once the caller has reopened it. Each text writer has a reader
 * that takes the items in the same order, so the two must change together. The curves kept in a
 * calculation file are parsed separately into styled blocks.
 */
#include "savedplots.h"

#include "app/main/startup.h"
#include "core/platform/files.h"
#include "core/testdata/loader.h"
#include "core/text/numbertext.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace quelmora::savedplots {

namespace fs = std::filesystem;
using text::FileError;

namespace {

constexpr const char* CrLf = "\r\n";

const char* const AxisStateFile = "axis.s";
const char* const SchemeStateFile = "schema.s";
const char* const WellStateFile = "well.s";
const char* const PumpStateFile = "wellc.s";
const char* const TimeStateFile = "time.s";
const char* const FlagStateFile = "s.s";
const char* const TitleStateFile = "title.s";
const char* const TextStateFile = "text.s";
const char* const TestCopyFile = "cTest.s";
const char* const RateCopyFile = "cRate.s";
const char* const DistCopyFile = "cDist.s";
const char* const LevelCopyFile = "cLevel.s";
const char* const WellDataCopyFile = "cWdata.s";
const char* const LastDdCopyFile = "cLastDd.s";
// Unlike the state files above, these three come from the program folder and are copied into the
// memory folder as they are.
const char* const AxisSettingsFile = "axis.del";
const char* const CalcFile = "calc.tm";
const char* const CalcParamsFile = "calcparam.tm";

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }
std::string QuotedNumber(float v) { return Quoted(text::NumberText(v)); }

// The print form of a number: a blank before it when it is not negative, one after it.
std::string Printed(float v)
{
    // NumberText carries the blank before a value that is not negative.
    return text::NumberText(v) + " ";
}

// Quotes each value and joins them with commas, so 2.5 and 10 give " 2.5"," 10" on one line.
// ReadNumberItem strips the quotes' leading blank again.
std::string NumberLine(std::initializer_list<float> values)
{
    std::string line;
    for (float v : values)
        line += (line.empty() ? "" : ",") + QuotedNumber(v);
    return line + CrLf;
}

// A text written quoted may hold line breaks (a label of several lines): its lines are read up
// to the one that closes the quote.
std::string ReadQuotedLines(text::FreeFormatReader& in)
{
    // Checked up front so that a file that stops before the text is reported as ended, not taken
    // for an empty label.
    if (in.AtEnd())
        throw FileError(FileError::Kind::PastEnd, in.FileName(), in.Line());
    std::string line = in.ReadLine();
    size_t first = line.find_first_not_of(' ');
    // A line that does not open with a quote is taken as the whole text, less its leading blanks;
    // a blank line gives an empty text.
    if (first == std::string::npos || line[first] != '"')
        return line.substr(first == std::string::npos ? line.size() : first);
    std::string textOut = line.substr(first + 1);
    // A label of two lines, Drawdown and [m], is stored as "Drawdown and then [m]". The first line
    // does not end in a quote, so the loop adds a line break and the next line, whose last
    // character closes the text.
    while (textOut.empty() || textOut.back() != '"') {
        if (in.AtEnd() && in.Line() > 0) {
            // No closing quote before the end: what was read is the text.
            return textOut;
        }
        textOut += CrLf;
        textOut += in.ReadLine();
    }
    textOut.pop_back();
    return textOut;
}

// Binary mode keeps the line ends exactly as the text holds them; text mode on Windows would turn
// each \r\n into \r\r\n.
void WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Closing flushes the buffer, so a full disk may show only here. The stream must therefore be
    // tested after the close, not before.
    out.close();
    if (!out)
        throw FileError(FileError::Kind::Unwritable, path, 0);
}

// The error names the destination even when it was the source that could not be read.
void CopyInto(const std::string& from, const std::string& to)
{
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec)
        throw FileError(FileError::Kind::Unwritable, to, 0);
}

// The folder and the name are simply joined, so the folder must end in "/". A missing file is
// reported by its full path before a reader is opened.
text::FreeFormatReader OpenState(const std::string& folder, const char* name)
{
    const std::string path = folder + name;
    if (!platform::FileExists(path))
        throw FileError(FileError::Kind::Missing, path, 0);
    return text::FreeFormatReader::Open(path);
}

// A number written as a quoted number text (" .25"): the quotes and leading blanks go.
float ReadNumberItem(text::FreeFormatReader& in)
{
    // The line is taken before the item is read, because reading moves the reader on and the error
    // has to name the line where the item stands.
    const int line = in.LineOfNextItem();
    std::string item = in.ReadText();
    // For an item of blanks alone the search gives npos, which std::min cuts to the item's length:
    // everything is erased and the empty text goes to the parser.
    item.erase(0, std::min(item.size(), item.find_first_not_of(' ')));
    const std::optional<float> v = text::ParseSingle(item);
    if (!v)
        throw FileError(FileError::Kind::NotANumber, in.FileName(), line, item);
    return *v;
}

// Only exactly 1 counts as shown; any other number means hidden.
bool ReadFlag(text::FreeFormatReader& in) { return in.ReadSingle() == 1.0f; }

// Reads as many flags as the test has wells or times and leaves anything after them unread. A
// negative count is treated as zero, since the cast to size_t would otherwise ask for a huge
// vector.
std::vector<uint8_t> ReadFlags(const std::string& folder, const char* name, int count)
{
    text::FreeFormatReader in = OpenState(folder, name);
    std::vector<uint8_t> flags(static_cast<size_t>(std::max(0, count)));
    for (auto& f : flags)
        f = ReadFlag(in) ? 1 : 0;
    return flags;
}

bool EndsWith(const std::string& s, std::string_view tail)
{
    // The length is compared first because the unsigned subtraction would wrap for a text shorter
    // than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Tells the test's tables by their extension in either case, so "A.AT" counts too. A header ending
// in ".oat" does not match, which lets SavePlotToFolder copy it separately under another name. An
// entry whose status cannot be read is not a table.
bool IsTableFile(const fs::directory_entry& e)
{
    std::error_code ec;
    if (!e.is_regular_file(ec))
        return false;
    std::string ext = e.path().extension().string();
    std::transform(
        ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".at";
}

} // namespace

const std::vector<std::string>& SavedSettingsFiles()
{
    static const std::vector<std::string> files { "prefer.opn", "afont.opn", "freq.opn", "info.opn",
        "lang.opn", "moench.opn", "tfont.opn", "isotrop.at", "nlay.at", "skin.at", "drainage.at",
        "correctdd.at", AxisSettingsFile };
    return files;
}

const std::vector<std::string>& RestoredSettingsFiles()
{
    // Besides the language file, the axis settings are left out here too: RestoreAxisSettings
    // brings them back in a step of its own.
    static const std::vector<std::string> files { "prefer.opn", "afont.opn", "freq.opn", "info.opn",
        "moench.opn", "tfont.opn", "isotrop.at", "nlay.at", "skin.at", "drainage.at",
        "correctdd.at" };
    return files;
}

// ---------------------------------------------------------------------------------------------
// State files

std::string AxisStateText(const AxisTexts& a)
{
    // Two lines of three texts, X then Y. The boxes are kept as text, not parsed, so what was
    // typed comes back unchanged.
    return Quoted(a.MinX) + "," + Quoted(a.MaxX) + "," + Quoted(a.dX) + CrLf + Quoted(a.MinY) + ","
        + Quoted(a.MaxY) + "," + Quoted(a.dY) + CrLf;
}

AxisTexts ReadAxisState(text::FreeFormatReader& in)
{
    AxisTexts a;
    // The order of this list is the file format: it must match the order in AxisStateText, or
    // limits and intervals would change places.
    for (std::string* s : { &a.MinX, &a.MaxX, &a.dX, &a.MinY, &a.MaxY, &a.dY })
        *s = in.ReadText();
    return a;
}

std::string SchemeStateText(const AnalysisSelection& a)
{
    // Three quoted texts and then a bare number; ReadTestState takes the last one with ReadInteger
    // rather than as a quoted number.
    return Quoted(a.SchemeKey) + CrLf + Quoted(a.BoundaryPosition) + CrLf + Quoted(a.PlotName)
        + CrLf + Printed(a.SchemeVariant) + CrLf;
}

// A shown well carries its own name in the second array, a hidden one an empty text. Comparing the
// two gives the flag, and ApplyTestState turns the flag back into name or empty text.
std::string WellSelectionText(
    const Array1D<std::string>& names, const Array1D<std::string>& shown, int count)
{
    std::string out;
    for (int j = 1; j <= count; ++j)
        out += Printed(shown(j) == names(j) ? 1.0f : 0.0f) + CrLf;
    return out;
}

std::string TimeSelectionText(const TestData& t)
{
    std::string out;
    // A hidden time is held as 0. A measured time of 0 therefore always gives flag 1, which does
    // no harm, since 0 is put back in either case.
    for (int k = 1; k <= t.TimeCount; ++k)
        out += Printed(t.TimesShown(k) == t.Times(k) ? 1.0f : 0.0f) + CrLf;
    return out;
}

// One line per time with one value per observation well. The wells run fastest, and the reader
// relies on that order to fill its flat list.
std::string PointFlagsText(const TestData& t)
{
    std::string out;
    for (int k = 1; k <= t.TimeCount; ++k) {
        for (int j = 1; j <= t.ObsCount; ++j)
            out += Printed(t.PointFlags(j, k));
        out += CrLf;
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> TestCopiesTexts(const TestData& t)
{
    // Eight numbers over five lines. The first seven fill SavedTestState::Copies in this order (1
    // + 2 + 3 + 1), and the wedge angle comes last so that a file ending after seven can still be
    // read.
    std::string test = NumberLine({ t.Thickness }) + NumberLine({ t.InitialHead, t.PumpDuration })
        + NumberLine({ t.AquitardThickness, t.Thickness2, t.Aquitard2Thickness })
        + NumberLine({ t.StripWidth }) + NumberLine({ t.WedgeAngle });
    std::string rate, dist, level, wdata, lastDd;
    for (int i = 1; i <= t.PumpCount; ++i) {
        rate += NumberLine({ t.Rates(i), t.ConstHeadDrawdowns(i) });
        // The pumping well is the outer loop, so with 3 observation wells the pair (2, 1) is the
        // fourth line of both files.
        for (int j = 1; j <= t.ObsCount; ++j) {
            dist += NumberLine({ t.Distances(i, j) });
            level += NumberLine({ t.VerticalOffsets(i, j) });
        }
    }
    // All pumping wells come before the observation wells. WellRadii is one array for both kinds,
    // which is why observation well j has its radius at PumpCount + j.
    for (int i = 1; i <= t.PumpCount; ++i)
        wdata += NumberLine({ t.PumpBoundDist(i), t.PumpScreenDepth(i), t.PumpBoundDist2(i),
            t.PumpScreenLength(i), t.WellRadii(i) });
    for (int j = 1; j <= t.ObsCount; ++j)
        wdata += NumberLine({ t.ObsBoundDist(j), t.ObsScreenDepth(j), t.ObsBoundDist2(j),
            t.ObsScreenLength(j), t.WellRadii(t.PumpCount + j) });
    // One line per pumping well, taken by index from the per-observation-well drawdowns at the
    // end of pumping; an index beyond them has no value and is written as 0. The reopened test
    // gives the other wells theirs again from the snapshot's tables.
    for (int m = 1; m <= t.PumpCount; ++m)
        lastDd += NumberLine({ m <= t.EndDrawdowns.Upper() ? t.EndDrawdowns(m) : 0.0f });
    return { { TestCopyFile, test }, { RateCopyFile, rate }, { DistCopyFile, dist },
        { LevelCopyFile, level }, { WellDataCopyFile, wdata }, { LastDdCopyFile, lastDd } };
}

std::string TitleStateText(const std::array<LabelState, 3>& titles)
{
    std::string out;
    // Each title is its quoted text followed by its look. The text may span several lines, so
    // ReadTitleState finds the look only by reading up to the closing quote.
    for (const LabelState& l : titles) {
        out += Quoted(l.Text) + CrLf;
        WriteLabelSettings(l.Look, out);
    }
    return out;
}

std::array<LabelState, 3> ReadTitleState(text::FreeFormatReader& in)
{
    std::array<LabelState, 3> titles;
    for (LabelState& l : titles) {
        l.Text = ReadQuotedLines(in);
        l.Look = ReadLabelSettings(in);
    }
    return titles;
}

std::string TextLabelsText(const std::vector<TextLabelState>& labels)
{
    // The count goes first because the reader sizes its list from it; nothing marks the end of the
    // last label.
    std::string out = Printed(static_cast<float>(labels.size())) + CrLf;
    for (const TextLabelState& l : labels) {
        out += std::string(l.Visible ? "#TRUE#" : "#FALSE#") + CrLf;
        out += QuotedNumber(l.Left) + CrLf;
        out += QuotedNumber(l.Top) + CrLf;
        out += Quoted(l.Text) + CrLf;
        WriteLabelSettings(l.Look, out);
    }
    return out;
}

std::vector<TextLabelState> ReadTextLabels(text::FreeFormatReader& in)
{
    const float count = in.ReadSingle();
    // The negated comparison also refuses NaN, which a plain count < 0 would let through. The
    // upper limit is checked before the vector is sized, so a damaged count cannot ask for a vast
    // amount of memory.
    if (!(count >= 0.0f) || count > 10000.0f)
        throw FileError(FileError::Kind::OutOfRange, in.FileName(), in.Line());
    std::vector<TextLabelState> labels(static_cast<size_t>(std::lround(count)));
    for (TextLabelState& l : labels) {
        l.Visible = in.ReadBoolean();
        l.Left = ReadNumberItem(in);
        l.Top = ReadNumberItem(in);
        l.Text = ReadQuotedLines(in);
        l.Look = ReadLabelSettings(in);
    }
    return labels;
}

// Writes straight into the folder given and stops at the first failure, leaving the files written
// so far. SavePlotToFolder calls it on its fresh folder, which it removes on any error.
void WriteStateFiles(
    const std::string& memoryFolder, const Session& session, const PlotPictureState& picture)
{
    const TestData& t = session.Test;
    WriteFile(memoryFolder + AxisStateFile, AxisStateText(picture.Axis));
    WriteFile(memoryFolder + SchemeStateFile, SchemeStateText(session.Analysis));
    WriteFile(
        memoryFolder + WellStateFile, WellSelectionText(t.ObsNames, t.ObsNamesShown, t.ObsCount));
    WriteFile(memoryFolder + PumpStateFile,
        WellSelectionText(t.PumpNames, t.PumpNamesShown, t.PumpCount));
    WriteFile(memoryFolder + TimeStateFile, TimeSelectionText(t));
    WriteFile(memoryFolder + FlagStateFile, PointFlagsText(t));
    for (const auto& [name, content] : TestCopiesTexts(t))
        WriteFile(memoryFolder + name, content);
    WriteFile(memoryFolder + TitleStateFile, TitleStateText(picture.Titles));
    WriteFile(memoryFolder + TextStateFile, TextLabelsText(picture.Labels));
}

// Uses the test only for its counts and changes nothing in it. Everything is collected in a value
// of its own, so an error in a late file leaves the session as it was.
SavedTestState ReadTestState(const std::string& folder, const TestData& t)
{
    SavedTestState s;
    {
        text::FreeFormatReader in = OpenState(folder, SchemeStateFile);
        s.SchemeKey = in.ReadText();
        s.BoundaryPosition = in.ReadText();
        s.PlotName = in.ReadText();
        // Rounded to a whole number; beyond the 16-bit range is an error, not a wrapped value.
        s.SchemeVariant = in.ReadInteger();
    }
    s.ObsShown = ReadFlags(folder, WellStateFile, t.ObsCount);
    s.PumpShown = ReadFlags(folder, PumpStateFile, t.PumpCount);
    s.TimeShown = ReadFlags(folder, TimeStateFile, t.TimeCount);
    {
        text::FreeFormatReader in = OpenState(folder, FlagStateFile);
        // The flat list is indexed by time, then well: with 4 observation wells, time 2 and well 3
        // stand at 1 * 4 + 2 = 6.
        s.PointFlags.resize(static_cast<size_t>(t.TimeCount) * static_cast<size_t>(t.ObsCount));
        for (auto& f : s.PointFlags)
            f = static_cast<uint8_t>(in.ReadByte());
    }
    {
        text::FreeFormatReader in = OpenState(folder, TestCopyFile);
        for (float& v : s.Copies)
            v = ReadNumberItem(in);
        // The wedge angle is optional. When the file ends after seven numbers it stays unset, and
        // ApplyTestState then keeps the angle the test was loaded with.
        if (!in.AtEnd())
            s.WedgeAngle = ReadNumberItem(in);
    }
    {
        text::FreeFormatReader in = OpenState(folder, RateCopyFile);
        for (int i = 1; i <= t.PumpCount; ++i) {
            // Read in a statement of its own: as two arguments of one call, the two reads could
            // run in either order and swap rate and drawdown.
            const float q = ReadNumberItem(in);
            s.RatesAndHeads.emplace_back(q, ReadNumberItem(in));
        }
    }
    const size_t pairs = static_cast<size_t>(t.PumpCount) * static_cast<size_t>(t.ObsCount);
    // Both files have the same shape, one number per pair of pumping and observation well, so one
    // loop fills both lists through the pointers.
    for (auto [name, values] :
        { std::pair { DistCopyFile, &s.Distances }, std::pair { LevelCopyFile, &s.Offsets } }) {
        text::FreeFormatReader in = OpenState(folder, name);
        values->resize(pairs);
        for (float& v : *values)
            v = ReadNumberItem(in);
    }
    {
        text::FreeFormatReader in = OpenState(folder, WellDataCopyFile);
        s.WellData.resize(static_cast<size_t>(t.PumpCount + t.ObsCount));
        for (auto& row : s.WellData)
            for (float& v : row)
                v = ReadNumberItem(in);
    }
    {
        // One value per pumping well; a shorter file restores what it holds.
        text::FreeFormatReader in = OpenState(folder, LastDdCopyFile);
        for (int m = 1; m <= t.PumpCount && !in.AtEnd(); ++m)
            s.EndDrawdowns.push_back(ReadNumberItem(in));
    }
    return s;
}

// Opens three files in turn and throws at the first that is missing or malformed.
// LoadPlotFromFolder also calls it purely as a check and drops the result.
PlotPictureState ReadPictureState(const std::string& folder)
{
    PlotPictureState p;
    {
        text::FreeFormatReader in = OpenState(folder, AxisStateFile);
        p.Axis = ReadAxisState(in);
    }
    {
        text::FreeFormatReader in = OpenState(folder, TitleStateFile);
        p.Titles = ReadTitleState(in);
    }
    {
        text::FreeFormatReader in = OpenState(folder, TextStateFile);
        p.Labels = ReadTextLabels(in);
    }
    return p;
}

// Indexes the saved lists without checking their lengths, so the session's test must have the
// counts the state was read for. The saved lists start at 0 and the test's arrays at 1, hence the
// j - 1 throughout.
void ApplyTestState(const SavedTestState& s, Session& session)
{
    TestData& t = session.Test;
    AnalysisSelection& a = session.Analysis;
    a.SchemeKey = s.SchemeKey;
    a.BoundaryPosition = s.BoundaryPosition;
    a.PlotName = s.PlotName;
    a.SchemeVariant = s.SchemeVariant;
    for (int j = 1; j <= t.ObsCount; ++j)
        t.ObsNamesShown(j) = s.ObsShown[static_cast<size_t>(j - 1)] ? t.ObsNames(j) : std::string();
    for (int i = 1; i <= t.PumpCount; ++i)
        t.PumpNamesShown(i)
            = s.PumpShown[static_cast<size_t>(i - 1)] ? t.PumpNames(i) : std::string();
    for (int k = 1; k <= t.TimeCount; ++k)
        t.TimesShown(k) = s.TimeShown[static_cast<size_t>(k - 1)] ? t.Times(k) : 0.0f;
    // One running index replaces the index formula, so the loops must nest just as they did in
    // PointFlagsText: times outside, wells inside.
    size_t n = 0;
    for (int k = 1; k <= t.TimeCount; ++k)
        for (int j = 1; j <= t.ObsCount; ++j)
            t.PointFlags(j, k) = s.PointFlags[n++];
    t.Thickness = s.Copies[0];
    t.InitialHead = s.Copies[1];
    t.PumpDuration = s.Copies[2];
    t.AquitardThickness = s.Copies[3];
    t.Thickness2 = s.Copies[4];
    t.Aquitard2Thickness = s.Copies[5];
    t.StripWidth = s.Copies[6];
    if (s.WedgeAngle)
        t.WedgeAngle = *s.WedgeAngle;
    // Starts again for the pairs, where the pumping well is now the outer loop. Distances and
    // offsets share the index because both lists have the same layout.
    n = 0;
    for (int i = 1; i <= t.PumpCount; ++i) {
        t.Rates(i) = s.RatesAndHeads[static_cast<size_t>(i - 1)].first;
        t.ConstHeadDrawdowns(i) = s.RatesAndHeads[static_cast<size_t>(i - 1)].second;
        for (int j = 1; j <= t.ObsCount; ++j, ++n) {
            t.Distances(i, j) = s.Distances[n];
            t.VerticalOffsets(i, j) = s.Offsets[n];
        }
    }
    for (int i = 1; i <= t.PumpCount; ++i) {
        const auto& r = s.WellData[static_cast<size_t>(i - 1)];
        t.PumpBoundDist(i) = r[0];
        t.PumpScreenDepth(i) = r[1];
        t.PumpBoundDist2(i) = r[2];
        t.PumpScreenLength(i) = r[3];
        t.WellRadii(i) = r[4];
    }
    for (int j = 1; j <= t.ObsCount; ++j) {
        // The observation wells follow the pumping wells: with 2 pumping wells, observation well 1
        // is row 2, counted from 0.
        const auto& r = s.WellData[static_cast<size_t>(t.PumpCount + j - 1)];
        t.ObsBoundDist(j) = r[0];
        t.ObsScreenDepth(j) = r[1];
        t.ObsBoundDist2(j) = r[2];
        t.ObsScreenLength(j) = r[3];
        t.WellRadii(t.PumpCount + j) = r[4];
    }
    // Stops at the shorter of the saved list and the test's array; drawdowns beyond that keep the
    // values they had.
    for (size_t j = 1; j <= s.EndDrawdowns.size() && static_cast<int>(j) <= t.EndDrawdowns.Upper();
         ++j)
        t.EndDrawdowns(static_cast<int>(j)) = s.EndDrawdowns[j - 1];
}

// ---------------------------------------------------------------------------------------------
// Saving and restoring

std::string SnapshotFolder(const std::string& testFolder, const std::string& base)
{
    return testFolder + base + SnapshotSuffix + "/";
}

std::string MemoryFolder(const std::string& testFolder, const std::string& base)
{
    return SnapshotFolder(testFolder, base) + MemoryFolderName + "/";
}

void SavePlotToFolder(
    const Session& session, const std::string& base, const PlotPictureState& picture)
{
    const FolderSet& f = session.Folders;
    const std::string snapshot = SnapshotFolder(f.TestFolder, base);
    // The closing "/" is dropped so that a suffix can be added to the folder's own name:
    // "dd_QuelmoraPlot/" gives "dd_QuelmoraPlot.new/" beside it. The rename below needs the bare
    // name as well.
    const std::string target = snapshot.substr(0, snapshot.size() - 1);
    // Written whole beside the old snapshot, which it replaces only once complete.
    const std::string fresh = target + ".new/";
    const std::string memory = fresh + MemoryFolderName + "/";
    std::error_code ec;
    // Clears what an interrupted save may have left, so that no stale file ends up in the new
    // snapshot.
    fs::remove_all(fresh, ec);
    if (!fs::create_directories(memory, ec) || ec)
        throw FileError(FileError::Kind::Unwritable, memory, 0);
    try {
        for (const fs::directory_entry& e : fs::directory_iterator(f.TestFolder, ec))
            if (IsTableFile(e))
                CopyInto(e.path().string(), fresh + e.path().filename().string());
        if (ec)
            throw FileError(FileError::Kind::Unreadable, f.TestFolder, 0);
        const std::string header = platform::ResolveFile(f.TestFolder, f.TestName + ".oat");
        if (!platform::FileExists(header))
            throw FileError(FileError::Kind::Missing, header, 0);
        // The header is stored under the bare test name, without ".oat". LoadPlotFromFolder tells
        // it from the tables by that name.
        CopyInto(header, fresh + f.TestName);
        // A setting the program folder lacks stays out: restoring copies back what is there.
        for (const std::string& name : SavedSettingsFiles())
            if (const std::string from = platform::ResolveFile(f.AppFolder, name);
                platform::FileExists(from))
                CopyInto(from, memory + name);
        for (const char* name : { CalcFile, CalcParamsFile })
            if (platform::FileExists(f.AppFolder + name))
                CopyInto(f.AppFolder + name, memory + name);
        WriteStateFiles(memory, session, picture);
        // The old snapshot has to go first, because a folder cannot be renamed onto one that still
        // holds files. This comes after all copying and writing, so a failure in those steps does
        // not touch it.
        fs::remove_all(target, ec);
        if (ec)
            throw FileError(FileError::Kind::Unwritable, target, 0);
        fs::rename(fresh.substr(0, fresh.size() - 1), target, ec);
        if (ec)
            throw FileError(FileError::Kind::Unwritable, target, 0);
    } catch (...) {
        fs::remove_all(fresh, ec);
        throw;
    }
    HideFolder(target);
}

// Works in two halves: everything that checks the snapshot runs inside the try on a scratch
// session, and only then are files copied over the live ones. The returned state is not yet
// applied; the caller passes it to ApplyTestState after reopening the test.
SavedTestState LoadPlotFromFolder(const Session& session, const std::string& base)
{
    const FolderSet& f = session.Folders;
    const std::string snapshot = SnapshotFolder(f.TestFolder, base);
    const std::string memory = MemoryFolder(f.TestFolder, base);
    const std::string headerCopy = snapshot + f.TestName;
    if (!platform::FileExists(headerCopy))
        throw FileError(FileError::Kind::Missing, headerCopy, 0);

    // The snapshot's test, loaded from a folder of links to its files, gives the counts that
    // every state file must serve.
    std::error_code ec;
    const std::string stage = f.TestFolder + "." + base + SnapshotSuffix + ".check/";
    fs::remove_all(stage, ec);
    // The folder sits inside the test folder under a name starting with a dot and ending in
    // ".check", apart from the snapshot itself. A leftover of the same name is removed first,
    // since existing links would make the new ones fail.
    fs::create_directory(stage, ec);
    if (ec)
        throw FileError(FileError::Kind::Unwritable, stage, 0);
    std::vector<std::string> tables;
    Session scratch;
    scratch.Folders = f;
    scratch.Folders.TestFolder = stage;
    SavedTestState state;
    try {
        for (const fs::directory_entry& e : fs::directory_iterator(snapshot, ec)) {
            std::error_code fe;
            // Skips the memory subfolder, whose files are read from their own place further down.
            if (!e.is_regular_file(fe))
                continue;
            const std::string name = e.path().filename().string();
            const bool header = name == f.TestName;
            // The header gets its ".oat" back here, so the folder looks like an ordinary test
            // folder to the loader.
            fs::create_symlink(e.path(), stage + (header ? name + ".oat" : name), fe);
            if (fe)
                throw FileError(FileError::Kind::Unwritable, stage + name, 0);
            // The names are only collected now; copying waits until the whole snapshot has passed.
            if (!header)
                tables.push_back(name);
        }
        LoadTestData(scratch);
        state = ReadTestState(memory, scratch.Test);
        // The result is dropped on purpose: the call is there to throw on a broken picture file
        // before anything is overwritten.
        ReadPictureState(memory);
    } catch (...) {
        fs::remove_all(stage, ec);
        throw;
    }
    fs::remove_all(stage, ec);

    // The tables go first and the header last, after all the tables it belongs with are in place.
    for (const std::string& name : tables)
        platform::CopyFileAtomic(snapshot + name, f.TestFolder + name);
    // One rename replaces the header: there is never a moment without one.
    platform::CopyFileAtomic(headerCopy, platform::ResolveFile(f.TestFolder, f.TestName + ".oat"));
    // A setting the snapshot does not hold is passed over, and the program folder keeps its
    // present file.
    for (const std::string& name : RestoredSettingsFiles())
        if (platform::FileExists(memory + name))
            platform::CopyFileAtomic(memory + name, platform::ResolveFile(f.AppFolder, name));
    return state;
}

// Returns false and leaves the program folder's file alone when the save held no axis settings.
bool RestoreAxisSettings(const Session& session, const std::string& base)
{
    const std::string memory = MemoryFolder(session.Folders.TestFolder, base);
    if (!platform::FileExists(memory + AxisSettingsFile))
        return false;
    platform::CopyFileAtomic(memory + AxisSettingsFile,
        platform::ResolveFile(session.Folders.AppFolder, AxisSettingsFile));
    return true;
}

// Unlike the settings, a calculation file the snapshot lacks is removed from the program folder,
// so that curves of another plot do not stay behind.
bool RestoreCalcFiles(const Session& session, const std::string& base)
{
    const std::string memory = MemoryFolder(session.Folders.TestFolder, base);
    bool calc = false;
    for (const char* name : { CalcFile, CalcParamsFile }) {
        const std::string to = session.Folders.AppFolder + name;
        if (platform::FileExists(memory + name)) {
            platform::CopyFileAtomic(memory + name, to);
            // This compares pointers, not characters. It works because the list holds the CalcFile
            // pointer itself; a name from elsewhere would need a text comparison.
            calc = calc || name == CalcFile;
        } else {
            platform::RemoveFile(to);
        }
    }
    return calc;
}

void DeleteSavedPlot(const std::string& testFolder, const std::string& satName)
{
    platform::RemoveFile(testFolder + satName);
    // Cuts the four characters of ".sat", so "dd.sat" leads to the snapshot of "dd". The extension
    // itself is not checked, and a name of four characters or fewer is used whole.
    const std::string base = satName.size() > 4 ? satName.substr(0, satName.size() - 4) : satName;
    std::error_code ec;
    fs::remove_all(testFolder + base + SnapshotSuffix, ec);
    UnhideFolder(testFolder + base + SnapshotSuffix);
}

std::vector<std::string> SavedPlotNames(const std::string& testFolder)
{
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list, because the error code form of the
    // iterator then starts at its end.
    for (const fs::directory_entry& e : fs::directory_iterator(testFolder, ec)) {
        std::error_code fe;
        std::string ext = e.path().extension().string();
        std::transform(
            ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (e.is_regular_file(fe) && ext == DescriptionExtension)
            names.push_back(e.path().filename().string());
    }
    // Plain byte order, so capitals come before small letters.
    std::sort(names.begin(), names.end());
    return names;
}

// ---------------------------------------------------------------------------------------------
// Calculated curves

CalcCurves ReadCalcCurves(const std::string& content, const Array1D<std::string>& obsNames,
    const std::vector<std::optional<CurveStyle>>& wellStyles, CurveStyle lineStyle,
    CurveStyle typeStyle)
{
    CalcCurves curves;
    text::FreeFormatReader in(content, CalcFile);
    // Declared outside the loop so that a header of no known kind keeps the style of the block
    // before it.
    CurveStyle style;
    bool first = true;
    while (!in.AtEnd()) {
        const std::string name = in.ReadText();
        // A header is a pair of items like the points are; its second item has no use here and is
        // read only to reach the first point.
        in.ReadText();
        // Looked for in the first header only, and it ends the reading at once: the method is
        // named but the list of blocks stays empty.
        if (first && EndsWith(name, "bisect")) {
            curves.MethodName = "Bisect";
            return curves;
        }
        first = false;
        if (name.rfind("Xcalc", 0) == 0) {
            // Each recognised header overwrites the name, so with mixed blocks the last recognised
            // one decides.
            curves.MethodName = "Podbor";
            if (name.size() > 5) {
                // A well the test does not know is drawn thin and black.
                style = { 1, 0 };
                // Skips "Xcalc" and the separator after it: "Xcalc_MW1" gives "MW1".
                const std::string well = name.substr(std::min<size_t>(6, name.size()));
                // The style list may be shorter than the well list and may have unset entries;
                // both leave the thin black style. The loop does not stop at a match, so among
                // wells of the same name the last one with a style wins.
                for (int j = 1; j <= obsNames.Upper(); ++j)
                    if (obsNames(j) == well && static_cast<size_t>(j) <= wellStyles.size()
                        && wellStyles[static_cast<size_t>(j - 1)])
                        style = *wellStyles[static_cast<size_t>(j - 1)];
            } else {
                style = { 0, 0 };
            }
        } else if (EndsWith(name, "Line")) {
            curves.MethodName = "Line";
            style = lineStyle;
        } else if (EndsWith(name, "HLin")) {
            curves.MethodName = "HLine";
            style = lineStyle;
        } else if (EndsWith(name, "Type")) {
            curves.MethodName = "Type";
            style = typeStyle;
        }
        CalcBlock block { style, {} };
        for (;;) {
            const int line = in.LineOfNextItem();
            const std::string item = in.ReadText();
            // A "/" in the place of an x value closes the block. It also has a partner item, which
            // must be consumed or it would be taken for the next block's name.
            if (item == "/") {
                in.ReadText();
                break;
            }
            const std::optional<float> x = text::ParseSingle(item);
            if (!x)
                throw FileError(FileError::Kind::NotANumber, CalcFile, line, item);
            // The x value has already been read as text to test for the end mark, so only y is
            // read as a number directly.
            block.Points.emplace_back(*x, in.ReadSingle());
        }
        curves.Blocks.push_back(std::move(block));
    }
    return curves;
}

} // namespace quelmora::savedplots
