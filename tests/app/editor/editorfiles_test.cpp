// Writing the edited test: the header writer, the editor's own tables (saved and read back
// identical) and the test's tables (made, checked, and read by the test loader).
#include "app/editor/editorfiles.h"
#include "app/editor/editorgrid.h"
#include "app/editor/editorreaders.h"
#include "core/testdata/atwriters.h"
#include "core/testdata/loader.h"
#include "core/text/numbertext.h"
#include "tests/support/testfolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace quelmora;
using namespace quelmora::editor;
using quelmora::testing::TestFolderFixture;

namespace {

std::map<std::string, std::string> Snapshot(const quelmora::testing::TempFolder& folder)
{
    // The map sorts by name, so snapshots compare equal whatever order the directory is listed in,
    // and an added, lost or changed file makes them differ.
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(folder.path()))
        files[e.path().filename().string()] = folder.Read(e.path().filename().string());
    return files;
}

// The default test read into the editor.
struct Edited
{
    // Declared first, so the folder exists before the session made from it and is destroyed after
    // it.
    TestFolderFixture f;
    Session s;
    EditorModel m;

    explicit Edited(bool write = true)
    {
        if (write)
            f.Write();
        s = f.MakeSession();
        if (!write)
            return;
        // EditorFile comes first: it brings the well names and row counts from the header, and the
        // tables are read to match them.
        EditorFile(m, s);
        Warnings w;
        LoadAllTables(m, s, w);
        EXPECT_TRUE(w.empty());
    }
    void Reopen(EditorModel& back) const
    {
        // A new session is used, so what arrives in the model comes from the files and not from
        // the state of the first session.
        Session again = f.MakeSession();
        EditorFile(back, again);
        Warnings w;
        LoadAllTables(back, again, w);
        EXPECT_TRUE(w.empty());
    }
};

TEST(EditorHeaderWriter, PumpingThreeByteForByteAndReadBack)
{
    Edited e(false);
    EditorModel& m = e.m;
    m.Texts.PumpName = "Pumping 3";
    m.EdPumpCount = 1;
    m.EdPumpNames.Redim(1);
    m.EdPumpNames(1) = "w1";
    m.EdObsCount = 2;
    m.EdObsNames.Redim(2);
    m.EdObsNames(1) = "p1";
    m.EdObsNames(2) = "p2";
    m.EdPumpTimeCount = 25;
    m.EdRecovTimeCount = 12;
    // The counts must be set by now. The loops below fill the day column of all rows, because the
    // header gets the number of filled rows, not the size of the table.
    AllocateTables(m);
    for (int r = 1; r <= 25; ++r)
        m.EdPumpTimes(r, 1) = std::to_string(r);
    for (int r = 1; r <= 12; ++r)
        m.EdRecovTimes(r, 1) = std::to_string(r);
    e.s.Analysis.BoundaryPosition = "TB";
    WriteTestHeader(m, e.s);
    // The comparison pins the layout: texts in quotes, names joined by commas, numbers between
    // spaces, CR LF line ends. The row with three numbers has the pumping rows, the recovery rows
    // and the rate step columns, here equal to the pumping rows.
    EXPECT_EQ(e.f.test.Read("pump.oat"),
        "\"Pumping 3\"\r\n\"Theis\"\r\n 1 \r\n\"w1\"\r\n 2 \r\n\"p1\",\"p2\"\r\n 25  12  25 \r\n"
        "\"TB\"\r\n");
    EXPECT_EQ(m.EdScheme, "Theis") << "an empty scheme becomes Theis";
    EXPECT_EQ(e.s.Test.RateStepColumns, 25);

    EditorModel back;
    Session s = e.f.MakeSession();
    // Emptied so that the TB expected below can only come from the file.
    s.Analysis.BoundaryPosition.clear();
    EditorFile(back, s);
    EXPECT_EQ(back.EdPumpNames, m.EdPumpNames);
    EXPECT_EQ(back.EdObsNames, m.EdObsNames);
    EXPECT_EQ(back.EdPumpTimeCount, 25);
    EXPECT_EQ(back.EdRecovTimeCount, 12);
    EXPECT_EQ(s.Analysis.BoundaryPosition, "TB");
}

