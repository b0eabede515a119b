// The editor header and the table readers: own ".e" tables first, the test's tables as
// fallbacks, files cut short.
#include "app/editor/editormodel.h"
#include "app/editor/editorreaders.h"
#include "tests/support/testfolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace quelmora;
using namespace quelmora::editor;
using quelmora::testing::TestFolderFixture;

namespace {

// The folder fixture is kept beside the results, so a check can still read the files after the
// model has been loaded.
struct Opened
{
    TestFolderFixture f;
    Session s;
    EditorModel m;
    Warnings w;
};

// Writes the default test with `changes` (an empty optional removes a file), opens it in the
// editor and reads every table.
std::unique_ptr<Opened> Open(const std::map<std::string, std::optional<std::string>>& changes,
    const std::function<void(EditorModel&)>& before = {})
{
    auto o = std::make_unique<Opened>();
    // The changes are laid over the fixture's default files, so a case names just the files it is
    // about.
    for (const auto& [name, content] : changes) {
        if (content)
            o->f.files[name] = *content;
        else
            o->f.files.erase(name);
    }
    o->f.Write();
    o->s = o->f.MakeSession();
    // The header has to be read first, since it sets the counts and sizes the tables that
    // LoadAllTables then fills.
    EditorFile(o->m, o->s);
    // This step runs between the header and the tables, so a test can preset a value and see
    // whether a reader keeps or replaces it. The check is needed because calling an empty
    // std::function throws.
    if (before)
        before(o->m);
    LoadAllTables(o->m, o->s, o->w);
    return o;
}

std::vector<std::string> TimeRow(const EditorModel& m, int r)
{
    std::vector<std::string> row;
    for (int c = 0; c < 5; ++c)
        row.push_back(m.EdPumpTimes(r, c));
    return row;
}

TEST(EditorHeader, OnlyTheTestHeaderIsCopiedAndRead)
{
    auto o = Open({});
    // With no pump.eat in the folder, the editor makes one as an exact copy of the test's
    // pump.oat.
    EXPECT_EQ(o->f.test.Read("pump.eat"), o->f.files["pump.oat"]);
    EXPECT_EQ(o->m.EdScheme, "Theis");
    ASSERT_EQ(o->m.EdPumpCount, 2);
    EXPECT_EQ(o->m.EdPumpNames(2), "PW-2");
    ASSERT_EQ(o->m.EdObsCount, 3);
    EXPECT_EQ(o->m.EdObsNames(3), "OW-3");
    EXPECT_EQ(o->s.Analysis.BoundaryPosition, "TB") << "no boundary line";
    // Distances have the pumping well as first index, hence 2. The per-well arrays hold both kinds
    // of well, hence 2 + 3 = 5.
    EXPECT_EQ(o->m.EdDistances.Upper1(), 2);
    EXPECT_EQ(o->m.EdBoundDist.Upper(), 5);
    EXPECT_TRUE(o->w.empty());
}

TEST(EditorHeader, CountLineAndBoundary)
{
    TestFolderFixture f;
    // The title has a comma and no quotes. Read item by item, it would push "with comma" into the
    // place of the scheme.
    f.files = { { "pump.eat",
        "Title, with comma\r\nRiver\r\n1\r\nw1\r\n2\r\np1, p2\r\n 25  12  7 \r\n\"LR\"\r\n" } };
    f.Write();
    Session s = f.MakeSession();
    EditorModel m;
    EditorFile(m, s);
    EXPECT_EQ(m.EdScheme, "River");
    EXPECT_EQ(m.EdObsNames(2), "p2");
    EXPECT_EQ(m.EdPumpTimeCount, 25);
    EXPECT_EQ(m.EdRecovTimeCount, 12);
    // The first number of the count line also sets the session's rate step columns.
    EXPECT_EQ(s.Test.RateStepColumns, 25);
    EXPECT_EQ(s.Analysis.BoundaryPosition, "LR");
    EXPECT_EQ(m.EdPumpTimes.Upper1(), 25);
    EXPECT_EQ(m.EdRecovDrawdowns.Upper2(), 12);
    EXPECT_FALSE(f.test.Exists("pump.oat")) << "an existing editor header is read as it is";
}

TEST(EditorHeader, CutShortOrOversizedHeadersAreRefusedNamingTheLine)
{
    const struct
    {
        // The expected line is where reading fails, counted from 1. A header that stops after six
        // lines fails at 7, and a count line holding just " 5 " fails at 8, where the next number
        // is looked for.
        const char* name;
        const char* header;
        int line;
    } cases[] = {
        { "ends before the count line", "\"T\"\r\n\"Theis\"\r\n1\r\n\"w\"\r\n1\r\n\"p\"\r\n", 7 },
        { "count line cut", "\"T\"\r\n\"Theis\"\r\n1\r\n\"w\"\r\n1\r\n\"p\"\r\n 5 \r\n", 8 },
        { "negative count", "\"T\"\r\n\"Theis\"\r\n-1\r\n", 3 },
        { "count that is no number",
            "\"T\"\r\n\"Theis\"\r\n1\r\n\"w\"\r\n1\r\n\"p\"\r\n"
            " x  2  0 \r\n",
            7 },
        { "tables beyond memory", nullptr, 7 },
    };
    // 300 wells of each kind and 32,000 rows in each period: far more cells than any test holds.
    std::string names;
    // One table of 300 wells by 32,000 rows already takes 9.6 million cells. The counts are valid
    // numbers, so only the size can be the reason for refusal.
    for (int i = 0; i < 300; ++i)
        names += (i ? ",w" : "w") + std::to_string(i);
    const std::string huge = "\"T\"\r\n\"Theis\"\r\n300\r\n" + names + "\r\n300\r\n" + names
        + "\r\n 32000  32000  0 \r\n";
    for (const auto& c : cases) {
        TestFolderFixture f;
        // A null header in the table of cases stands for the huge one, which is put together at
        // run time.
        f.files = { { "pump.eat", c.header ? std::string(c.header) : huge } };
        f.Write();
        Session s = f.MakeSession();
        EditorModel m;
        // No case has 9 wells, so finding 9 afterwards shows that a refused header has not written
        // its count into the model.
        m.EdPumpCount = 9;
        try {
            EditorFile(m, s);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const text::FileError& e) {
            EXPECT_EQ(e.line(), c.line) << c.name;
            EXPECT_NE(e.Message(true).find("pump.eat"), std::string::npos) << c.name;
        }
        EXPECT_EQ(m.EdPumpCount, 9) << c.name << ": the model is left as it was";
    }
}

TEST(EditorHeader, NewTestFile)
{
    TestFolderFixture f;
    // The folder starts empty, so every file read below was written by CreateNewTestFile.
    f.files.clear();
    f.Write();
    Session s = f.MakeSession();
    s.IsEnglish = false;
    EditorModel m;
    CreateNewTestFile(m, s);
    EXPECT_EQ(f.test.Read("type.at"), " 0  0  0  0 \r\n");
    // A fresh model and session take nothing from the first pair, so what they hold comes from the
    // files.
    EditorModel back;
    Session s2 = f.MakeSession();
    EditorFile(back, s2);
    EXPECT_EQ(back.EdPumpNames(1), "1w");
    EXPECT_EQ(back.EdObsNames(1), "1p");
    EXPECT_EQ(back.EdPumpTimeCount, 10);
    EXPECT_EQ(back.EdRecovTimeCount, 10);
    EXPECT_EQ(back.EdScheme, "Theis");
    EXPECT_EQ(s2.Analysis.BoundaryPosition, "TB");
    // The model used for creating the test is ready as well, with its tables already sized for ten
    // rows.
    EXPECT_EQ(m.EdPumpTimes.Upper1(), 10);
    Warnings w;
    LoadSchema(back, s2, w);
    EXPECT_EQ(back.Texts.PumpName, "Опробование \u2013 pump");
}

TEST(EditorReaders, OwnTablesWinAndFallbacksAreTurnedIntoText)
{
    // Each row has unit index 3 and only its minute cell filled, so row 12 reads 12 in column 3.
    const auto twelve = [] {
        std::string t;
        for (int r = 1; r <= 12; ++r)
            t += "\"3\",\"\",\"\",\"" + std::to_string(r) + "\",\"\"\r\n";
        return t;
    }();
    // Each row is a time followed by one reading per observation well, always 1, 2 and 3, so a
    // reading tells which well it belongs to.
    const auto twenty = [] {
        std::string t;
        for (int r = 1; r <= 20; ++r)
            t += " " + std::to_string(r) + "  1  2  3 \r\n";
        return t;
    }();
    const struct
    {
        const char* name;
        std::map<std::string, std::optional<std::string>> files;
        // A check gets the whole Opened, as some cases look at the session or the warnings besides
        // the model.
        std::function<void(const Opened&)> check;
    } cases[] = {
        { "time.e of 12 rows over dd_p.at of 20", { { "time.e", twelve }, { "dd_p.at", twenty } },
            [](const Opened& o) {
                EXPECT_EQ(o.m.EdPumpTimeCount, 12);
                EXPECT_EQ(o.m.EdPumpTimes(12, 3), "12");
                // The count from time.e holds for the tables read after it, so only the first 12
                // of the 20 rows in dd_p.at are taken.
                EXPECT_EQ(o.m.EdPumpDrawdowns.Upper2(), 12) << "later readers use the new count";
                EXPECT_EQ(o.m.EdPumpDrawdowns(3, 12), "3");
                EXPECT_EQ(o.m.EdRateTable.Upper2(), 12);
            } },
        { "a time of one day in all four units", { { "dd_p.at", " 1  .5  .5  .5 \r\n" } },
            [](const Opened& o) {
                // The fallback gives its times in days. The reader sets unit index 1 and works out
                // the other three columns.
                EXPECT_EQ(TimeRow(o.m, 1),
                    (std::vector<std::string> { "1", "1", "24", "1440", "86400" }));
                EXPECT_EQ(o.m.EdPumpTimes(2, 0), "") << "rows past the file stay empty";
                EXPECT_EQ(o.w.size(), 1u);
            } },
        { "missing value empty in readings, text elsewhere",
            { { "distwell.at", " 1E-30  20  30\r\n 15  25  35\r\n" } },
            [](const Opened& o) {
                // 1E-30 marks a missing reading and becomes an empty cell. Among the distances the
                // same number is kept as text.
                EXPECT_EQ(o.m.EdPumpDrawdowns(2, 2), "");
                EXPECT_EQ(o.m.EdPumpDrawdowns(3, 2), "0.35");
                EXPECT_EQ(o.m.EdRecovDrawdowns(2, 2), "");
                EXPECT_EQ(o.m.EdDistances(1, 1), "1E-30");
                EXPECT_EQ(o.m.EdDistances(2, 3), "35");
                // 0.02 day is 1728 seconds.
                EXPECT_EQ(o.m.EdRecovTimes(2, 4), "1728");
            } },
        { "width.at of one line", { { "width.at", "100, 10, 20\r\n" } },
            [](const Opened& o) {
                // The three numbers are taken as width, thickness and reflection count. The four
                // texts between them have no number in the file and get 0.
                const TestTexts& t = o.m.Texts;
                EXPECT_EQ(t.Width, " 100");
                EXPECT_EQ(t.Thick, " 10");
                for (const auto* box : { &t.Thick2, &t.ThickAquitard, &t.ThickAquitard2, &t.Head })
                    EXPECT_EQ(*box, " 0");
                EXPECT_EQ(t.Notr, " 20");
                EXPECT_EQ(t.Angle, " ");
                // The reader also puts the numbers into the session, not just the texts into the
                // model.
                EXPECT_EQ(o.s.Test.StripWidth, 100.0f);
                EXPECT_EQ(o.s.Test.Thickness, 10.0f);
                EXPECT_EQ(o.s.Test.ReflectionCount, 20);
                EXPECT_EQ(o.s.Test.InitialHead, 0.0f);
                EXPECT_EQ(o.m.Texts.PumpName, "Sample test");
            } },
        { "width.e without its last two items", { { "width.e", "1,2,3,4,5,6\r\n" } },
            [](const Opened& o) {
                EXPECT_EQ(o.m.Texts.Head, "6");
                // Six items end with the head, so the reflection count falls back to 20 and the
                // angle to a blank, with no warning.
                EXPECT_EQ(o.m.Texts.Notr, "20");
                EXPECT_EQ(o.m.Texts.Angle, " ");
                EXPECT_TRUE(o.w.empty());
            } },
        { "width.e with an angle of 0", { { "width.e", "1,2,3,4,5,6,7,0\r\n" } },
            [](const Opened& o) {
                EXPECT_EQ(o.m.Texts.Notr, "7");
                // An angle of 0 is shown as a blank, the same as an angle that is not given.
                EXPECT_EQ(o.m.Texts.Angle, " ");
            } },
        { "empty q.at", { { "q.at", "" }, { "q2.at", " 1  2 \r\n" } },
            [](const Opened& o) {
                EXPECT_EQ(o.m.EdRates(1), "");
                // The empty q.at ends this group of readers, so q2.at is not used although it
                // holds two numbers.
                EXPECT_EQ(o.m.EdStartTimes(2), "");
                EXPECT_EQ(o.m.EdHeldDrawdowns(1), "") << "held drawdowns are not read either";
                EXPECT_EQ(o.m.EdRateUnit, 6) << "the unit keeps its value";
            } },
        { "q.at sets the unit of m3/day", {},
            [](const Opened& o) {
                EXPECT_EQ(o.m.EdRates(2), "200");
                EXPECT_EQ(o.m.EdStartTimes(2), "0.01");
                // The preset unit 6 is replaced here, while an empty q.at leaves it alone.
                EXPECT_EQ(o.m.EdRateUnit, 1);
            } },
        { "crate.e unit outside the eight",
            { { "crate.e", "\"9\"\r\n\"5\",\"0\"\r\n\"6\",\"1\"\r\n" } },
            [](const Opened& o) {
                // Unit 9 turns into 1, not into the preset 6, and the rates after it are still
                // read.
                EXPECT_EQ(o.m.EdRateUnit, 1);
                EXPECT_EQ(o.m.EdRates(2), "6");
            } },
        { "crate.e of l/s", { { "crate.e", "8\r\n5,0\r\n6,1\r\n" } },
            [](const Opened& o) { EXPECT_EQ(o.m.EdRateUnit, 8); } },
        { "empty distbnd.at ends the well data",
            { { "distbnd.at", "" }, { "screen.at", " 1 2 3 4 5\r\n" },
                { "radius.at", " 1 2 3 4 5\r\n" } },
            [](const Opened& o) {
                // screen.at and radius.at hold five numbers each, but the empty distbnd.at stops
                // the reading before them.
                for (int i = 1; i <= 5; ++i)
                    EXPECT_EQ(o.m.EdScreenLength(i) + o.m.EdRadius(i) + o.m.EdBoundDist(i), "");
            } },
        { "well data from every fallback, aquifer.at before aqu.at",
            { { "screen.at", " 1 2 3 4 5\r\n" }, { "aquifer.at", " 1 1 2 2 2\r\n" },
                { "aqu.at", " 7 7 7 7 7\r\n" } },
            [](const Opened& o) {
                EXPECT_EQ(o.m.EdBoundDist(3), "110");
                EXPECT_EQ(o.m.EdScreenLength(5), "5");
                // Index 3 is the first observation well. The value 2 comes from aquifer.at; aqu.at
                // would have given 7.
                EXPECT_EQ(o.m.EdAquifer(3), "2");
                EXPECT_EQ(o.m.EdRadius(1), "");
            } },
        { "aqu.at when aquifer.at is absent", { { "aqu.at", " 7 7 7 7 3\r\n" } },
            [](const Opened& o) { EXPECT_EQ(o.m.EdAquifer(5), "3"); } },
        { "empty time.e", { { "time.e", "" } },
            [](const Opened& o) {
                // An existing but empty time.e still wins over dd_p.at. It sets the count to 0,
                // and the drawdown table shrinks with it.
                EXPECT_EQ(o.m.EdPumpTimeCount, 0);
                EXPECT_EQ(o.m.EdPumpDrawdowns.Upper2(), 0);
            } },
        { "recov.at", {},
            [](const Opened& o) {
                EXPECT_EQ(o.m.Texts.Tmax, "0.05");
                EXPECT_EQ(o.m.EdEndDrawdowns(3), "0.7");
            } },
        { "distwell.at empty: no coordinates",
            { { "distwell.at", "" }, { "wellcoord.e", "1,2\r\n3,4\r\n5,6\r\n7,8\r\n9,10\r\n" } },
            [](const Opened& o) {
                // The coordinates are complete in wellcoord.e, yet an empty distwell.at keeps them
                // from being read.
                EXPECT_EQ(o.m.EdDistances(1, 1), "");
                EXPECT_EQ(o.m.EdPumpX(1), "");
            } },
        { "wellcoord.e", { { "wellcoord.e", "1,2\r\n3,4\r\n5,6\r\n7,8\r\n9,10\r\n" } },
            [](const Opened& o) {
                EXPECT_EQ(o.m.EdPumpY(2), "4");
                EXPECT_EQ(o.m.EdObsX(3), "9");
            } },
        { "own tables keep their texts", { { "dd_p.e", "a,\"b, c\", d \r\n\"\",\"\",\"\"\r\n" } },
            [](const Opened& o) {
                // Bare items lose the spaces around them, and a comma inside quotes does not split
                // the item.
                EXPECT_EQ(o.m.EdPumpDrawdowns(1, 1), "a");
                EXPECT_EQ(o.m.EdPumpDrawdowns(2, 1), "b, c");
                EXPECT_EQ(o.m.EdPumpDrawdowns(3, 1), "d");
                EXPECT_EQ(o.m.EdPumpDrawdowns(1, 3), "") << "cut short: the rest stays empty";
                ASSERT_EQ(o.w.size(), 1u) << "one warning for the file";
                EXPECT_NE(o.w[0].Message(true).find("dd_p.e"), std::string::npos);
                EXPECT_NE(o.w[0].Message(false).find("dd_p.e"), std::string::npos);
            } },
        { "a test table item that is no number",
            { { "dd_p.at", ".01 .1 .2 .3\r\n.02 x 1E-30 .35\r\n.05 .2 .3 .4\r\n" } },
            [](const Opened& o) {
                EXPECT_EQ(o.m.EdPumpDrawdowns(3, 1), "0.3");
                // Reading stops at the x. The rest of that row and the whole third row stay empty,
                // while the first row is kept.
                EXPECT_EQ(o.m.EdPumpDrawdowns(1, 2), "");
                EXPECT_EQ(o.m.EdPumpDrawdowns(3, 3), "");
                EXPECT_EQ(o.w.size(), 1u);
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with unit 6, so a check for 1 or 8 proves that a reader has set it.
        auto o = Open(c.files, [](EditorModel& m) { m.EdRateUnit = 6; });
        c.check(*o);
    }
}

TEST(EditorReaders, ASecondRunGivesTheSameTables)
{
    auto o = Open({ { "width.at", " 100  10  20 \r\n" } });
    EditorModel again = o->m;
    Warnings w;
    // The second run starts from a model that is already filled, with counts the first run may
    // have changed. A reader that added to old cells instead of replacing them would give other
    // tables here.
    LoadAllTables(again, o->s, w);
    EXPECT_EQ(again.EdPumpTimes, o->m.EdPumpTimes);
    EXPECT_EQ(again.EdPumpDrawdowns, o->m.EdPumpDrawdowns);
    EXPECT_EQ(again.EdBoundDist, o->m.EdBoundDist);
    EXPECT_EQ(again.Texts, o->m.Texts);
}

} // namespace
