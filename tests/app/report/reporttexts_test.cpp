/*
 * Checks the small functions that choose the report's words, picture names, document names and
 * literature from a session's facts. Most tests run a table of cases: facts become a session
 * through MakeReportSession, one function is called, and its text is compared whole. Many results
 * come back through a string argument, and the functions differ in what they do with its earlier
 * content: some append, some replace it, and some leave it alone when they have no answer. The
 * starting values in the tests are chosen to show which. The two file readers get their input from
 * a temporary folder.
 */
#include "app/report/reportdocs.h"
#include "app/report/reportfigures.h"
#include "app/report/reportphrases.h"
#include "app/report/reportrefs.h"
#include "reportcases.h"

#include <gtest/gtest.h>

using namespace quelmora;
using namespace quelmora::report;
using quelmora::testing::MakeReportSession;
using quelmora::testing::ReportFacts;
using quelmora::testing::TempFolder;

namespace {

// --- phrases and small readers ---

TEST(ReportPhrases, PumpingKindByTestConditions)
{
    struct Case
    {
        const char* Wells;
        const char* Rate;
        bool Delay;
        const char* Key;
        // Just the part added behind the title, so an empty string means the title stays
        // untouched.
        std::string Appended;
    };
    // A variable rate outranks a delayed start: the first case has both, and the delay is not
    // mentioned. For a single well the delay adds nothing even under "Theis".
    const Case cases[] = {
        { "Multi", "Var", true, "Theis", ". Групповая откачка с переменным расходом" },
        { "Multi", "Const", false, "Theis", ". Групповая откачка" },
        { "Multi", "Const", true, "Theis",
            ". Групповая откачка с асинхронным началом работы опытных скважин" },
        // The delayed-start words belong to "Theis" itself.
        { "Multi", "Const", true, "Theis-I", ". Групповая откачка" },
        { "Single", "Var", false, "Theis", ". Откачка с переменным расходом" },
        { "Single", "Const", true, "Theis", "" },
    };
    // One folder serves the whole table, since these facts write no file that a later case could
    // find.
    TempFolder folder;
    for (const Case& c : cases) {
        // Designated initialisers have to follow the order of the fields in ReportFacts; fields
        // not named keep their defaults.
        Session s = MakeReportSession(
            { .Key = c.Key, .Wells = c.Wells, .Rate = c.Rate, .Delay = c.Delay }, folder);
        // Starts with a text because the function appends; the comparison also proves that the
        // title survives.
        std::string text = "Title";
        ReportPumpingKind(s, text);
        EXPECT_EQ(text, "Title" + c.Appended) << c.Wells << " " << c.Rate << " " << c.Key;
    }
}

TEST(ReportPhrases, MethodSentenceByMethod)
{
    // The last case shows the fallback: without a method the sentence speaks of the same way as
    // "Podbor".
    const std::pair<const char*, const char*> cases[] = {
        { "Line", "прямой линии." },
        { "HLine", "горизонтальной прямой линии." },
        { "Type", "эталонной кривой." },
        { "Bisect", "биссектрисы." },
        { "Podbor", "подбора." },
        { "", "подбора." },
    };
    TempFolder folder;
    for (const auto& [method, words] : cases) {
        const Session s = MakeReportSession({ .Method = method }, folder);
        EXPECT_EQ(ReportMethodSentence(s),
            std::string("Для определения параметров используется способ ") + words)
            << method;
    }
}

// The stored index counts from 0, so "4, 2.5" means five lines. An index outside the known range
// is not clamped: 9 gives 1, neither 10 nor the largest count.
TEST(ReportPhrases, SlugLineCountIsTheIndexPlusOne)
{
    struct Case
    {
        const char* Name;
        const char* Content; // nullptr: no file
        int Count;
    };
    const Case cases[] = {
        { "first", "0, 1\r\n", 1 },
        { "last", "4, 2.5\r\n", 5 },
        { "index alone", "2", 3 },
        // The dialog's default when the file says nothing usable.
        { "missing", nullptr, 1 },
        { "empty", "", 1 },
        { "not a number", "\"abc\"\r\n", 1 },
        { "unknown index", "9, 1\r\n", 1 },
    };
    for (const Case& c : cases) {
        // A new folder for each case, otherwise the case without a file would read the one left by
        // the case before.
        TempFolder folder;
        const Session s = MakeReportSession({}, folder);
        // The null pointer and the empty string are different inputs: the first leaves no file,
        // the second writes one of no length.
        if (c.Content)
            folder.Write("slugline.opn", c.Content);
        EXPECT_EQ(ReadSlugLineCount(s), c.Count) << c.Name;
    }
}

TEST(ReportPhrases, ProjectTitleIsTheHeadersFirstItem)
{
    struct Case
    {
        const char* Name;
        const char* Header; // nullptr: no header
        const char* Title;
    };
    // Quotes protect commas, so the first title is kept whole. Without them the item ends at the
    // comma and its leading blanks are dropped: "  Field test, second" gives "Field test".
    const Case cases[] = {
        { "quoted with commas", "\"Well field 3, stage 2, 1987\"\r\n\"Theis\"\r\n",
            "Well field 3, stage 2, 1987" },
        { "unquoted up to a comma", "  Field test, second\r\n", "Field test" },
        { "Russian", "\"Опытная откачка\"\r\n", "Опытная откачка" },
        { "missing", nullptr, "" },
        { "empty", "", "" },
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const Session s = MakeReportSession({}, folder);
        // The session's test is named "test", so its header is looked for under this name. Writing
        // it after the session is made is soon enough, as the title is read at the call.
        if (c.Header)
            folder.Write("test.oat", c.Header);
        EXPECT_EQ(ReadProjectTitle(s), c.Title) << c.Name;
    }
}

// --- method fragments ---

class ReportMethodDocs : public ::testing::TestWithParam<quelmora::testing::DocCase>
{
};

TEST_P(ReportMethodDocs, ComposesBothNames)
{
    const auto& c = GetParam();
    TempFolder folder;
    const Session s = MakeReportSession(c.Facts, folder);
    // Both strings start with stale text, so a name the function fails to set shows up as a
    // difference.
    std::string first = "left over", second = "left over";
    ReportMethodDocNames(s, first, second);
    EXPECT_EQ(first, c.First);
    EXPECT_EQ(second, c.Second);
}

// The case's own name becomes part of the test's name. GoogleTest takes letters, digits and
// underscores there and needs the names to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Cases, ReportMethodDocs, ::testing::ValuesIn(quelmora::testing::DocCases),
    [](const auto& info) { return std::string(info.param.Name); });

