/*
 * Converts an areal model into the text files of a pumping test. The path runs from the list of
 * candidate points, through the evaluation of each chosen point in the session, to tables that are
 * then formatted as named file texts and written as one set. Formatting also reads the pumping
 * wells, their steps and the layer geometry from the session, so it has to follow the evaluation
 * with the same session and model. Other functions split the chosen path and find or delete the
 * test files already in a folder.
 */
#include "app/arealmodel/modeltotest.h"

#include "core/platform/files.h"
#include "core/testdata/atwriters.h"
#include "core/testdata/session.h"
#include "core/text/numbertext.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace quelmora::amodel {

namespace fs = std::filesystem;

// Only fills lists in memory; no file is written. The order matters: ConvertModelPoints tells a
// pumping well from an observation well by comparing the candidate's index with the length of
// PumpWells.
ExportLists WriteWellQuelmoraProject(const ArealModel& m)
{
    ExportLists l;
    for (int w = 1; w <= m.WellCount; ++w) {
        l.PumpWells.push_back(m.NameWell(w));
        l.Candidates.push_back(m.NameWell(w));
    }
    for (int w = 1; w <= m.ObsWellCount; ++w)
        l.Candidates.push_back(m.NameObsWell(w));
    l.Chosen.assign(l.Candidates.size(), true);
    return l;
}

TestTarget TestTargetOf(const std::string& path, const std::string& fileTitle)
{
    TestTarget t;
    // "site.oat" gives "site"; a title of four characters or fewer gives an empty name.
    t.Name = fileTitle.size() > 4 ? fileTitle.substr(0, fileTitle.size() - 4) : std::string();
    // The folder is the path less the title's length, so "D:/work/site.oat" leaves "D:/work/". The
    // size test keeps the unsigned subtraction from wrapping when the path is the shorter of the
    // two.
    t.Folder = platform::NormaliseFolder(
        path.size() >= fileTitle.size() ? path.substr(0, path.size() - fileTitle.size()) : path);
    return t;
}

bool IsProgramFolder(const std::string& folder, const std::string& appFolder)
{
    std::error_code ec;
    // This comparison sees through links and different spellings of one folder. It yields false
    // with ec set when the paths cannot be examined, and then the normalised spellings decide.
    if (fs::equivalent(fs::path(folder), fs::path(appFolder), ec))
        return true;
    return platform::NormaliseFolder(folder) == platform::NormaliseFolder(appFolder);
}

