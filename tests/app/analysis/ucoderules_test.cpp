// The inverse-solution front end without widgets: the exchange files byte for byte, the rows
// listed from the matching dialog's panel against the order zirk and the read-back use, the
// settings file, the refusals of a run and the read-back of the result.
#include "app/analysis/solvers.h"
#include "app/analysis/ucoderules.h"
#include "core/solutions/schema.h"
#include "tests/support/tempfolder.h"
#include "tests/support/ucodefiles.h"

#include <gtest/gtest.h>

using namespace quelmora;
using namespace quelmora::inverse;
using quelmora::testing::TempFolder;

namespace {

// Four rows, rows 1 and 3 estimated; twelve observations, the last time 7 of well 10.
UcodeRun FourRows()
{
    UcodeRun run;
    // Element 0 is filler, so row numbers index both arrays directly: row 1 starts at 250 and row
    // 3 at 0.01. Rows 2 and 4 are fixed, and their 0 and 1E-05 go into the template as plain
    // numbers.
    run.StartValues = { 0, 250, 0, 0.01f, 1E-05f };
    run.Estimated = { false, true, false, true, false };
    for (int k = 0; k < 11; ++k)
        run.Observations.push_back({ 2, k + 1, 0.35f + 0.25f * static_cast<float>(k) });
    // The negative value and the two-digit well test the layout: the minus takes the place of the
    // leading blank, and the name becomes h7.10, time before well.
    run.Observations.push_back({ 10, 7, -0.2f });
    run.SchemeKey = "Theis";
    return run;
}

// Copies a run into the test support's own structure, whose writers give the text the files are
// compared with. Row 0 is left out because ref.rows has no filler element.
quelmora::testing::UcodeRun Reference(const UcodeRun& run)
{
    quelmora::testing::UcodeRun ref;
    for (size_t i = 1; i < run.StartValues.size(); ++i)
        ref.rows.push_back({ run.StartValues[i], run.Estimated[i] });
    for (const Observation& o : run.Observations)
        ref.observations.push_back({ o.Well, o.Time, o.Value });
    ref.tol = run.Settings.TolPar;
    ref.sosr = run.Settings.TolSOSC;
    ref.maxIter = run.Settings.MaxIter;
    ref.maxChange = run.Settings.MaxChange;
    ref.pert = run.Settings.PerturbAmt;
    // The realm is a number in the run but a flag here: 1 gives true, written as
    // MaxChangeRealm=Native, and 2 gives false.
    ref.native = run.Settings.MaxChangeRealm == 1;
    ref.senMethod = run.Settings.SenMethod;
    return ref;
}

} // namespace

TEST(UcodeFiles, NumberFormsAndSetupFile)
{
    // A number without a minus keeps a blank in the sign's place, and the zero before a decimal
    // point is dropped: 0.01 becomes " .01" and -0.2 becomes "-.2". Zero itself keeps its digit,
    // and 1E-05 stays in exponent form.
    const std::pair<float, const char*> forms[]
        = { { 0.01f, " .01" }, { 2.5f, " 2.5" }, { -0.2f, "-.2" }, { 0.0f, " 0" },
              { 1E-05f, " 1E-05" }, { 250.0f, " 250" }, { 1234567.0f, " 1234567" } };
    for (const auto& [v, text] : forms)
        EXPECT_EQ(ShortDecimal(v), text) << v;
    // An integer also ends in a blank, so numbers written one after another stay apart.
    EXPECT_EQ(IntegerForm(12), " 12 ");
    EXPECT_EQ(IntegerForm(-3), "-3 ");

    // The key begins in column 15 whether the variant has one digit or two, so the padding shrinks
    // as the number grows. The second line holds the boundary position and is written even when
    // that is empty.
    EXPECT_EQ(PodborAtText("Theis", 0, ""), " 0            Theis\r\n\r\n");
    EXPECT_EQ(PodborAtText("Unconf", 12, ""), " 12           Unconf\r\n\r\n");
    EXPECT_EQ(PodborAtText("Line-II-II", 5, "TB"), " 5            Line-II-II\r\nTB\r\n");
    EXPECT_EQ(PodborAtText("Slug test", 1, "LR"), " 1            Slug test\r\nLR\r\n");
}