// The code is both input and output: a filled one is returned as it came, an empty one is chosen
// from the scheme. A caller that reuses the string for another session has to clear it first, as
// is done between the two calls here.
TEST(ReportMethodDocNumber, KeepsACodeAlreadySet)
{
    TempFolder folder;
    const Session s = MakeReportSession({ .Key = "Multilayers2", .Variant = 4 }, folder);
    std::string code = "Rs1";
    ReportMethodDocNumber(s, code);
    EXPECT_EQ(code, "Rs1");
    code.clear();
    ReportMethodDocNumber(s, code);
    EXPECT_EQ(code, "2");
}

// --- scheme picture, title and caption ---

class ReportPictures : public ::testing::TestWithParam<quelmora::testing::PictureCase>
{
};

TEST_P(ReportPictures, NamesThePicture)
{
    const auto& c = GetParam();
    TempFolder folder;
    const Session s = MakeReportSession(c.Facts, folder);
    std::string name;
    ReportSchemePictureName(s, name);
    EXPECT_EQ(name, c.Picture);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportPictures,
    ::testing::ValuesIn(quelmora::testing::PictureCases),
    [](const auto& info) { return std::string(info.param.Name); });

// A scheme without a picture is signalled by not touching the string, so a caller has to pass an
// empty one to recognise it. The plain test can share its suite name with the parameterised
// fixture because the instantiated suite is called "Cases/ReportPictures".
TEST(ReportPictures, NoPictureLeavesTheNameAsItWas)
{
    TempFolder folder;
    const Session s = MakeReportSession({ .Key = "Slope", .Variant = 3 }, folder);
    std::string name = "kept";
    ReportSchemePictureName(s, name);
    EXPECT_EQ(name, "kept");
}