TEST(EditorHeaderWriter, CountsAreTheFilledRows)
{
    // Counting stops at the first blank day cell: with row 4 of 5 blank the result is 3, although
    // row 5 is filled.
    const struct
    {
        int rows;
        std::vector<int> empty; // rows whose day cell is empty
        int filled;
    } cases[] = { { 5, { 4 }, 3 }, { 5, {}, 5 }, { 0, {}, 0 }, { 3, { 1 }, 0 }, { 2, { 2 }, 1 } };
    for (const auto& c : cases) {
        Array2D<std::string> times(c.rows, 4);
        // The blank is a space and not an empty string, so a cell of spaces must count as empty
        // too.
        for (int r = 1; r <= c.rows; ++r)
            times(r, 1) = std::find(c.empty.begin(), c.empty.end(), r) == c.empty.end() ? "1" : " ";
        EXPECT_EQ(FilledRows(times, c.rows), c.filled) << c.rows;
    }
}

TEST(EditorSave, EveryCellReadsBackIdentical)
{
    Edited e;
    EditorModel& m = e.m;
    // The texts below hold what a comma-separated, quoted format can lose: commas, a double quote,
    // outer spaces, Cyrillic letters, and blanks between filled cells.
    m.Texts.PumpName = "Pump, test №3";
    m.Texts.Width = " 100";
    m.Texts.Thick2 = "";
    m.Texts.Notr = "7";
    m.Texts.Angle = "45";
    m.Texts.Tmax = "0.05";
    m.EdScheme = "Theis-I-II";
    m.EdRateUnit = 7;
    m.EdPumpTimes(2, 0) = "3";
    m.EdPumpTimes(3, 1) = "";
    m.EdPumpDrawdowns(1, 1) = "0.1, then 0.2";
    m.EdPumpDrawdowns(2, 3) = "  spaced  ";
    m.EdRecovDrawdowns(3, 2) = "восст.";
    m.EdRates(2) = "12.5";
    m.EdHeldDrawdowns(1) = "3";
    m.EdRateTable(2, 3) = "7";
    m.EdScreenLevels(1, 2) = "-1";
    m.EdPumpX(2) = "10";
    m.EdObsY(3) = "-4";
    m.EdAquifer(5) = "2";
    m.EdRadius(1) = "0.1";
    m.EdScreenLength(2) = "5\" casing";
    m.EdEndDrawdowns(2) = "";
    SaveEditorTables(m, e.s);
    EXPECT_EQ(e.f.test.Read("pump.oat"), e.f.files["pump.oat"]) << "Save leaves the test alone";

    EditorModel back;
    e.Reopen(back);
    EXPECT_EQ(back.Texts, m.Texts);
    EXPECT_EQ(back.EdScheme, m.EdScheme);
    EXPECT_EQ(back.EdRateUnit, 7);
    EXPECT_EQ(back.EdPumpNames, m.EdPumpNames);
    EXPECT_EQ(back.EdObsNames, m.EdObsNames);
    EXPECT_EQ(back.EdPumpTimeCount, m.EdPumpTimeCount);
    EXPECT_EQ(back.EdRecovTimeCount, m.EdRecovTimeCount);
    EXPECT_EQ(back.EdPumpTimes, m.EdPumpTimes);
    EXPECT_EQ(back.EdRecovTimes, m.EdRecovTimes);
    EXPECT_EQ(back.EdPumpDrawdowns, m.EdPumpDrawdowns);
    EXPECT_EQ(back.EdRecovDrawdowns, m.EdRecovDrawdowns);
    EXPECT_EQ(back.EdRates, m.EdRates);
    EXPECT_EQ(back.EdStartTimes, m.EdStartTimes);
    EXPECT_EQ(back.EdHeldDrawdowns, m.EdHeldDrawdowns);
    EXPECT_EQ(back.EdRateTable, m.EdRateTable);
    EXPECT_EQ(back.EdDistances, m.EdDistances);
    EXPECT_EQ(back.EdScreenLevels, m.EdScreenLevels);
    EXPECT_EQ(back.EdBoundDist, m.EdBoundDist);
    EXPECT_EQ(back.EdScreenDepth, m.EdScreenDepth);
    EXPECT_EQ(back.EdBoundDist2, m.EdBoundDist2);
    EXPECT_EQ(back.EdScreenLength, m.EdScreenLength);
    EXPECT_EQ(back.EdRadius, m.EdRadius);
    EXPECT_EQ(back.EdAquifer, m.EdAquifer);
    EXPECT_EQ(back.EdEndDrawdowns, m.EdEndDrawdowns);
    EXPECT_EQ(back.EdPumpX, m.EdPumpX);
    EXPECT_EQ(back.EdPumpY, m.EdPumpY);
    EXPECT_EQ(back.EdObsX, m.EdObsX);
    EXPECT_EQ(back.EdObsY, m.EdObsY);
}