TEST(UcodeFiles, MainInputInstructionsAndTemplateByteForByte)
{
    UcodeRun run = FourRows();
    const std::string in = MainInputText(run);
    EXPECT_EQ(in, Reference(run).MainInput());
    // The lines where the number forms matter, spelled out.
    for (const char* line : { "\r\n  nrow= 2   ncol=2  columnlabels groupname=default\r\n"
                              "  paramname startvalue\r\n  P1   250\r\n  P3   .01\r\nEND",
             "\r\n  NROW= 12   NCOL=4  COLUMNLABELS\r\n", "\r\n  h1.2  .35  1  wt\r\n",
             "\r\n  h7.10 -.2  1  wt\r\nEND OBSERVATION_DATA TABLE\r\n", "\r\n  SenMethod= 1 \r\n",
             "\r\n  MaxChangeRealm=Native\r\n",
             "\r\n  TolPar=0.01\r\n  TolSOSC=0.00\r\n  MaxIter=5\r\n  MaxChange=2\r\n" })
        EXPECT_NE(in.find(line), std::string::npos) << line;
    EXPECT_EQ(in.substr(in.size() - 26), "\r\nEND MODEL_OUTPUT_FILES\r\n");

    const std::string ins = InstructionText(run);
    EXPECT_EQ(ins, Reference(run).InstructionFile());
    EXPECT_EQ(ins.substr(0, 32), "jif @\r\nStandardFile 0  1   12 \r\n");
    EXPECT_EQ(ins.substr(ins.size() - 7), "h7.10\r\n");

    // Estimated rows 1 and 3 become marked fields that bear the parameter name; fixed rows 2 and 4
    // appear as their start values. The four rows keep their order.
    EXPECT_EQ(
        TemplateText(run), "jtf !\r\n!P1            !\r\n 0\r\n!P3            !\r\n 1E-05\r\n");

    // The other settings reach the main input as typed.
    run.Settings = { 2, "1E-6", " .5", "12", "3", "0.02", 2 };
    EXPECT_EQ(MainInputText(run), Reference(run).MainInput());
}

TEST(UcodeFiles, SettingsWrittenAndReadBack)
{
    TempFolder f;
    EXPECT_EQ(UcodeSettingsText({}), " 1 \r\n\"0.01\",\"0.00\",\"5\",\"2\",\"0.01\"\r\n 1 \r\n");
    const UcodeSettings typed { 2, "1E-6", "0.1", "20", "5", "0.05", 2 };
    f.Write("a.uco", UcodeSettingsText(typed));
    const auto back = ReadUcodeSettings(f.path() + "a.uco");
    ASSERT_TRUE(back);
    // Comparing the texts covers the seven fields at once. The typed settings differ from the
    // defaults in each field, so one left unread would show.
    EXPECT_EQ(UcodeSettingsText(*back), UcodeSettingsText(typed));

    // A double quote in a value (typed, or unquoted in a file) cannot be held by a quoted item:
    // it is dropped, and what reads is written and reads back the same.
    f.Write("q.uco", UcodeSettingsText({ 1, "1E\"-6", "0.1", "20", "5", "0.05", 1 }));
    const auto quoted = ReadUcodeSettings(f.path() + "q.uco");
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted->TolPar, "1E-6");
    EXPECT_EQ(quoted->TolSOSC, "0.1");
    // What 1"2 reads as is left open. The checks are that the value, once read, is written and
    // read again unchanged, and that the last item still arrives as 0.01.
    f.Write("u.uco", " 1 \r\n1\"2,\"0.00\",\"5\",\"2\",\"0.01\"\r\n");
    const auto unquoted = ReadUcodeSettings(f.path() + "u.uco");
    ASSERT_TRUE(unquoted);
    f.Write("v.uco", UcodeSettingsText(*unquoted));
    const auto again = ReadUcodeSettings(f.path() + "v.uco");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->TolPar, unquoted->TolPar);
    EXPECT_EQ(again->PerturbAmt, "0.01");

    // Two lines: the realm is "Native"; missing or malformed: nothing (defaults kept).
    f.Write("b.uco", " 2 \r\n\"0.01\",\"0.00\",\"5\",\"2\",\"0.01\"\r\n");
    const auto two = ReadUcodeSettings(f.path() + "b.uco");
    ASSERT_TRUE(two);
    EXPECT_EQ(two->SenMethod, 2);
    EXPECT_EQ(two->MaxChangeRealm, 1);
    EXPECT_FALSE(ReadUcodeSettings(f.path() + "none.uco"));
    for (const char* bad : { "x\r\n", " 1 \r\n\"0.01\",\"0.00\"\r\n", "" }) {
        f.Write("c.uco", bad);
        EXPECT_FALSE(ReadUcodeSettings(f.path() + "c.uco")) << bad;
    }
}

