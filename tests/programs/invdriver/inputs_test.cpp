// The driver's readers on the files the inverse-solution dialog writes, and on broken ones.
#include "programs/invdriver/inputerror.h"
#include "programs/invdriver/inputs.h"
#include "tests/support/ucodefiles.h"

#include <gtest/gtest.h>

using namespace quelmora::invdriver;
using quelmora::testing::UcodeRun;

namespace {

// Four rows, rows 1 and 3 estimated; three observations of well 2.
UcodeRun FourRows()
{
    // The second member of a row marks it as estimated. Estimated rows are named after their
    // position among all four, so the parameters are P1 and P3 and there is no P2.
    UcodeRun run;
    run.rows = { { 250, true }, { 0, false }, { 0.01f, true }, { 1E-05f, false } };
    // The name written to the files puts the second number first: { 10, 7, 1E-05f } becomes h7.10,
    // and the two others h1.2 and h2.2.
    run.observations = { { 2, 1, 0.35f }, { 2, 2, -0.2f }, { 10, 7, 1E-05f } };
    run.tol = "1E-05";
    run.sosr = " .35";
    run.maxIter = "12";
    return run;
}

// Swaps the first place where from stands, matching case exactly, so "  nrow= 2 " and "  NROW= 3 "
// reach different blocks. A pattern that is not there fails the test, since the reader would
// otherwise be tried on an unchanged file.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // EXPECT_NE does not stop the function, and replace at npos would throw std::out_of_range.
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

TEST(InvdriverInputs, TheDialogsFilesReadBackToItsRowsObservationsAndSettings)
{
    UcodeRun run = FourRows();
    // These two settings depart from what FourRows writes by itself (MaxChangeRealm=Native,
    // SenMethod= 1), so the checks on them below cannot pass on the usual text.
    run.native = false;
    run.senMethod = 2;
    const std::string text = run.MainInput();
    // The layout the dialog writes, spot-checked where the forms matter.
    EXPECT_NE(text.find("  SenMethod= 2 \r\n"), std::string::npos);
    // nrow counts the estimated rows alone. The values of rows 2 and 4 do not appear here; they
    // stand as plain text in the template.
    EXPECT_NE(text.find("  nrow= 2   ncol=2  columnlabels groupname=default\r\n"
                        "  paramname startvalue\r\n  P1   250\r\n  P3   .01\r\n"),
        std::string::npos);
    // A number keeps one place for its sign, blank or minus, and drops the zero before the point:
    // 0.35 gives "  .35" after the name, -0.2 gives " -.2".
    EXPECT_NE(text.find("  h1.2  .35  1  wt\r\n  h2.2 -.2  1  wt\r\n  h7.10  1E-05  1  wt\r\n"),
        std::string::npos);

    const MainInput in = ParseMainInput(text, "ucode_zirk.in");
    const ControlData& c = in.control;
    EXPECT_EQ(c.modelName, "QUELMORA");
    EXPECT_TRUE(c.optimize);
    EXPECT_DOUBLE_EQ(c.tolPar, 1E-05);
    EXPECT_DOUBLE_EQ(c.tolSosc, 0.35);
    EXPECT_EQ(c.maxIter, 12);
    EXPECT_DOUBLE_EQ(c.maxChange, 2);
    EXPECT_EQ(c.maxChangeRealm, ChangeRealm::Regression);
    EXPECT_TRUE(c.statsOnNonconverge);
    EXPECT_EQ(c.command, "zirk.exe");
    EXPECT_TRUE(c.adjustable);
    EXPECT_TRUE(c.transform);
    EXPECT_DOUBLE_EQ(c.perturbAmt, 0.01);
    EXPECT_EQ(c.senMethod, 2);
    EXPECT_EQ(c.modInFile, "input.atu");
    EXPECT_EQ(c.templateFile, "zirk.in.tpl");
    EXPECT_EQ(c.modOutFile, "output.atu");
    EXPECT_EQ(c.instructionFile, "ucode_zirk.ins");
    // ASSERT rather than EXPECT, as the lines below index into the vector and would read past its
    // end if it were short.
    ASSERT_EQ(in.parameters.size(), 2u);
    EXPECT_EQ(in.parameters[0].name, "P1");
    EXPECT_DOUBLE_EQ(in.parameters[0].start, 250);
    EXPECT_EQ(in.parameters[1].name, "P3");
    // The row holds 0.01f, which as a double is about 0.0099999998. That the parameter equals the
    // double 0.01 shows that the value came through the short text ".01"; the same goes for the
    // observations 0.35 and -0.2.
    EXPECT_DOUBLE_EQ(in.parameters[1].start, 0.01);
    ASSERT_EQ(in.observations.size(), 3u);
    EXPECT_EQ(in.observations[2].name, "h7.10");
    EXPECT_DOUBLE_EQ(in.observations[0].value, 0.35);
    EXPECT_DOUBLE_EQ(in.observations[1].value, -0.2);
    EXPECT_DOUBLE_EQ(in.observations[2].value, 1E-05);
    EXPECT_DOUBLE_EQ(in.observations[1].statistic, 1);

    const Instructions ins = ParseInstructions(run.InstructionFile(), "ucode_zirk.ins");
    EXPECT_EQ(ins.skipLines, 0);
    EXPECT_EQ(ins.column, 1);
    // Order counts as well as content: CheckRunInputs refuses the same names in another order.
    EXPECT_EQ(ins.names, (std::vector<std::string> { "h1.2", "h2.2", "h7.10" }));

    // Rows 1 and 3 are fields here, rows 2 and 4 fixed text that passes through unchanged. In the
    // 16 characters of a field 123.456789012345678 keeps 15 digits and its point, while 2E-07 is
    // moved to the right behind 11 blanks.
    const Template tpl = ParseTemplate(run.TemplateFile(), "zirk.in.tpl");
    EXPECT_NO_THROW(CheckRunInputs(in, tpl, ins));
    // Every row in order; a field is as wide as both marks and the twelve blanks around its name.
    EXPECT_EQ(FillTemplate(tpl, in.parameters, { 123.456789012345678, 2E-07 }),
        "123.456789012346\r\n 0\r\n           2E-07\r\n 1E-05\r\n");
}

TEST(InvdriverInputs, KeysInAnyCaseAndBlanksAroundTheSign)
{
    const std::string base = FourRows().MainInput();
    // Each replacement works on the result of the one before, so a single read meets all three
    // spellings.
    std::string text = Replace(base, "  TolPar=1E-05", "  tolpar = .5");
    // The value is written in lower case too, so the words a key accepts are compared without
    // regard to case, like the key itself.
    text = Replace(text, "  MaxChangeRealm=Native", "  MAXCHANGEREALM= regression");
    text = Replace(text, "BEGIN Options KEYWORDS", "begin options keywords");
    const MainInput in = ParseMainInput(text, "ucode_zirk.in");
    EXPECT_DOUBLE_EQ(in.control.tolPar, 0.5);
    EXPECT_EQ(in.control.maxChangeRealm, ChangeRealm::Regression);
}

TEST(InvdriverInputs, FileThatDoesNotReadNamesItsLine)
{
    // One entry is one fault put into an otherwise readable file.
    struct Case
    {
        const char* from;
        const char* to;
        // Counted from 1 in the changed file. A row count that is too high is reported at the last
        // row present (38), one that is too low at the first row beyond it (46), and a repeated
        // name at its second use.
        int line;
        const char* says;
    };
    // Lines of FourRows' main input: 12 TolPar, 31 SenMethod, 35 nrow, 37-38 parameter rows,
    // 42 NROW, 44-46 observation rows.
    const Case cases[] = {
        { "  TolPar=1E-05", "  TolPar=abc", 12, "TolPar" },
        { "  SenMethod= 1 ", "  SenMethod=3", 31, "SenMethod" },
        { "  SenMethod= 1 ", "  SenMethod=", 31, "no value" },
        { "  MaxIter=12", "  MaxIter=2.5", 14, "MaxIter" },
        { "  MaxChange=2", "  MaxChange=-.2e1", 15, "MaxChange" },
        { "  PerturbAmt=0.01", "  PerturbAmt=0", 30, "PerturbAmt must be above 0" },
        { "  Optimize=yes", "  Optimize=maybe", 7, "Optimize" },
        { "  Verbose=0", "  Verbos=0", 2, "not known" },
        { "  nrow= 2 ", "  nrow= 3 ", 38, "NROW=3 but 2 rows" },
        { "  NROW= 3 ", "  NROW= 2 ", 46, "NROW=2 but 3 rows" },
        { "  P3   .01", "  P3   x", 38, "startvalue" },
        { "  P3   .01", "  P3", 38, "the row holds 1 items, 2 expected" },
        { "  P3   .01", "  P1   .01", 38, "named twice" },
        { "  h2.2 -.2  1  wt", "  h2.2 -.2  1  var", 45, "WT" },
        { "  h2.2 -.2  1  wt", "  h2.2 -.2  0  wt", 45, "weight" },
        { "END PARAMETER_DATA", "END PARAMETER", 39, "does not close" },
        { "END MODEL_OUTPUT_FILES\r\n", "", 57, "has no END" },
    };
    const std::string base = FourRows().MainInput();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        try {
            ParseMainInput(Replace(base, c.from, c.to), "ucode_zirk.in");
            // Reached only if the broken file was read without an exception; without it such a
            // case would pass unnoticed.
            ADD_FAILURE() << "read";
        } catch (const InputError& e) {
            // The name is the one handed to ParseMainInput. No file of that name is opened here,
            // the text comes from memory.
            EXPECT_EQ(e.file(), "ucode_zirk.in");
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

// A word of the file that a message names is quoted as a file's item is: its first 40
// characters, then "...", however long the line that holds it.
TEST(InvdriverInputs, AMessageQuotesTheWordsOfTheFileItNames)
{
    // Long, yet below the limit of 65,536 characters for a line, so that the reader gets as far as
    // judging the word instead of refusing the line for its length.
    const std::string word(60'000, 'w');
    const std::string quoted = std::string(40, 'w') + "...";
    // The word stands in turn as a key, as a value and as the name of a block, since each is
    // refused with a message of its own.
    const std::pair<std::string, std::string> cases[] = {
        { "  Verbose=0", "  " + word + "=0" },
        { "  TolPar=1E-05", "  TolPar=" + word },
        { "BEGIN PARAMETER_DATA", "BEGIN " + word },
    };
    const std::string base = FourRows().MainInput();
    for (const auto& [from, to] : cases) {
        // The trace shows from, because to would print 60,000 characters with every failure.
        SCOPED_TRACE(from);
        try {
            ParseMainInput(Replace(base, from, to), "ucode_zirk.in");
            ADD_FAILURE() << "read";
        } catch (const InputError& e) {
            const std::string what = e.what();
            // Bounds the whole message, so the word cannot appear in full somewhere beside its
            // shortened quote. The output on failure is cut as well.
            EXPECT_LT(what.size(), 200u) << what.substr(0, 200);
            EXPECT_NE(what.find(quoted), std::string::npos) << what.substr(0, 200);
        }
    }
}

// A line of 65,536 characters is read, one more is refused naming its line: inside the file
// (its CR LF not counted) and as its last line, with no line end after it.
TEST(InvdriverInputs, LinesOfUpTo65536CharactersAreRead)
{
    const std::string tolPar = "  TolPar=1E-05";
    const std::string base = FourRows().MainInput();
    for (const size_t length : { size_t { 65536 }, size_t { 65537 } }) {
        SCOPED_TRACE(length);
        const bool read = length == 65536;
        // Blanks fill the line up to the wanted length: 14 characters of setting and 65,522 blanks
        // make 65,536. They leave the value as it was, so the shorter line must still give 1E-05.
        const std::string padded = tolPar + std::string(length - tolPar.size(), ' ');
        const std::string name = "h1.1" + std::string(length - 4, ' ');
        try {
            const MainInput in = ParseMainInput(Replace(base, tolPar, padded), "ucode_zirk.in");
            // Also run if the longer line is wrongly accepted, and fails then; the catch below
            // does the same for a shorter line wrongly refused.
            EXPECT_TRUE(read);
            EXPECT_DOUBLE_EQ(in.control.tolPar, 1E-05);
        } catch (const InputError& e) {
            EXPECT_FALSE(read) << e.what();
            EXPECT_EQ(e.line(), 12);
            EXPECT_NE(std::string(e.what()).find("longer than 65536"), std::string::npos);
        }
        try {
            // The third line ends with the text itself, so its length is checked without a CR LF
            // to close it.
            const Instructions ins
                = ParseInstructions("jif @\r\nStandardFile 0 1 1\r\n" + name, "ucode_zirk.ins");
            EXPECT_TRUE(read);
            // The blanks that pad the line do not become part of the name.
            EXPECT_EQ(ins.names, std::vector<std::string> { "h1.1" });
        } catch (const InputError& e) {
            EXPECT_FALSE(read) << e.what();
            EXPECT_EQ(e.line(), 3);
        }
    }
}

TEST(InvdriverInputs, BrokenTemplateAndInstructionFilesNameTheirLine)
{
    struct Case
    {
        // Chooses the reader: true for ParseInstructions, false for ParseTemplate.
        bool instruction;
        const char* text;
        int line;
    };
    const Case cases[] = {
        { false, "", 1 },
        { false, "jtf\r\n!P1 !\r\n", 1 },
        { false, "jtf !\r\n 1\r\n!P1   \r\n", 3 },
        { false, "jtf !\r\n!   !\r\n", 2 },
        { true, "jif @\r\n", 1 },
        { true, "jif @\r\nStandardFile 0 1 2\r\nh1.1\r\n", 2 },
        { true, "jif @\r\nStandardFile 0 0 1\r\nh1.1\r\n", 2 },
        { true, "jif @\r\nl1 @x@ !h1.1!\r\n", 2 },
        { true, "jif @\r\nStandardFile 0 1 1\r\nh1.1 h1.2\r\n", 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            if (c.instruction)
                ParseInstructions(c.text, "ucode_zirk.ins");
            else
                ParseTemplate(c.text, "zirk.in.tpl");
            ADD_FAILURE() << "read";
        } catch (const InputError& e) {
            EXPECT_EQ(e.line(), c.line) << e.what();
        }
    }
}

TEST(InvdriverInputs, InputsThatCannotMakeARegressionStopBeforeAnyRun)
{
    struct Case
    {
        const char* name;
        // Changes the run before any file is written from it, so the fault is one of content and
        // the files still read. The lambdas capture nothing, which lets them convert to a plain
        // function pointer.
        void (*spoil)(UcodeRun&);
        const char* says;
    };
    const Case cases[] = {
        { "fewer observations than parameters", [](UcodeRun& r) { r.observations.resize(1); },
            "1 observations cannot estimate 2" },
        { "start 0 when log-transformed", [](UcodeRun& r) { r.rows[2].start = 0; },
            "start value of P3 must be above 0" },
        { "negative start when log-transformed", [](UcodeRun& r) { r.rows[0].start = -1; },
            "start value of P1" },
        { "central differences of 100 %",
            [](UcodeRun& r) {
                // With central differences and an amount of 1 the lower of the two points would be
                // p * (1 - 1) = 0.
                r.senMethod = 2;
                r.pert = "1";
            },
            "PerturbAmt" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UcodeRun run = FourRows();
        c.spoil(run);
        // The three reads stand outside the try block: an exception from one of them fails the
        // test, so the refusal has to come from CheckRunInputs.
        const MainInput in = ParseMainInput(run.MainInput(), "ucode_zirk.in");
        const Template tpl = ParseTemplate(run.TemplateFile(), "zirk.in.tpl");
        const Instructions ins = ParseInstructions(run.InstructionFile(), "ucode_zirk.ins");
        try {
            CheckRunInputs(in, tpl, ins);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // The three files must agree with each other.
    UcodeRun run = FourRows();
    const MainInput in = ParseMainInput(run.MainInput(), "ucode_zirk.in");
    const Instructions ins = ParseInstructions(run.InstructionFile(), "ucode_zirk.ins");
    const Template tpl = ParseTemplate(run.TemplateFile(), "zirk.in.tpl");
    Instructions swapped = ins;
    // The set of names stays complete; only their order differs from the observations of the main
    // input.
    std::swap(swapped.names[0], swapped.names[1]);
    EXPECT_THROW(CheckRunInputs(in, tpl, swapped), std::runtime_error);
    EXPECT_THROW(CheckRunInputs(in, ParseTemplate("jtf !\r\n!P1  !\r\n", "t"), ins),
        std::runtime_error); // no field for P3
    EXPECT_THROW(CheckRunInputs(in, ParseTemplate("jtf !\r\n!P1!!P3!!P9!\r\n", "t"), ins),
        std::runtime_error); // a field of no parameter
}

TEST(InvdriverInputs, AFieldHoldsTheValueAsPreciselyAsItsWidthAllows)
{
    struct Case
    {
        double value;
        // Counts every character: -1/3 in 8 spends three on "-0." and keeps five digits, 1/3 in 16
        // spends two and keeps fourteen. Shorter texts are filled with blanks on the left.
        int width;
        const char* text;
    };
    const Case cases[] = {
        { 200, 16, "             200" },
        { 2E6, 16, "           2E+06" },
        { 1.0 / 3, 16, "0.33333333333333" },
        { -1.0 / 3, 8, "-0.33333" },
        { 0.01, 4, "0.01" },
        { 123456789, 5, "1E+08" },
        { 1E-30, 5, "1E-30" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldText(c.value, c.width), c.text) << c.value;
    // One significant digit already needs the five characters of 1E+08. A narrower field throws
    // rather than hold a cut number.
    EXPECT_THROW(FieldText(123456789, 4), std::runtime_error);
}