// "width.e" holds strip width, thickness, thickness 2, aquitard, aquitard 2, level, reflection
// count and angle in that order: distinct texts in every box show a swap that equal ones hide.
TEST(EditorSave, WidthFileKeepsItsOrder)
{
    Edited e;
    TestTexts& t = e.m.Texts;
    // Each pair has the address of a box and its text, in file order; writing through the pointers
    // changes e.m itself.
    const std::vector<std::pair<std::string*, std::string>> boxes = { { &t.Width, "101" },
        { &t.Thick, "102" }, { &t.Thick2, "103" }, { &t.ThickAquitard, "104" },
        { &t.ThickAquitard2, "105" }, { &t.Head, "106" }, { &t.Notr, "7" }, { &t.Angle, "45" } };
    for (const auto& [box, text] : boxes)
        *box = text;
    SaveEditorTables(e.m, e.s);
    const std::string file = e.f.test.Read("width.e");
    // Each search starts where the last match ended, so a text standing too early in the file is
    // not found and the swap is reported.
    size_t at = 0;
    for (const auto& [box, text] : boxes) {
        const size_t found = file.find(text, at);
        ASSERT_NE(found, std::string::npos) << text << " in order in " << file;
        at = found + text.size();
    }
    // Reading back alone would miss a swap made alike by writer and reader; the order check above
    // rules that out.
    EditorModel back;
    e.Reopen(back);
    EXPECT_EQ(back.Texts, t);
}

TEST(EditorCreate, TheTestLoaderReadsWhatTheEditorShows)
{
    Edited e;
    EditorModel& m = e.m;
    m.EdRateUnit = 8; // l/s
    // Rates are shown in l/s but written in m3/day: 100 * 86.4 = 8640. The blank second rate is
    // written as 1E-30, which the loader returns as MissingValue.
    m.EdRates(1) = "100";
    m.EdRates(2) = "";
    m.EdPumpDrawdowns(1, 3) = "";
    m.EdDistances(2, 1) = "1e-30";
    m.Texts.Width = " 250";
    m.Texts.Thick = "12.5";
    m.Texts.Angle = " ";
    // A leftover file: with no offset in the model it has to be deleted, or the loader would still
    // find the old table.
    e.f.test.Write("dz.at", " 0  0  0 \r\n 0  0  0 \r\n");
    m.EdScreenLevels.Redim(2, 3); // no offset left: the old table goes
    // An empty result means success; a refusal returns its message in both languages.
    ASSERT_FALSE(CreateTestFiles(m, e.s));
    EXPECT_FALSE(e.f.test.Exists("dz.at"));
    EXPECT_FALSE(e.f.test.Exists("q2.at"));
    EXPECT_EQ(e.f.test.Read("type.at"), e.f.files["type.at"]) << "kept when present";
    EXPECT_EQ(e.f.test.Read("q.at"), " 8640  0 \r\n 1E-30  .01 \r\n");

    Session s = e.f.MakeSession();
    LoadTestData(s);
    const TestData& t = s.Test;
    EXPECT_EQ(t.Rates(1), 8640.0f) << "100 l/s in m3/day";
    EXPECT_EQ(t.Rates(2), MissingValue);
    ASSERT_EQ(t.TimeCount, 3);
    ASSERT_EQ(t.ObsCount, 3);
    for (int r = 1; r <= 3; ++r) {
        // The expected value passes through the single-precision parser too, so exact equality
        // holds where a double literal could differ in the last bits.
        EXPECT_EQ(t.Times(r), *text::ParseSingle(m.EdPumpTimes(r, 1)));
        for (int i = 1; i <= 3; ++i) {
            // The cell emptied above, well 1 in row 3, must arrive as MissingValue and not as 0.
            const std::string& cell = m.EdPumpDrawdowns(i, r);
            EXPECT_EQ(t.Drawdowns(i, r), cell.empty() ? MissingValue : *text::ParseSingle(cell))
                << i << ", " << r;
        }
    }
    EXPECT_EQ(t.Distances(2, 3), 35.0f);
    EXPECT_EQ(t.Distances(2, 1), MissingValue);
    EXPECT_EQ(t.ObsBoundDist(3), 130.0f);
    EXPECT_EQ(t.StripWidth, 250.0f);
    EXPECT_EQ(t.Thickness, 12.5f);
    EXPECT_EQ(t.ReflectionCount, 20);
    EXPECT_EQ(t.EndDrawdowns(3), 0.7f);
    EXPECT_EQ(t.PumpDuration, 0.05f);
    EXPECT_EQ(s.Analysis.SchemeKey, "Theis");

    // Without the conditions the default ones are written.
    std::filesystem::remove(e.f.test.path() + "type.at");
    ASSERT_FALSE(CreateTestFiles(m, e.s));
    EXPECT_EQ(e.f.test.Read("type.at"), " 0  0  0  0 \r\n");
}

