/*
 * Builds small pumping-test sessions in memory, turns them into report plans with BuildReportPlan,
 * and checks the plans' blocks, tables and wording without writing a document. A test takes a
 * session from MakeReportSession, fills its wells with AddWells, adjusts single facts, then passes
 * it on with a ReportInputs whose grid headers name the shown wells. The helpers flatten a plan
 * into searchable text, table pointers or pairs of label and value. AddWells sizes the arrays and
 * sets their defaults, so a test's own changes to wells or times have to come after it.
 */
#include "app/report/reportplan.h"
#include "app/report/reportrefs.h"
#include "reportsession.h"

#include <gtest/gtest.h>

using namespace quelmora;
using namespace quelmora::report;
using quelmora::testing::MakeReportSession;
using quelmora::testing::ReportFacts;
using quelmora::testing::TempFolder;

namespace {

// One pumping well p and the named observation wells, all shown, 10 m apart per well.
void AddWells(Session& s, int pumps, int obs)
{
    TestData& t = s.Test;
    t.PumpCount = static_cast<int16_t>(pumps);
    t.ObsCount = static_cast<int16_t>(obs);
    t.PumpNames.Redim(pumps);
    t.Rates.Redim(pumps);
    // The radii get their size but no values, so a radius expected in a table cannot come from
    // here.
    t.WellRadii.Redim(pumps + obs);
    t.ObsNames.Redim(obs);
    t.ObsNamesShown.Redim(obs);
    t.Distances.Redim(pumps, obs);
    // Indexes start at 1. A distance is 10 * i + j, so its value tells the pair it belongs to: 11
    // is w1 to p1, 13 is w1 to p3, 24 is w2 to p4. Beyond ten observation wells the values would
    // repeat, since w1 to p11 and w2 to p1 would both be 21.
    for (int i = 1; i <= pumps; ++i) {
        t.PumpNames(i) = "w" + std::to_string(i);
        t.Rates(i) = 100.0f * static_cast<float>(i);
        for (int j = 1; j <= obs; ++j)
            t.Distances(i, j) = static_cast<float>(10 * i + j);
    }
    for (int j = 1; j <= obs; ++j)
        t.ObsNames(j) = t.ObsNamesShown(j) = "p" + std::to_string(j);
    t.TimeCount = 2;
    t.Times.Redim(2);
    t.Times(1) = 0.001f;
    t.Times(2) = 2.5f;
    t.Thickness = 20.0f;
}

// The time column comes first and is not a well, so Headers(1) has two items. The well names must
// match those AddWells gives.
std::vector<std::string> Headers(int shown)
{
    std::vector<std::string> h { "t, сут" };
    for (int j = 1; j <= shown; ++j)
        h.push_back("p" + std::to_string(j));
    return h;
}

// Collects the grids in block order, which lets a test pick a table by its position. The pointers
// lead into the plan itself, so the plan has to outlive them.
std::vector<const Table*> Tables(const ReportPlan& plan)
{
    std::vector<const Table*> out;
    for (const Block& b : plan.Blocks)
        if (b.Grid)
            out.push_back(&*b.Grid);
    return out;
}

// Runs of one block are joined without a separator, so a phrase is found even where it is split
// between runs; the line feed keeps a match from reaching into the next block. Cell texts are not
// included, so table contents have to be checked through Tables.
std::string AllText(const ReportPlan& plan)
{
    std::string s;
    for (const Block& b : plan.Blocks) {
        for (const Run& r : b.Runs)
            s += r.Text;
        s += b.File + b.MissingName + "\n";
    }
    return s;
}

// Label → value rows of Table 1.
std::vector<std::pair<std::string, std::string>> Rows(const Table& t)
{
    std::vector<std::pair<std::string, std::string>> rows;
    // Cells count from 1, and row 1 is skipped: the pairs compared begin with the second row.
    for (int r = 2; r <= t.Rows; ++r)
        rows.emplace_back(t.At(r, 1).Text, t.At(r, 2).Text);
    return rows;
}

// A method is set in the facts while HasResult keeps its default, so the absence of the result
// section has to follow from there being no result, not from an unknown method.
TEST(ReportPlan, WithoutResultHasNoMethodTextNorResultSection)
{
    TempFolder folder;
    Session s = MakeReportSession(ReportFacts { .Method = "Line" }, folder);
    AddWells(s, 1, 1);
    ReportInputs in;
    in.GridHeaders = Headers(1);
    const ReportPlan plan = BuildReportPlan(s, in);
    const std::string text = AllText(plan);
    EXPECT_NE(text.find("Рис. 1. Типовая схема."), std::string::npos);
    EXPECT_NE(text.find("Рис. 2. "), std::string::npos);
    EXPECT_NE(text.find("Опытная скважина: w1."), std::string::npos);
    EXPECT_NE(text.find("Наблюдательная скважина: p1."), std::string::npos);
    EXPECT_EQ(text.find("Литература"), std::string::npos);
    EXPECT_EQ(text.find("Расчетные параметры"), std::string::npos);
    // The literature and method texts are Fragment blocks, so a single one here would mean that
    // part of the result section had slipped in.
    for (const Block& b : plan.Blocks)
        EXPECT_NE(b.Type, Block::Kind::Fragment);
    ASSERT_EQ(Tables(plan).size(), 1u); // one shown well of a single well: no distance table
    // The folder's path already ends in a separator, which is why the file name is joined
    // directly; "test" is the name MakeReportSession gives.
    EXPECT_EQ(plan.HeaderLine2, "Проект: " + folder.path() + "test.oat");
    // No plot picture is a visible placeholder, never a silent gap.
    bool placeholder = false;
    // One picture block carrying a MissingName is enough; the loop does not tell which picture it
    // stands for.
    for (const Block& b : plan.Blocks)
        placeholder = placeholder || (b.Type == Block::Kind::Picture && !b.MissingName.empty());
    EXPECT_TRUE(placeholder);
}

TEST(ReportPlan, FirstTableRowsByTest)
{
    struct Case
    {
        ReportFacts Facts;
        float PumpDuration;
        // Replaces Times(2), the end of the observations, from which the recovery's length is
        // worked out.
        float LastTime;
        std::vector<std::pair<std::string, std::string>> Rows;
    };
    // Durations below one day are expected in minutes: 0.01 * 1440 = 14.4 and 0.5 * 1440 = 720,
    // while 2 stays in days. With no pumping duration the "Theis" case takes the last time, 2.5,
    // but a slug test shows 0. With Treatment 4 the recovery is the last time less the pumping, 3
    // - 1 = 2; for a slug test it is the last time itself. The slug test's radius of 11 is the
    // value held in Distances(1, 1).
    const Case cases[] = {
        { { .Key = "Theis" }, 0.0f, 2.5f,
            { { "Длительность откачки, сут", "2.5" }, { "Расход опытной скважины, м3/сут", "100" },
                { "Мощность опробуемого водоносного пласта, м", "20" },
                { "Расстояние от наблюдательной до опытной скважины, м", "11" } } },
        { { .Key = "Slug test", .Treatment = 1 }, 0.0f, 0.01f,
            { { "Длительность откачки, мин", "0" }, { "Длительность восстановления, мин", "14.4" },
                { "Мощность опробуемого водоносного пласта, м", "20" },
                { "Радиус опытной скважины, м", "11" } } },
        // Each duration takes its own unit: the recovery's follows the last time, not the
        // pumping duration.
        { { .Key = "Slug test", .Treatment = 1 }, 2.0f, 0.01f,
            { { "Длительность откачки, сут", "2" }, { "Длительность восстановления, мин", "14.4" },
                { "Мощность опробуемого водоносного пласта, м", "20" },
                { "Радиус опытной скважины, м", "11" } } },
        { { .Key = "Slug test", .Treatment = 1 }, 0.5f, 3.0f,
            { { "Длительность откачки, мин", "720" }, { "Длительность восстановления, сут", "3" },
                { "Мощность опробуемого водоносного пласта, м", "20" },
                { "Радиус опытной скважины, м", "11" } } },
        { { .Key = "Theis-I-II", .Treatment = 4, .Position = "LR" }, 1.0f, 3.0f,
            { { "Длительность откачки, сут", "1" }, { "Длительность восстановления, сут", "2" },
                { "Расход опытной скважины, м3/сут", "100" },
                { "Мощность опробуемого водоносного пласта, м", "20" },
                { "Ширина пласт-полосы, м", "500" },
                { "Расстояние от наблюдательной до опытной скважины, м", "11" } } },
        { { .Key = "Theis-I-II", .Position = "TB" }, 1.0f, 3.0f,
            { { "Длительность откачки, сут", "1" }, { "Расход опытной скважины, м3/сут", "100" },
                { "Мощность опробуемого водоносного пласта, м", "20" },
                { "Расстояние от наблюдательной до опытной скважины, м", "11" } } },
        { { .Key = "Constant head" }, 1.0f, 3.0f,
            { { "Длительность откачки, сут", "1" },
                { "Постоянное понижение в опытной скважине, м", "3.5" },
                { "Мощность опробуемого водоносного пласта, м", "20" },
                { "Расстояние от наблюдательной до опытной скважины, м", "11" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Facts.Key + std::string(" ") + c.Facts.Position);
        TempFolder folder;
        Session s = MakeReportSession(c.Facts, folder);
        AddWells(s, 1, 1);
        s.Test.PumpDuration = c.PumpDuration;
        s.Test.Times(2) = c.LastTime;
        // Strip width and constant drawdown are set for every case, so a row that is absent from
        // the expected list was left out by choice and not for want of data.
        s.Test.StripWidth = 500.0f;
        s.Test.ConstHeadDrawdowns.Redim(1);
        s.Test.ConstHeadDrawdowns(1) = 3.5f;
        ReportInputs in;
        in.GridHeaders = Headers(1);
        const ReportPlan plan = BuildReportPlan(s, in);
        const auto tables = Tables(plan);
        // Stops the case before tables[0] is read from an empty list.
        ASSERT_FALSE(tables.empty());
        EXPECT_EQ(Rows(*tables[0]), c.Rows);
        // Constant head and a single well's constant rate have no rate table.
        EXPECT_EQ(tables.size(), 1u);
    }
}

TEST(ReportPlan, DistanceAndRateStepTables)
{
    TempFolder folder;
    Session s = MakeReportSession(ReportFacts { .Wells = "Multi", .Rate = "Var" }, folder);
    AddWells(s, 2, 4);
    s.Test.ObsNamesShown(2) = ""; // hidden: the table skips it
    TestData& t = s.Test;
    // The first well has three steps and the second has one, so the arrays are as wide as the
    // longer list and the second well's spare places stay unset. The counts, not the array width,
    // must decide how many rows a well gets.
    t.RateStepCounts.Redim(2);
    t.RateStepCounts(1) = 3;
    t.RateStepCounts(2) = 1;
    t.RateStepRates.Redim(2, 3);
    t.RateStepEnds.Redim(2, 3);
    for (int k = 1; k <= 3; ++k) {
        t.RateStepRates(1, k) = 100.0f * static_cast<float>(k);
        t.RateStepEnds(1, k) = static_cast<float>(k);
    }
    t.RateStepRates(2, 1) = 50.0f;
    t.RateStepEnds(2, 1) = 4.0f;
    ReportInputs in;
    // These headings leave out p2 to agree with the name blanked above.
    in.GridHeaders = { "t", "p1", "p3", "p4" };
    const auto plan = BuildReportPlan(s, in);
    const auto tables = Tables(plan);
    // Order matters below: the test's facts come first, then distances, then rate steps.
    ASSERT_EQ(tables.size(), 3u);
    const Table& d = *tables[1];
    // One heading row and two pumping wells make 3 rows; one name column and three shown wells
    // make 4 columns.
    EXPECT_EQ(d.Rows, 3);
    EXPECT_EQ(d.Cols, 4);
    EXPECT_TRUE(d.At(1, 2).Bold);
    EXPECT_TRUE(d.At(2, 1).Bold);
    EXPECT_EQ(d.At(3, 1).Text, "w2");
    EXPECT_EQ(d.At(2, 3).Text, "13"); // p3, the second shown well
    EXPECT_EQ(d.At(3, 4).Text, "24");
    const Table& r = *tables[2];
    // A heading row, three steps of w1 and one of w2. The name cell of w1 spans rows 2 to 4, which
    // puts w2 in row 5.
    ASSERT_EQ(r.Rows, 5);
    EXPECT_EQ(r.At(2, 1).Text, "w1");
    EXPECT_EQ(r.At(2, 1).RowSpan, 3);
    EXPECT_EQ(r.At(5, 1).Text, "w2");
    std::vector<std::string> steps, starts;
    // A step starts where the one before it ends, so ends of 1, 2, 3 give starts of 0, 1, 2. Both
    // the step number and the start begin again with the next well; a start of 3 in the last row
    // would mean the first well's end had been carried over.
    for (int row = 2; row <= 5; ++row) {
        steps.push_back(r.At(row, 2).Text);
        starts.push_back(r.At(row, 4).Text);
    }
    EXPECT_EQ(steps, (std::vector<std::string> { "1", "2", "3", "1" }));
    EXPECT_EQ(starts, (std::vector<std::string> { "0", "1", "2", "0" }));
}

TEST(ReportPlan, ResultTableFromParameterBlocks)
{
    TempFolder folder;
    Session s = MakeReportSession(ReportFacts { .Method = "Podbor" }, folder);
    AddWells(s, 1, 1);
    ReportInputs in;
    in.GridHeaders = Headers(1);
    in.HasResult = true;
    // A line beginning with "#" opens a block and the lines after it are its parameters; text
    // ahead of the first block must not become a row.
    in.CalcParamText = "ignored\r\n#1: first\r\nT = 250 m2/d\r\nS = 1.2E-04 -\r\n"
                       "#2: second\r\nT = 300 m2/d\r\na = 2.5 1/сут\r\nS = 1E-03 -\r\n";
    const ReportPlan plan = BuildReportPlan(s, in);
    const auto tables = Tables(plan);
    const Table& p = *tables.back();
    // One heading row, two parameters of the first block and three of the second. The title cell
    // spans its block, so the second title stands in row 2 + 2 = 4.
    ASSERT_EQ(p.Rows, 6);
    ASSERT_EQ(p.Cols, 3);
    EXPECT_EQ(p.At(1, 3).Text, "Способ");
    EXPECT_EQ(p.At(2, 3).Text, "1: first");
    EXPECT_EQ(p.At(2, 3).RowSpan, 2);
    EXPECT_EQ(p.At(4, 3).Text, "2: second");
    EXPECT_EQ(p.At(4, 3).RowSpan, 3);
    // Row 3 is S of the first block: 1.2E-04 is shown in plain decimals. Row 5 is the second
    // parameter of the second block.
    EXPECT_EQ(p.At(3, 2).Text, "0.00012");
    EXPECT_EQ(p.At(5, 2).Text, "2.5");
    // The symbol is given by a document where one is found and by its name otherwise; either is
    // accepted, so the check does not depend on the resource folder.
    EXPECT_TRUE(!p.At(2, 1).Fragment.empty() || !p.At(2, 1).MissingName.empty());
    const std::string text = AllText(plan);
    EXPECT_NE(text.find("Литература"), std::string::npos);
    // The method sentence follows the plot caption's full stop after a blank.
    EXPECT_NE(text.find("(скважина p1). Для определения параметров"), std::string::npos) << text;

    // One block: two columns; no "calcparam.tm" beside "calc.tm": the header row alone.
    in.CalcParamText = "#1: first\r\nT = 250 m2/d\r\n";
    // The temporary plan lives to the end of this statement, which is long enough for the pointer
    // taken from it.
    EXPECT_EQ(Tables(BuildReportPlan(s, in)).back()->Cols, 2);
    in.CalcParamText.reset();
    // Kept in a variable because the reference to its table is used in the statements that follow.
    const ReportPlan bare = BuildReportPlan(s, in);
    const Table& empty = *Tables(bare).back();
    EXPECT_EQ(empty.Rows, 1);
    EXPECT_EQ(empty.At(1, 1).Text, "Параметр");
}

// Known titles, English or Russian, become the Russian name while the block's number stays in
// front; a title that is not recognised passes unchanged, as block 7 shows.
TEST(ReportPlan, MethodColumnNamesTheMethodInRussian)
{
    TempFolder folder;
    Session s = MakeReportSession(ReportFacts { .Method = "Podbor" }, folder);
    AddWells(s, 1, 1);
    ReportInputs in;
    in.GridHeaders = Headers(1);
    in.HasResult = true;
    // Results fixed under either interface language, and a title of no known method.
    in.CalcParamText
        = "#1: matching\r\nT = 1 m2/d\r\n#2: straight-line\r\nT = 2 m2/d\r\n"
          "#3: horizontal straight-line\r\nT = 3 m2/d\r\n#4: type-line\r\nT = 4 m2/d\r\n"
          "#5: bisecting line\r\nT = 5 m2/d\r\n#6: прямая линия\r\nT = 6 m2/d\r\n"
          "#7: own words\r\nT = 7 m2/d\r\n";
    const ReportPlan plan = BuildReportPlan(s, in);
    const Table& p = *Tables(plan).back();
    // Seven blocks of one parameter each and the heading. With one row to a block no title cell
    // spans further, so rows 2 to 8 can be read straight down.
    ASSERT_EQ(p.Rows, 8);
    std::vector<std::string> titles;
    for (int r = 2; r <= p.Rows; ++r)
        titles.push_back(p.At(r, 3).Text);
    EXPECT_EQ(titles,
        (std::vector<std::string> { "1: подбор параметров", "2: прямая линия",
            "3: горизонтальная прямая линия", "4: эталонная кривая", "5: способ биссектрисы",
            "6: прямая линия", "7: own words" }));
}

// Compares the plan with what ReportReferenceList gives for the same session, so the two have to
// agree on both the selection and the order.
TEST(ReportPlan, LiteratureParagraphsInListOrder)
{
    TempFolder folder;
    Session s = MakeReportSession(ReportFacts { .Method = "Podbor" }, folder);
    AddWells(s, 1, 1);
    ReportInputs in;
    in.GridHeaders = Headers(1);
    in.HasResult = true;
    ReferenceList refs {};
    ReportReferenceList(s, refs);
    std::vector<int> expected, got;
    // A zero ends the list, so reading stops there and does not skip over it.
    for (uint8_t n : refs)
        if (n == 0)
            break;
        else
            expected.push_back(n);
    // A positive ParagraphNumber tells literature from the other fragments. Looping over a
    // temporary's Blocks works because it is a data member, which keeps the whole plan alive for
    // the loop.
    for (const Block& b : BuildReportPlan(s, in).Blocks)
        if (b.Type == Block::Kind::Fragment && b.ParagraphNumber > 0)
            got.push_back(b.ParagraphNumber);
    // Two empty lists would compare equal, so the expected one is first shown to hold something.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(expected.front(), 61);
    EXPECT_EQ(got, expected);
}

} // namespace

namespace {

TEST(ReportPlan, MethodFragmentsAndSupplements)
{
    struct Case
    {
        ReportFacts Facts;
        bool Isotropic;
        std::vector<std::string> Names; // supplements in document order
    };
    // "Theis-I-I-I" and "Theis-I" share Treatment 2, yet the supplement belongs to the first
    // alone. The first case is "Multi" although AddWells gives it one pumping well, so "Dop_nW"
    // cannot depend on a count above one.
    const Case cases[] = {
        { { .Method = "Podbor", .Key = "Theis", .Variant = 1, .Treatment = 4, .Wells = "Multi" },
            true, { "Dop_PR", "Dop_nW" } },
        { { .Method = "Podbor", .Key = "Theis-I-I-I", .Treatment = 2 }, true, { "Dop_Rf" } },
        { { .Method = "Podbor", .Key = "Theis-I", .Treatment = 2 }, true, {} },
        { { .Method = "Podbor", .Key = "Point", .Treatment = 0 }, false, { "Dop_aniz" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Facts.Key);
        TempFolder folder;
        Session s = MakeReportSession(c.Facts, folder);
        // ReportFacts has no such field, so the flag is set on the finished session.
        s.Flags.Isotropic = c.Isotropic;
        AddWells(s, 1, 1);
        s.Folders.ResourceFolder = QUELMORA_SOURCE_DIR "/resources/";
        ReportInputs in;
        in.GridHeaders = Headers(1);
        in.HasResult = true;
        std::vector<std::string> dop;
        for (const Block& b : BuildReportPlan(s, in).Blocks) {
            // A fragment that was not found still carries its name, so the choice is checked
            // whether or not the document is there.
            const std::string name = b.File.empty() ? b.MissingName : b.File;
            // The name is cut from "Dop_" up to the next full stop, which drops folder and
            // extension: "x/Dop_PR.html" would give "Dop_PR".
            const size_t at = name.find("Dop_");
            if (b.Type == Block::Kind::Fragment && at != std::string::npos)
                dop.push_back(name.substr(at, name.find('.', at) - at));
        }
        EXPECT_EQ(dop, c.Names);
    }
}

} // namespace