namespace {

std::string Lower(std::string s)
{
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 can be in a plain char.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool EndsWith(const std::string& s, const std::string& end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Looks at regular files directly in the folder, without descending. Match gets the name in lower
// case, so "DD_P.AT" passes a test for ".at". A folder that cannot be opened gives an empty list.
// The paths are collected first, so the caller can delete files without disturbing the iteration.
template <typename Match>
std::vector<fs::path> FilesMatching(const std::string& folder, Match match)
{
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file(ec) && match(Lower(e.path().filename().string())))
            out.push_back(e.path());
    return out;
}

} // namespace

// A folder with nothing but "*.eat" files counts as empty here, although DeleteTestFiles would
// remove them.
bool HoldsTestFiles(const std::string& folder)
{
    return !FilesMatching(folder, [](const std::string& n) {
        return EndsWith(n, ".at") || EndsWith(n, ".e");
    }).empty();
}

void DeleteTestFiles(const std::string& folder)
{
    for (const auto& p : FilesMatching(folder, [](const std::string& n) {
             return EndsWith(n, ".at") || EndsWith(n, ".e") || EndsWith(n, ".eat");
         }))
        platform::RemoveFile(p.string());
}

// Scans the steps in index order, so their ends must ascend. With steps ending at 10 and 20, time
// 10 still has the first rate, 10.5 the second, and 25 keeps the second. A well without steps
// gives 0.
float RateAt(const TestData& test, int i, float t)
{
    const int n = test.RateStepCounts(i);
    for (int k = 1; k <= n; ++k)
        if (test.RateStepEnds(i, k) >= t)
            return test.RateStepRates(i, k);
    return n > 0 ? test.RateStepRates(i, n) : 0.0f;
}

ConversionTables ConvertModelPoints(Session& s, const PointModel& pm, const ArealModel& m,
    const ExportLists& lists, const std::function<void(int)>& progress)
{
    ConversionTables t;
    // Comes first because the time column and every drawdown column below take their times from
    // the session.
    InputTimeModel(s, pm);
    for (int k = 1; k <= s.Test.TimeCount; ++k)
        t.Times.push_back(s.Test.Times(k));
    const size_t pumps = lists.PumpWells.size();
    for (size_t e = 0; e < lists.Candidates.size(); ++e) {
        if (!lists.Chosen[e])
            continue;
        float x = 0, y = 0;
        if (e >= pumps) {
            // Wells count from 1 and candidates from 0: with two pumping wells, candidate 2 is
            // observation well 1.
            const int j = static_cast<int>(e - pumps) + 1;
            x = m.XObsWell(j);
            y = m.YObsWell(j);
        } else {
            x = m.XWell(static_cast<int>(e) + 1);
            y = m.YWell(static_cast<int>(e) + 1);
        }
        t.Names.push_back(lists.Candidates[e]);
        t.Coordinates.emplace_back(x, y);
        // Sets the session up for this one point, so it must precede RunSchema. The returned
        // selection is handed back to SetVariantAndZone once the column is complete.
        const SavedSelection saved = PrepareCalcPoint(s, pm, x, y);
        std::vector<float> column;
        for (int k = 1; k <= s.Test.TimeCount; ++k) {
            column.push_back(RunSchema(s, pm, s.Test.Times(k)));
            // The row number starts again at 1 for each chosen point.
            if (progress)
                progress(k);
        }
        SetVariantAndZone(s, saved);
        t.Drawdowns.push_back(std::move(column));
        const TestData& d = s.Test;
        std::vector<float> dist, off;
        for (int i = 1; i <= d.PumpCount; ++i) {
            // The session holds one point at a time, always as observation point 1, so its
            // geometry must be copied before the next pass replaces it.
            dist.push_back(d.Distances(i, 1));
            off.push_back(d.VerticalOffsets(i, 1));
        }
        t.Distances.push_back(std::move(dist));
        t.Offsets.push_back(std::move(off));
        // The pumping wells' rows are taken once, with the first chosen point. Two pumping wells
        // and three points thus give five rows, wells first.
        if (t.WellRows.empty())
            for (int i = 1; i <= d.PumpCount; ++i)
                t.WellRows.push_back({ d.PumpBoundDist(i), d.PumpScreenDepth(i),
                    d.PumpBoundDist2(i), d.PumpScreenLength(i), d.WellRadii(i) });
        t.WellRows.push_back({ d.ObsBoundDist(1), d.ObsScreenDepth(1), d.ObsBoundDist2(1),
            d.ObsScreenLength(1), 0.1f });
    }
    return t;
}

namespace {

std::string Line(const std::vector<float>& values)
{
    std::string out;
    atfiles::AppendNumberLine(out, values);
    return out;
}

// One line of every well-table row's column c, without a closing line break.
std::string ColumnLine(const ConversionTables& t, size_t c)
{
    // Columns follow the order in which ConvertModelPoints fills a row: 0 boundary distance, 1
    // screen depth, 2 second boundary distance, 3 screen length, 4 radius.
    std::vector<float> values;
    for (const auto& row : t.WellRows)
        values.push_back(row[c]);
    std::string out = Line(values);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

} // namespace

// Builds the texts only; nothing reaches the disk here. The session must still have the pumping
// wells the tables were made with, since PumpCount indexes the inner vectors of Distances and
// Offsets.
std::vector<std::pair<std::string, std::string>> TestFilesFromModel(Session& s, const ArealModel& m,
    const ConversionTables& t, const std::string& modelFolder, const std::string& testName)
{
    TestData& d = s.Test;
    const int pumps = d.PumpCount;
    const size_t points = t.Names.size();
    std::vector<std::pair<std::string, std::string>> files;

    atfiles::TestHeader h;
    h.Title = modelFolder;
    h.Scheme = s.Analysis.SchemeKey;
    for (int i = 1; i <= pumps; ++i)
        h.PumpNames.push_back(m.NameWell(i));
    h.ObsNames = t.Names;
    h.PumpRows = static_cast<int>(t.Times.size());
    h.RecovRows = 0;
    h.ThirdCount = static_cast<int>(t.Times.size());
    h.BoundaryPosition = "LR";
    // This header carries its last line, the boundary position, without quotes; the test loader
    // reads it either way.
    std::string header = atfiles::TestHeaderText(h);
    // Searching from the end leaves the same quoted text in a title or well name alone, as the
    // boundary position is the last item.
    header.replace(header.rfind("\"LR\""), 4, "LR");
    files.emplace_back(testName + ".oat", header);

    std::string dd;
    // Drawdowns is stored by point and then time, while the file wants a row per time: the time
    // first, then one value for each point.
    for (size_t k = 0; k < t.Times.size(); ++k) {
        std::vector<float> row { t.Times[k] };
        for (size_t j = 0; j < points; ++j)
            row.push_back(t.Drawdowns[j][k]);
        dd += Line(row);
    }
    files.emplace_back("dd_p.at", dd);

    std::string q, q2, dq, steps, distwell, dz;
    for (int i = 1; i <= pumps; ++i) {
        q += Line({ m.RateWell(i), 0.0f });
        q2 += Line({ 0.0f });
    }
    for (const float time : t.Times) {
        std::vector<float> row { time };
        for (int i = 1; i <= pumps; ++i)
            row.push_back(RateAt(d, i, time));
        dq += Line(row);
    }
    // Becomes true as soon as one pumping well has more than one rate step; the conditions file
    // needs it for the test as a whole.
    bool stepped = false;
    for (int i = 1; i <= pumps; ++i) {
        const int n = d.RateStepCounts(i);
        stepped = stepped || n > 1;
        // Each well writes its step count, then a rate and end time per step. Rate 5 until 10 and
        // 8 until 20 give three lines: 2; 5 and 10; 8 and 20.
        steps += Line({ static_cast<float>(n) });
        for (int k = 1; k <= n; ++k)
            steps += Line({ d.RateStepRates(i, k), d.RateStepEnds(i, k) });
        std::vector<float> r, z;
        // Turns the tables round again: a line per pumping well with a value for each point.
        for (size_t j = 0; j < points; ++j) {
            r.push_back(t.Distances[j][static_cast<size_t>(i - 1)]);
            z.push_back(t.Offsets[j][static_cast<size_t>(i - 1)]);
        }
        distwell += Line(r);
        dz += Line(z);
    }
    files.emplace_back("q.at", q);
    files.emplace_back("q2.at", q2);
    files.emplace_back("dq.at", dq);
    files.emplace_back("dqstep.at", steps);
    files.emplace_back("distwell.at", distwell);
    files.emplace_back("distbnd.at", ColumnLine(t, 0));
    files.emplace_back("distbnd2.at", ColumnLine(t, 2));
    files.emplace_back("disttop.at", ColumnLine(t, 1));
    files.emplace_back("screen.at", ColumnLine(t, 3));
    files.emplace_back("radius.at", ColumnLine(t, 4));
    // Must stay ahead of "width.at", which writes this count.
    if (d.ReflectionCount == 0)
        d.ReflectionCount = 20;
    files.emplace_back("width.at",
        Line({ d.StripWidth, d.Thickness, static_cast<float>(d.ReflectionCount) })
            + Line({ d.Thickness2, d.AquitardThickness, d.Aquitard2Thickness })
            + Line({ d.InitialHead }));
    files.emplace_back("dz.at", dz);
    files.emplace_back("type.at", atfiles::ConditionsText(pumps != 1, stepped, false, 0));
    std::string coords;
    // Pumping wells come first and the points after them, the same order as in the well table.
    for (int i = 1; i <= pumps; ++i)
        coords += text::GeneralNumberText(m.XWell(i)) + "," + text::GeneralNumberText(m.YWell(i))
            + "\r\n";
    for (const auto& [x, y] : t.Coordinates)
        coords += text::GeneralNumberText(x) + "," + text::GeneralNumberText(y) + "\r\n";
    files.emplace_back("wellcoord.e", coords);
    return files;
}

void WriteTestFromModel(
    const std::string& folder, const std::vector<std::pair<std::string, std::string>>& files)
{
    atfiles::WriteFileSet(folder, files);
}

} // namespace quelmora::amodel