TEST(ReportModelTitle, OpeningBodyAndBoundaries)
{
    // The openings shared by several cases; the expected titles add the body and the boundaries to
    // them.
    const std::string point
        = "Точечный источник: несовершенная скважина в напорном водоносном пласте";
    const std::string line
        = "Линейный источник: несовершенная скважина в напорном водоносном пласте";
    struct Case
    {
        const char* Name;
        ReportFacts Facts;
        std::string Title;
    };
    const Case cases[] = {
        { "PointTopBottom", { .Key = "Point-II" },
            point
                + ". Пласт полуограничен в разрезе и неограничен в плане. Непроницаемая граница" },
        { "PointLeftRight", { .Key = "Point-I", .Position = "LR" },
            point
                + ". Пласт полуограничен в плане и неограничен в разрезе. Граница обеспеченного "
                  "питания" },
        { "LineOuterNoFlow", { .Key = "Line-II-II-(II)" },
            line + ". Напорный полуограниченный в плане водоносный пласт. Непроницаемая граница" },
        { "LineOuterMixed", { .Key = "Line-II-II-(I-II)" },
            line
                + ". Напорный ограниченный в плане водоносный пласт (пласт-полоса). Граница "
                  "обеспеченного питания и непроницаемая граница" },
        { "UShaped", { .Key = "Theis-I-II-II" },
            "Напорный ограниченный в плане водоносный пласт (U-образный пласт). Граница "
            "обеспеченного питания и непроницаемая граница параллельны друг другу и "
            "перпендикулярная им непроницаемая граница" },
        { "StripNoFlow", { .Key = "Theis-II-II" },
            "Напорный ограниченный в плане водоносный пласт (пласт-полоса). Непроницаемые "
            "границы" },
        { "StripMixed", { .Key = "Unconf-I-II" },
            "Безнапорный ограниченный в плане водоносный пласт (пласт-полоса). Граница "
            "обеспеченного питания и непроницаемая граница" },
        { "WedgeConstantHead", { .Key = "Theis-I^I" },
            "Напорный ограниченный в плане водоносный пласт (угловой пласт). Границы обеспеченного "
            "питания" },
        { "LeakyStrip", { .Key = "Leaky-I-I" },
            "Водоносный комплекс с перетеканием. Перетекание из водоносного пласта с постоянным "
            "напором. Ограниченный в плане водоносный комплекс. Границы обеспеченного питания" },
        { "HorWellOtherVariant", { .Key = "HorWell", .Variant = 6 },
            "Откачка из горизонтальной скважины " },
        { "HorWellUnderReservoir", { .Key = "HorWell", .Variant = 4 },
            "Откачка из горизонтальной скважины в водоносном комплексе с перетеканием, "
            "расположенным под водоемом" },
        { "ConstantHeadHetero", { .Key = "Constant head", .Variant = 5 },
            "Откачка с постоянным понижением в радиально-неоднородном водоносном пласте" },
        { "MultilayersTwo", { .Key = "Multilayers", .Variant = 3 }, "Двухслойная система" },
        { "MultilayersThree", { .Key = "Multilayers2", .Variant = 2 }, "Трехслойная система" },
        { "SlopeOtherVariant", { .Key = "Slope", .Variant = 3 }, "" },
        { "Slug", { .Key = "Slug test" }, "Экспресс-опробование" },
    };
    TempFolder folder;
    for (const Case& c : cases) {
        const Session s = MakeReportSession(c.Facts, folder);
        // Declared inside the loop so that no case sees the title of the one before.
        std::string title;
        ReportModelTitle(s, title);
        EXPECT_EQ(title, c.Title) << c.Name;
    }
}