TEST(UcodeFiles, ObservationsOfTheUsedWellsInOrder)
{
    TestData t;
    t.ObsCount = 3;
    t.TimeCount = 3;
    t.Drawdowns.Redim(3, 3);
    t.PointFlags.Redim(3, 3);
    for (int w = 1; w <= 3; ++w)
        for (int tm = 1; tm <= 3; ++tm) {
            t.Drawdowns(w, tm) = static_cast<float>(10 * w + tm);
            t.PointFlags(w, tm) = tm == 2 && w == 3 ? 0 : 1;
        }
    // Flag 0 is filler; wells 1 and 3 are used. The points come well by well with rising times,
    // and time 2 of well 3 is missing because its flag is 0. The fifth is therefore time 3 of well
    // 3, with 10 * 3 + 3 = 33.
    const auto obs = Observations(t, { false, true, false, true });
    std::string names;
    for (const Observation& o : obs) {
        AppendObservationName(names, o);
        names += ' ';
    }
    EXPECT_EQ(names, "h1.1 h2.1 h3.1 h1.3 h3.3 ");
    EXPECT_EQ(obs[4].Value, 33.0f);
}

TEST(UcodeFiles, RunRefusedBeforeAnyFile)
{
    UcodeRun run = FourRows();
    struct Case
    {
        const char* name;
        size_t observations;
        int wells;
        bool singleWell;
        bool script;
        const char* english; // "" when the run may start
    };
    // The run has two estimated rows, so two observations are just enough and one is refused. With
    // none, both rules are broken and the missing observations are what is reported.
    const Case cases[] = {
        { "ready", 12, 2, false, true, "" },
        { "single-well solver, two wells", 12, 2, true, true, "Select one well" },
        { "single-well solver, one well", 12, 1, true, true, "" },
        { "no observation", 0, 1, false, true, "no used observation" },
        { "fewer observations than estimated rows", 1, 1, false, true, "fewer observations" },
        { "as many", 2, 1, false, true, "" },
        { "no driver", 12, 1, false, false, "not installed" },
    };
    for (const Case& c : cases) {
        // A copy for each case, since resize cuts the observation list for good.
        UcodeRun r = run;
        r.Observations.resize(c.observations);
        const auto refusal = RunRefusal(r, c.wells, c.singleWell, c.script);
        if (*c.english == 0) {
            EXPECT_FALSE(refusal) << c.name;
            continue;
        }
        ASSERT_TRUE(refusal) << c.name;
        EXPECT_NE(refusal->English.find(c.english), std::string::npos) << c.name;
        EXPECT_FALSE(refusal->Russian.empty()) << c.name;
    }
    EXPECT_EQ(RunRefusal(run, 2, true, true)->Russian, "Выберите одну скважину");
}

TEST(UcodeFiles, AFileThatCannotBeWrittenIsReportedAndTheOthersAreWhole)
{
    TempFolder app, test;
    const UcodeRun run = FourRows();
    WriteRunFiles(run, app.path(), test.path());
    EXPECT_EQ(app.Read("zirk.in.tpl"), TemplateText(run));
    EXPECT_EQ(test.Read("param2005.uco"), UcodeSettingsText(run.Settings));
    // The folder "missing" was not created, and the writer has to throw instead of returning
    // quietly.
    EXPECT_THROW(WriteRunFiles(run, app.path() + "missing/", test.path()), std::exception);
}

// ---------------------------------------------------------------------------------------------
// Rows, order of "input.atu" and read-back

