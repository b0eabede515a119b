// The analysis history: record numbers counted over free-format items, the description lines
// with a fixed clock, the words of the interface language at the time of writing, and the
// records as the dialog lists them.
#include "app/main/history.h"
#include "core/text/fileerror.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

using namespace quelmora;
using namespace quelmora::history;
using quelmora::testing::TempFolder;

namespace {

// A complete record except for CalcExists and SolverName, which a test sets when it needs the
// method lines. The day, month and time parts are single digits, so the expected text also shows
// their zero padding.
PlotInfo Info(bool english = true)
{
    PlotInfo info;
    info.When = { 2026, 3, 7, 9, 5, 4 };
    info.SchemeStatus = "Theis";
    info.Treatment = 0;
    info.PlotName = "s - lg(t)";
    info.WellHeaders = { "W1", "W2" };
    info.MethodName = "Line";
    info.English = english;
    return info;
}

// The history file goes into the test folder and the parameters file into the app folder; both
// start empty in each test.
class HistoryFiles : public ::testing::Test
{
protected:
    TempFolder test, app;
};

} // namespace

TEST(HistoryText, DescriptionLinesWithAFixedClock)
{
    // CalcExists is not set here, so the text ends at the wells although a method name is given.
    PlotInfo info = Info();
    EXPECT_EQ(WritePlotInfo(info),
        "07.03.2026    09:05:04\r\nTheis\r\nPumping\r\nPlot: s - lg(t)\r\nWells: W1, W2\r\n");

    // One column says "Well"; "calc.tm" brings the method, and matching its solver in lower case.
    info.WellHeaders = { "W1" };
    info.CalcExists = true;
    info.MethodName = "Podbor";
    info.SolverName = "Theis solution";
    info.Treatment = 3;
    EXPECT_EQ(WritePlotInfo(info),
        "07.03.2026    09:05:04\r\nTheis\r\nRecovery as pumping\r\nPlot: s - lg(t)\r\n"
        "Well: W1\r\nMethod: matching\r\nSolver: theis solution\r\n");
    // Only the labels and the method's words change language; the well name stays. The solver's
    // capital is Cyrillic, two bytes in UTF-8, so lowering ASCII letters alone would not pass.
    info.English = false;
    info.SolverName = "Решение Тейса";
    const std::string ru = WritePlotInfo(info);
    EXPECT_NE(ru.find("Скважина: W1\r\nСпособ обработки: подбор параметров\r\n"
                      "Решатель: решение Тейса\r\n"),
        std::string::npos)
        << ru;
    // A method outside the table leaves the words empty; no solver without "Podbor".
    info.MethodName = "Free";
    // SolverName is still filled from above, so the missing solver line is due to the method
    // alone.
    info.English = true;
    EXPECT_NE(WritePlotInfo(info).find("Method: \r\n"), std::string::npos);
    EXPECT_EQ(WritePlotInfo(info).find("Solver"), std::string::npos);
}

// Items end at commas and line ends, and one counts when it begins with "#", after leading blanks
// or inside quotes. "#1: a", "Wells: W1", "#W2", "#W3" gives 3, while "Wells: #W1" begins with its
// label and gives none.
TEST(HistoryText, RecordItemsAreCountedOverItemsNotLines)
{
    const struct
    {
        const char* Name;
        const char* Text;
        int Count;
    } cases[] = {
        { "empty", "", 0 },
        { "two records", "#1: a\r\nPlot: x\r\n#2: b\r\n", 2 },
        { "well names starting with #", "#1: a\r\nWells: W1, #W2, #W3\r\n", 3 },
        { "the first name follows the label", "Wells: #W1, W2\r\n", 0 },
        { "quoted and blank-led items", "\"#1\", x\r\n   #2\r\n", 2 },
        { "a # inside an item", "Plot: a#b\r\n", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountRecordItems(c.Text), c.Count) << c.Name;
}

TEST_F(HistoryFiles, RecordsAreNumberedPerFileAndKeepTheLanguageOfTheirTime)
{
    // The decimal comma in "1,5E-04" is written as a point, and the last line gains its line end.
    // The parameters file receives the title and parameters without the description.
    AppendHistory(test.path(), app.path(), Info(), "T = 10 m2/d\r\nS = 1,5E-04");
    const std::string first = test.Read(HistoryFile);
    EXPECT_EQ(first,
        "#1: straight-line\r\n07.03.2026    09:05:04\r\nTheis\r\nPumping\r\nPlot: s - lg(t)\r\n"
        "Wells: W1, W2\r\nParameters: \r\nT = 10 m2/d\r\nS = 1.5E-04\r\n");
    EXPECT_EQ(app.Read(CalcParamsFile), "#1: straight-line\r\nT = 10 m2/d\r\nS = 1.5E-04\r\n");

    // A full redraw drops "calcparam.tm": it starts again at #1 while the history goes on.
    std::filesystem::remove(app.path() + CalcParamsFile);
    PlotInfo ru = Info(false);
    ru.MethodName = "Type";
    AppendHistory(test.path(), app.path(), ru, "T = 1");
    const std::string both = test.Read(HistoryFile);
    // The earlier English record must stay byte for byte the same when a Russian one follows it.
    EXPECT_EQ(both.substr(0, first.size()), first) << "records are only ever appended";
    const std::string second = "#2: эталонная кривая\r\n";
    EXPECT_EQ(both.substr(first.size(), second.size()), second);
    EXPECT_NE(both.find("Параметры: \r\nT = 1\r\n"), std::string::npos);
    EXPECT_EQ(app.Read(CalcParamsFile), "#1: эталонная кривая\r\nT = 1\r\n");

    // A well named "#W" in the earlier records counts as a record.
    PlotInfo hashed = Info();
    // Numbers are the count of "#" items plus one. Two records stand before this one, so it
    // becomes #3; its own title and "#W" raise the count to 4, and the next record is #5, with no
    // #4.
    hashed.WellHeaders = { "W1", "#W" };
    AppendHistory(test.path(), app.path(), hashed, "");
    AppendHistory(test.path(), app.path(), Info(), "");
    const std::string all = test.Read(HistoryFile);
    EXPECT_NE(all.find("#3: straight-line"), std::string::npos);
    EXPECT_NE(all.find("#5: straight-line"), std::string::npos);
    EXPECT_EQ(all.find("#4: straight-line"), std::string::npos);
}

TEST_F(HistoryFiles, UnwritableHistoryThrowsAndLeavesNothingHalfWritten)
{
    // The folder does not exist and is not created, so writing the history fails. The parameters
    // file is written after it and must therefore be absent too.
    const std::string missing = test.path() + "no such folder/";
    EXPECT_THROW(AppendHistory(missing, app.path(), Info(), "T = 1"), text::FileError);
    EXPECT_FALSE(app.Exists(CalcParamsFile)) << "the history comes first";
}

TEST(HistoryText, RecordsAsTheDialogListsThem)
{
    // Text before the first "#" line is dropped, the title loses its "#", and line ends become a
    // plain "\n". The second record has no body and the third no words after its number; both are
    // still listed.
    const auto records = ParseHistory("stray\r\n#1: straight-line\r\nPlot: a\r\nParameters: \r\n"
                                      "#2: matching\r\n#3: \r\nx\r\n");
    // Stops the test here if the count is wrong, since the lines below index the records.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].Title, "1: straight-line");
    EXPECT_EQ(records[0].Text, "Plot: a\nParameters: \n");
    EXPECT_EQ(records[1].Text, "");
    EXPECT_EQ(records[2].Title, "3: ");
    EXPECT_TRUE(ParseHistory("no record here\r\n").empty());
}