TEST(EditorCreate, RefusedTablesLeaveTheFolderAsItWas)
{
    const struct
    {
        const char* name;
        std::function<void(EditorModel&)> change;
        const char* english;
        const char* russian;
    } cases[] = {
        { "a hole at row 4 of 6",
            [](EditorModel& m) {
                // The count and the tables that follow it grow together. Rows 4 to 6 start empty
                // and 5 and 6 get times, which leaves the hole at row 4.
                m.EdPumpTimeCount = 6;
                m.EdPumpTimes.RedimPreserve(6, 4);
                m.EdPumpDrawdowns.RedimPreserve(3, 6);
                m.EdRateTable.RedimPreserve(2, 6);
                m.EdPumpTimes(5, 1) = "0.1";
                m.EdPumpTimes(6, 1) = "0.2";
            },
            "Table \"Time\", row 4: the row has no time",
            "Таблица \"Время\", ряд 4: в ряду нет времени" },
        { "a drawdown that is no number", [](EditorModel& m) { m.EdPumpDrawdowns(2, 3) = "0.3x"; },
            "Table \"Drawdown\", row 3, well OW-2: \"0.3x\" is not a number",
            "Таблица \"Понижение\", ряд 3, скважина OW-2: \"0.3x\" - не число" },
        { "a distance that is no number", [](EditorModel& m) { m.EdDistances(2, 1) = "far"; },
            "Table \"Distance\", row 1, well PW-2",
            "Таблица \"Расстояние\", ряд 1, скважина PW-2" },
        { "a value in a row without a time",
            [](EditorModel& m) {
                // Skipping a row without a time would silently lose the drawdown in it, so the
                // table is refused.
                m.EdRecovTimes(2, 1) = "";
                m.EdRecovDrawdowns(1, 2) = "0.4";
            },
            "Table \"Recovery\", row 2, well OW-1: a value in a row without a time",
            "Таблица \"Восстановление\", ряд 2, скважина OW-1: значение в ряду без времени" },
        { "a duration of pumping that is no number", [](EditorModel& m) { m.Texts.Tmax = "1 day"; },
            "Box \"Duration of the pumping, day\": \"1 day\" is not a number",
            "Поле \"Длительность откачки, сут\": \"1 day\" - не число" },
        { "a rate beyond single precision", [](EditorModel& m) { m.EdRates(1) = "1e39"; },
            "Table \"Constant rate\", row 1, well PW-1",
            "Таблица \"Расход\", ряд 1, скважина PW-1" },
    };
    // A new fixture for each case keeps one change from reaching the next. The last case parses as
    // a number, but 1e39 exceeds the single-precision limit of about 3.4e38.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Edited e;
        c.change(e.m);
        // Taken just before the call, so the final comparison shows anything it wrote, replaced or
        // deleted despite the refusal.
        const auto before = Snapshot(e.f.test);
        const auto problem = CreateTestFiles(e.m, e.s);
        ASSERT_TRUE(problem);
        // rfind at position 0 tests whether the message begins with the text, so a case may give
        // only the part that names the cell.
        EXPECT_EQ(problem->English.rfind(c.english, 0), 0u) << problem->English;
        EXPECT_EQ(problem->Russian.rfind(c.russian, 0), 0u) << problem->Russian;
        EXPECT_EQ(Snapshot(e.f.test), before);
    }
}

TEST(EditorCreate, AFileSetIsWrittenWholeOrNotAtAll)
{
    quelmora::testing::TempFolder folder;
    folder.Write("a.at", "old");
    // The third file goes into a folder that does not exist, so the set fails although the first
    // two could be written. a.at must keep its old text, and neither b.at nor a temporary file may
    // remain.
    EXPECT_THROW(atfiles::WriteFileSet(folder.path(),
                     { { "a.at", "new" }, { "b.at", "b" }, { "missing/c.at", "c" } }, { "a.at" }),
        text::FileError);
    EXPECT_EQ(Snapshot(folder), (std::map<std::string, std::string> { { "a.at", "old" } }));
    // Every file can be written now, so the set goes through and a.at, named in the last list, is
    // removed.
    atfiles::WriteFileSet(folder.path(), { { "b.at", "b" }, { "c.at", "c" } }, { "a.at" });
    EXPECT_EQ(Snapshot(folder),
        (std::map<std::string, std::string> { { "b.at", "b" }, { "c.at", "c" } }));
}

} // namespace