namespace {

// A session set to one scheme, with temporary folders of its own so that files of one case do not
// reach another. The folders are members and last as long as the session that holds their paths.
struct RowsSetup
{
    TempFolder app, test;
    Session s;
    RowsSetup(const std::string& key, int variant, const std::string& position = "")
    {
        s.Folders.AppFolder = app.path();
        s.Folders.TestFolder = test.path();
        s.Analysis.SchemeKey = key;
        s.Analysis.SchemeVariant = static_cast<int16_t>(variant);
        s.Analysis.BoundaryPosition = position;
        s.Test.WellCountKind = "Single";
    }
    // Loads the panel from the session as it stands, so flags must be set before the call. It also
    // checks that the listed rows are numbered 1, 2, 3 without a gap.
    std::vector<matching::Row> ListedRows()
    {
        const auto panel = LoadMatchingPanel(s);
        std::vector<matching::Row> rows;
        int expectNumber = 1;
        for (const ParamRow& r : ParamRows(panel, s)) {
            EXPECT_EQ(r.Number, expectNumber++) << matching::BoxName(r.PanelRow);
            rows.push_back(r.PanelRow);
        }
        return rows;
    }
    // Writes the result together with a podbor.at that matches the session, because the read-back
    // refuses a result of another set-up. The flags are not part of podbor.at, so a test may
    // change them afterwards.
    void Input(const std::string& text)
    {
        app.Write("input.atu", text);
        app.Write("podbor.at",
            PodborAtText(
                s.Analysis.SchemeKey, s.Analysis.SchemeVariant, s.Analysis.BoundaryPosition));
    }
};

// Joins the box names into one string, so a failed comparison prints both orders in full. The
// first two characters of a name are cut off; a shorter name would make substr throw.
std::string Names(const std::vector<matching::Row>& rows)
{
    std::string out;
    for (matching::Row r : rows)
        out += (out.empty() ? "" : " ") + std::string(matching::BoxName(r)).substr(2);
    return out;
}

} // namespace

TEST(UcodeRows, PanelRowsEqualTheOrderOfZirkAndTheReadBackForEverySchemeSolverAndFlags)
{
    for (const schema::CatalogueEntry& entry : schema::SchemeCatalogue()) {
        const std::string key(entry.key);
        const std::string position = key.starts_with("Line-II-II") ? "TB" : "";
        auto solvers = matching::SolverList(key, position);
        // A scheme without listed solvers is still run once, as variant 0.
        if (solvers.empty())
            solvers.push_back({ 0, "", "" });
        for (const auto& solver : solvers)
            for (int flags = 0; flags < 8; ++flags) {
                // The three bits of the counter are the flags: 5, for example, sets WellSkin and
                // Isotropic and clears FractureSkin. A new setup for each combination starts
                // without files from the one before.
                RowsSetup f(key, solver.Variant, position);
                f.s.Flags.WellSkin = flags & 1;
                f.s.Flags.FractureSkin = flags & 2;
                f.s.Flags.Isotropic = flags & 4;
                SCOPED_TRACE(
                    key + " " + std::to_string(solver.Variant) + " flags " + std::to_string(flags));
                const auto listed = f.ListedRows();
                std::vector<matching::Row> order;
                std::string input;
                // Builds a result file with one line for each member of the order, numbered from
                // 1, so the read-back below has a value for each of them.
                for (InverseMember m : InverseParamMembers(f.s)) {
                    order.push_back(PanelRowOf(m));
                    input += IntegerForm(static_cast<int>(order.size()));
                    input += "\r\n";
                }
                EXPECT_EQ(Names(listed), Names(order));
                f.Input(input);
                const ReadBack back = ReadInverseResult(f.s);
                std::vector<matching::Row> read;
                for (const auto& [member, value] : back.Values)
                    read.push_back(PanelRowOf(member));
                EXPECT_EQ(Names(read), Names(order));
            }
    }
}