TEST(ReportPlotCaption, CaptionDataAndWells)
{
    struct Case
    {
        const char* Name;
        ReportFacts Facts;
        // The first heading is the time column, so the wells are the items after it.
        std::vector<std::string> Headers;
        std::string Caption;
    };
    // The blanks at both ends belong to the text: the first parts it from the plot's name, the
    // last from the words on the level.
    const std::string data = " График построен по фактическим данным ";
    // One well takes the singular "скважина", several the plural with commas between the names. A
    // rate plot has no sentence about the data. Treatment 7 has no words, so two blanks meet
    // before its well list. The full stop comes with the well list, which is why the last two
    // captions end without one.
    const Case cases[] = {
        { "TwoWells", { .Plot = "s - lg(t)" }, { "t, сут", "1p", "2p" },
            "График временного прослеживания." + data + "понижения уровня (скважины 1p, 2p)." },
        { "RateOneWell", { .Plot = "Q - t", .Treatment = 2 }, { "t, сут", "1w" },
            "График изменения расхода (скважина 1w)." },
        { "RecoveryFromEnd", { .Plot = "s* - lg(t')", .Treatment = 3 }, { "t", "p1", "p2", "p3" },
            "График временного прослеживания от приведенного времени." + data
                + "восстановления уровня, отсчитанного от окончания откачки (скважины p1, p2, "
                  "p3)." },
        { "OtherPlot", { .Plot = "s - lg(t / r ^ 2 + 1)", .Treatment = 4 }, { "t", "p" },
            "График изменения уровня." + data + "понижения и восстановления уровня (скважина p)." },
        { "UnknownTreatment", { .Plot = "s - 1 / d", .Treatment = 7 }, { "t", "p" },
            "Нестандартный график площадного прослеживания." + data + " (скважина p)." },
        // No well column: the well list is left out rather than opened and never closed.
        { "NoWellColumn", { .Plot = "s - lg(t)" }, { "t" },
            "График временного прослеживания." + data + "понижения уровня" },
        { "NoColumnsAtAll", { .Plot = "Q - t" }, {}, "График изменения расхода" },
    };
    TempFolder folder;
    for (const Case& c : cases) {
        const Session s = MakeReportSession(c.Facts, folder);
        // Unlike the picture and parameter names, the caption replaces what the string held, even
        // when there are no headings.
        std::string caption = "left over";
        ReportPlotCaption(s, c.Headers, caption);
        EXPECT_EQ(caption, c.Caption) << c.Name;
    }
}

// --- literature and parameter documents ---

class ReportReferences : public ::testing::TestWithParam<quelmora::testing::ReferenceCase>
{
};

TEST_P(ReportReferences, ListsTheParagraphs)
{
    const auto& c = GetParam();
    TempFolder folder;
    const Session s = MakeReportSession(c.Facts, folder);
    // Zeroed beforehand because the whole list is compared, the places behind the last paragraph
    // included.
    ReferenceList list {};
    ReportReferenceList(s, list);
    EXPECT_EQ(list, c.List);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportReferences,
    ::testing::ValuesIn(quelmora::testing::ReferenceCases),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ReportParamDocName, SymbolToDocument)
{
    struct Case
    {
        const char* Symbol;
        ReportFacts Facts;
        const char* Name; // expected, starting from "before"
    };
    // Some symbols depend on the scheme: "S'" leads to "S1'" for "Multilayers2" variant 2 but
    // stays "S'" for variant 3. Others are renamed throughout these cases, such as "(T1+T2)/2" to
    // "T0". Case matters: "T" has a document, "t" has none.
    const Case cases[] = {
        { "T", {}, "T" },
        { "a", { .Key = "Unconf-II" }, "a0" },
        { "a", { .Key = "Theis" }, "a" },
        { "S'", { .Key = "Multilayers2", .Variant = 2 }, "S1'" },
        { "S'", { .Key = "Multilayers2", .Variant = 3 }, "S'" },
        { "S'", { .Key = "Multilayers", .Variant = 5 }, "S1'" },
        { "S''", {}, "S2'" },
        { "Teta", { .Key = "Slope" }, "tetaS" },
        { "Teta", { .Key = "Theis-I^I" }, "teta" },
        { "(T1+T2)/2", {}, "T0" },
        { "k(fr_skin)", {}, "kfskin" },
        { "b", {}, "b-riv" },
        { "Lf", { .Variant = 4 }, "Lf" },
        { "Lf", { .Variant = 6 }, "Lf2" },
        // Without a description the name keeps what it held.
        { "Lf", { .Variant = 1 }, "before" },
        { "Q", {}, "before" },
        { "t", {}, "before" },
    };
    TempFolder folder;
    for (const Case& c : cases) {
        const Session s = MakeReportSession(c.Facts, folder);
        // Set anew for each case; otherwise a symbol without a document would show the name found
        // before it.
        std::string name = "before";
        ReportParamDocName(s, c.Symbol, name);
        // Key and variant are printed as well because the same symbol stands in several cases.
        EXPECT_EQ(name, c.Name) << c.Symbol << " " << c.Facts.Key << " " << c.Facts.Variant;
    }
}

} // namespace