TEST(UcodeRows, ListEdgeCases)
{
    {
        RowsSetup f("Fracture", 0);
        f.s.Flags.FractureSkin = true;
        EXPECT_EQ(Names(f.ListedRows()), "km S km2 S2 B2 k2_aqtrd S2_aqtrd");
    }
    {
        RowsSetup f("Multilayers2", 0);
        EXPECT_EQ(Names(f.ListedRows()), "km S B B2 S_aqtrd S2_aqtrd");
        f.s.Flags.WellSkin = true;
        EXPECT_EQ(Names(f.ListedRows()), "km S B B2 S_aqtrd S2_aqtrd rcasing k_skin m_skin");
    }
    // The result follows the quotient of the two numbers: 1080 / 360 is 3, and 1049 / 300 = 3.497
    // also gives 3. A zero divisor gives row 0 instead of a division.
    EXPECT_EQ(ParamRowFromTop(1080, 360), 3);
    EXPECT_EQ(ParamRowFromTop(1049, 300), 3);
    EXPECT_EQ(ParamRowFromTop(0, 0), 0);
}

TEST(UcodeReadBack, SequencesStopsAndRefusals)
{
    {
        // Theis 1 without skin: three lines; the fourth and fifth are not read.
        RowsSetup f("Theis", 1);
        f.Input(" 200\r\n 2000000\r\n .1\r\n 7\r\n 8\r\n");
        const ReadBack back = ReadInverseResult(f.s);
        EXPECT_EQ(back.State, ReadBack::Status::Read);
        ASSERT_EQ(back.Values.size(), 3u);
        EXPECT_EQ(back.Values[2], std::make_pair(&AquiferParams::CasingRadius, 0.1f));
    }
    {
        // Isotropic: the vertical conductivity takes the transmissivity read before it.
        RowsSetup f("LeakyLine", 0);
        f.s.Flags.Isotropic = true;
        f.Input("12\r\n7.5\r\n.001\r\n300\r\n");
        const ReadBack back = ReadInverseResult(f.s);
        ASSERT_EQ(back.Values.size(), 4u);
        EXPECT_EQ(back.Values[1], std::make_pair(&AquiferParams::VerticalConductivity, 12.0f));
    }
    {
        // Fracture 0, both skins off: five lines; a short file stops quietly.
        RowsSetup f("Fracture", 0);
        f.Input("1\r\n2\r\n3\r\n4\r\n5\r\n");
        EXPECT_EQ(ReadInverseResult(f.s).Values.size(), 5u);
        // With the fracture skin on, seven values are due, as the rows in ListEdgeCases show, but
        // the file still has five. Those five are kept.
        f.s.Flags.FractureSkin = true;
        EXPECT_EQ(ReadInverseResult(f.s).Values.size(), 5u);
        // Reading stops at the first line that is no number: 1 and 2 are kept, and the 4 after it
        // is not used.
        f.Input("1\r\n2\r\nabc\r\n4\r\n");
        EXPECT_EQ(ReadInverseResult(f.s).Values.size(), 2u);
    }
    {
        // The angle of "Theis" 5 and "Leaky" 3 is read back.
        RowsSetup f("Theis", 5);
        f.Input("1\r\n2\r\n3\r\n45\r\n");
        const ReadBack back = ReadInverseResult(f.s);
        ASSERT_EQ(back.Values.size(), 4u);
        EXPECT_EQ(back.Values[3], std::make_pair(&AquiferParams::ExtraParam, 45.0f));
    }
    {
        // No file: nothing; a file of another set-up: refused.
        RowsSetup f("Theis", 0);
        EXPECT_EQ(ReadInverseResult(f.s).State, ReadBack::Status::NoFile);
        f.Input("1\r\n2\r\n");
        // The set-up is Theis, variant 0, no position; the first three texts differ from it in one
        // part each. 2E14 does not fit an int, so it has to be refused and not converted.
        const std::pair<const char*, const char*> others[]
            = { { " 1            Theis\r\n\r\n", "variant" },
                  { " 0            Unconf\r\n\r\n", "key" },
                  { " 0            Theis\r\nTB\r\n", "position" }, { "garbage", "malformed" },
                  { " 2E14         Theis\r\n\r\n", "variant beyond any integer" } };
        for (const auto& [podbor, what] : others) {
            f.app.Write("podbor.at", podbor);
            const ReadBack back = ReadInverseResult(f.s);
            EXPECT_EQ(back.State, ReadBack::Status::OtherSetup) << what;
            // The result file itself is readable and holds 1 and 2, so an empty list shows that a
            // foreign set-up hands out no values.
            EXPECT_TRUE(back.Values.empty()) << what;
        }
    }
}
