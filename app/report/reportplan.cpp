/*
 * Turns a session and the report inputs into an ordered list of blocks and reads or derives the
 * result texts that go with them. A single-use builder appends title, wells, scheme picture,
 * method description, data tables, plot and result section to one plan, so the order of its calls
 * is the order of the document. The method description and the result section appear only when the
 * inputs say a result exists, so ReadResultFiles has to fill the inputs before BuildReportPlan
 * runs. ResultGaps stands apart: it finds result points without a value, working on a copy of the
 * session, and its text reaches the plan through the inputs.
 */
#include "reportplan.h"

#include "app/plot/pairwells.h"
#include "app/plot/plotkinds.h"
#include "core/solutions/imagerest.h"
#include "core/solutions/schema.h"
#include "core/solutions/theoretical.h"
#include "core/testdata/methodwords.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"
#include "reportcontent.h"
#include "reportdocs.h"
#include "reportfigures.h"
#include "reportphrases.h"
#include "reportrefs.h"

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace quelmora::report {

Table::Table(int rows, int cols)
    : Rows(rows)
    , Cols(cols)
    , Cells(static_cast<size_t>(rows * cols))
{ }

// Cells are stored row by row: in a table of 2 columns, row 2, column 1 is index (2 - 1) * 2 + 1 -
// 1 = 2.
Cell& Table::At(int row, int col)
{
    // Row and column are checked separately, because column 3 of a 2-column table would otherwise
    // land quietly in the next row.
    if (row < 1 || row > Rows || col < 1 || col > Cols)
        throw std::out_of_range("report table cell");
    return Cells[static_cast<size_t>((row - 1) * Cols + col - 1)];
}

// The cast is harmless as long as the non-const overload only checks the range and returns a
// reference; it must not start to modify the table.
const Cell& Table::At(int row, int col) const { return const_cast<Table*>(this)->At(row, col); }

// With the column count fixed, new cells go to the end and the existing indices keep their
// meaning. The resize may move the cells, so a Cell reference taken before this call must not be
// used after it.
void Table::AddRow()
{
    ++Rows;
    Cells.resize(static_cast<size_t>(Rows * Cols));
}

namespace {

std::string Num(float v) { return text::GeneralNumberText(v); }

// The title of a block of fixed parameters ("1: matching") with the method named in Russian, as
// the rest of the report speaks: the records keep the interface language of the moment they
// were fixed.
std::string RussianBlockTitle(const std::string& title)
{
    const size_t colon = title.find(": ");
    if (colon == std::string::npos)
        return title;
    // For "1: matching" the separator is at 1, so the words start at 3 and the prefix "1: " is
    // kept. Words that have no Russian counterpart leave the whole title as it was.
    const auto words = RussianMethodWords(std::string_view(title).substr(colon + 2));
    return words ? title.substr(0, colon + 2) + *words : title;
}

bool StartsWith(const std::string& s, std::string_view p) { return s.rfind(p, 0) == 0; }
// The size test comes first: without it the unsigned subtraction would wrap for a string shorter
// than the suffix.
bool EndsWith(const std::string& s, std::string_view p)
{
    return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}

// Collects the blocks in m_plan. It keeps references to the session and the inputs, which must
// outlive it, and Build moves the plan out, so one builder serves one report.
class Builder
{
public:
    Builder(const Session& s, const ReportInputs& in)
        : m_s(s)
        , m_in(in)
    { }

    ReportPlan Build();

private:
    void Para(Align a, std::vector<Run> runs)
    {
        Block b;
        b.Alignment = a;
        b.Runs = std::move(runs);
        m_plan.Blocks.push_back(std::move(b));
    }
    // The block is appended even when no file is found; MissingName then keeps the gap visible at
    // its place in the report.
    void Fragment(std::string_view docName, int paragraph = 0)
    {
        Block b;
        b.Type = Block::Kind::Fragment;
        b.File = ReportFragmentFile(m_s.Folders.ResourceFolder, docName);
        b.ParagraphNumber = paragraph;
        if (b.File.empty())
            b.MissingName = std::string(docName);
        m_plan.Blocks.push_back(std::move(b));
    }
    void Heading(const std::string& title)
    {
        ++m_tables;
        Para(Align::Right, { Run { "Таблица " + std::to_string(m_tables), 12, false, true } });
        Para(Align::Center, { Run { title, 10, true } });
    }
    void AddTable(Table t)
    {
        Block b;
        b.Type = Block::Kind::Table;
        b.Grid = std::move(t);
        m_plan.Blocks.push_back(std::move(b));
    }
    void WellsLine(const std::string& one, const std::string& many,
        const Array1D<std::string>& names, int count, bool single);
    void MethodDescription();
    void DataTables();
    void Table1();
    void DistanceTable();
    void RateTable();
    void ResultSection(std::vector<Run>& captionRuns);

    const Session& m_s;
    const ReportInputs& m_in;
    ReportPlan m_plan;
    // Number of the last table titled. Heading raises it before use, and Table1, which writes its
    // number as fixed text, raises it as well so that the next heading gets 2.
    int m_tables = 0;
};

// With single set, only names(1) is read, whatever count says. Otherwise the names are joined by
// commas and closed by a full stop: three names give "A, B, C.".
void Builder::WellsLine(const std::string& one, const std::string& many,
    const Array1D<std::string>& names, int count, bool single)
{
    std::string line;
    if (single)
        line = one + names(1) + ".";
    else {
        line = many;
        for (int i = 1; i <= count; ++i)
            line += names(i) + (i < count ? ", " : ".");
    }
    Para(Align::Justify, { Run { line } });
}

// Adds the method's texts in a fixed order: the main document, or supplements chosen by treatment,
// rate and well count when there is none; then the second document; then the notes on anisotropy
// and corrected drawdown. A slug test skips the main document and the supplements but still gets
// the second one.
void Builder::MethodDescription()
{
    const AnalysisSelection& a = m_s.Analysis;
    const TestData& t = m_s.Test;
    std::string first, second;
    ReportMethodDocNames(m_s, first, second);
    const bool slug = a.SchemeKey == "Slug test";
    if (!first.empty() && !slug)
        Fragment(first);
    if (first.empty() && !slug) {
        const bool single = t.WellCountKind == "Single";
        const bool multi = t.WellCountKind == "Multi";
        const bool constRate = t.RateKind == "Const";
        const bool var = t.RateKind == "Var";
        const bool theis0 = a.SchemeKey == "Theis" && a.SchemeVariant == 0;
        const bool theisLike0 = StartsWith(a.SchemeKey, "Theis") && a.SchemeVariant == 0;
        static const char* const boundaryKeys[]
            = { "Theis-I-II-II", "Theis-I-II-I", "Theis-II-II-II", "Theis-II-II-I", "Theis-I-I-II",
                  "Theis-I-I-I", "Theis-II^II", "Theis-I^II", "Theis-I^I" };
        // These keys also start with "Theis", so at variant 0 they would be left out together with
        // the plain scheme. The flag brings their supplement back: "Theis-I^II" at variant 0 with
        // treatment 1 and a single constant-rate well gets "Dop_Rs.doc", while "Theis" gets
        // nothing.
        bool boundary = false;
        for (const char* k : boundaryKeys)
            boundary = boundary || a.SchemeKey == k;
        const int tr = t.Treatment;
        // This test is outside the chain below, so the document can be followed by another
        // supplement, such as "Dop_nW.doc" for group pumping at a constant rate.
        if (tr == 4 && a.PlotName != "s - lg(t - t0)" && !(single && constRate))
            Fragment("Dop_PR.doc");
        if (tr == 1 || tr == 2) {
            if (constRate && multi) {
                if (!theis0)
                    Fragment(tr == 1 ? "Dop_nWRs.doc" : "Dop_nWRf.doc");
            } else if (!(theisLike0 || (a.SchemeKey == "Unconf" && a.SchemeVariant == 10))
                || boundary)
                Fragment(tr == 1 ? "Dop_Rs.doc" : "Dop_Rf.doc");
        } else if (tr == 0 || tr == 3 || tr == 4) {
            // Requires the very plot that the "Dop_PR.doc" test excludes, so that document and
            // these two never appear together.
            if (var && tr == 4 && a.PlotName == "s - lg(t - t0)") {
                if (!theis0)
                    Fragment(single ? "Dop_dQR.doc" : "Dop_nWdQR.doc");
            } else if (constRate && multi) {
                // "Point" is excepted by its exact key and at every variant, whereas the "Theis"
                // family is excepted at variant 0 only and not for the boundary keys.
                if (!(theisLike0 || a.SchemeKey == "Point") || boundary)
                    Fragment("Dop_nW.doc");
            } else if (var && !theis0)
                Fragment(single ? "Dop_dQ.doc" : "Dop_dQnW.doc");
        }
    }
    if (!second.empty())
        Fragment(second);
    const std::string& k = a.SchemeKey;
    // The prefix test takes in every key starting with "Point"; the line schemes are listed one by
    // one, and of them only "Line-II-II" is tied to variant 0.
    const bool pointOrLine = StartsWith(k, "Point") || (k == "Line-II-II" && a.SchemeVariant == 0)
        || k == "Line-I-II" || k == "Line-I-I" || k == "Line-II" || k == "Line-I" || k == "Line";
    const std::string& m = a.MethodName;
    // Shuts out the three graphical methods by name, so a fitting method, or an empty method name,
    // lets the note through.
    if (pointOrLine && m != "HLine" && m != "Line" && m != "Type" && a.SchemeVariant <= 2
        && !m_s.Flags.Isotropic)
        Fragment("Dop_aniz.doc");
    if (m_s.Flags.CorrectedDrawdown
        && ((k == "Unconf" && a.SchemeVariant < 10)
            || (k == "River" && (a.SchemeVariant == 2 || a.SchemeVariant == 3))))
        Fragment("Dop_scorrect.doc");
}

// Builds the two-column table of test data one row at a time, leaving out quantities that do not
// apply. It has to be the first table of the report, since its number is fixed text.
void Builder::Table1()
{
    const AnalysisSelection& a = m_s.Analysis;
    const TestData& t = m_s.Test;
    const bool slug = a.SchemeKey == "Slug test";
    const float last = t.TimeCount > 0 ? t.Times(t.TimeCount) : 0.0f;
    ++m_tables;
    Para(Align::Right, { Run { "Таблица 1", 12, false, true } });
    Para(Align::Center, { Run { "Данные опытного опробования", 10, true } });
    Table tab(1, 2);
    tab.At(1, 1).Text = "Параметр";
    tab.At(1, 2).Text = "Значение";
    tab.Widths = { 2.0 / 3.0, 1.0 / 3.0 };
    auto row = [&](const std::string& label, float value) {
        tab.AddRow();
        tab.At(tab.Rows, 1).Text = label;
        tab.At(tab.Rows, 2).Text = Num(value);
    };
    // A slug test pumped for less than a day is shown in minutes: 0.5 days becomes 0.5 * 1440 =
    // 720.
    const bool pumpMinutes = slug && t.PumpDuration < 1.0f;
    float pump = t.PumpDuration;
    // With treatment 0 and no duration entered, pumping is taken to last until the final
    // measurement.
    if (t.Treatment == 0 && t.PumpDuration == 0.0f)
        pump = last;
    row(pumpMinutes ? "Длительность откачки, мин" : "Длительность откачки, сут",
        pumpMinutes ? pump * 1440.0f : pump);
    if (t.Treatment != 0) {
        const bool minutes = slug && last < 1.0f;
        // For treatment 4 the pumping time is subtracted from the last measurement time: 5 days
        // with 2 days of pumping leave 3 days. Other treatments use the last time as it is.
        const float rec = t.Treatment == 4 ? last - t.PumpDuration : last;
        row(minutes ? "Длительность восстановления, мин" : "Длительность восстановления, сут",
            minutes ? rec * 1440.0f : rec);
    }
    // A variable rate gets no row here because RateTable lists its steps. For the constant-head
    // scheme the drawdown takes the place of the rate.
    if (t.RateKind == "Const" && !slug) {
        if (a.SchemeKey == "Constant head")
            row("Постоянное понижение в опытной скважине, м", t.ConstHeadDrawdowns(1));
        else
            row(t.WellCountKind != "Single" ? "Суммарный расход опытных скважин, м3/сут"
                                            : "Расход опытной скважины, м3/сут",
                schema::TotalRate(m_s));
    }
    row(StartsWith(a.SchemeKey, "Unconf") ? "Начальная обводненная мощность водоносного пласта, м"
                                          : "Мощность опробуемого водоносного пласта, м",
        t.Thickness);
    // The suffix alone does not make a strip: "Theis-I-II" gets the width row only when the
    // boundary position is "LR". Keys with "^" match none of these endings and are left for the
    // wedge angle below.
    bool strip = false;
    if (a.BoundaryPosition == "LR")
        for (const char* e : { "(II-II)", "(I-II)", "(I-I)", "-II-I", "II-II", "I-II", "I-I" })
            strip = strip || EndsWith(a.SchemeKey, e);
    if (strip)
        row("Ширина пласт-полосы, м", t.StripWidth);
    else if (EndsWith(a.SchemeKey, "II^II") || EndsWith(a.SchemeKey, "I^II")
        || EndsWith(a.SchemeKey, "I^I"))
        row("Угол между двумя границами, градус", t.WedgeAngle);
    // Two headings mean the time and one shown well. With a single pumping well that leaves one
    // distance, which fits in a row here; DataTables skips the distance table under the same
    // condition. The loop stops at the first shown well.
    if (!slug && m_in.GridHeaders.size() == 2 && t.WellCountKind == "Single") {
        for (int j = 1; j <= t.ObsCount; ++j)
            if (t.ObsNamesShown(j) == t.ObsNames(j)) {
                row("Расстояние от наблюдательной до опытной скважины, м", t.Distances(1, j));
                break;
            }
    }
    // A zero radius counts as not given, and the first distance is used in its place.
    if (slug)
        row("Радиус опытной скважины, м",
            t.WellRadii(1) != 0.0f ? t.WellRadii(1) : t.Distances(1, 1));
    AddTable(std::move(tab));
}

// Pumping wells make the rows and shown observation wells the columns. The time column of the
// headings gives its place to the pumping well names, so cell (1, 1) stays empty. With no shown
// well nothing is added and no table number is used up.
void Builder::DistanceTable()
{
    const TestData& t = m_s.Test;
    const int cols = static_cast<int>(m_in.GridHeaders.size());
    if (cols < 2)
        return;
    Heading("Расстояние между скважинами, м");
    Table tab(t.PumpCount + 1, cols);
    for (int c = 1; c < cols; ++c) {
        tab.At(1, c + 1).Text = m_in.GridHeaders[static_cast<size_t>(c)];
        tab.At(1, c + 1).Bold = true;
    }
    for (int i = 1; i <= t.PumpCount; ++i) {
        tab.At(i + 1, 1).Text = t.PumpNames(i);
        tab.At(i + 1, 1).Bold = true;
    }
    // k counts shown wells only. With wells 1 and 3 of three shown, well 3 has k = 2 and goes to
    // column 3, so the headings must list the shown wells in the order of the test. The bound on k
    // keeps the column inside the table, where At would otherwise throw.
    int k = 0;
    for (int j = 1; j <= t.ObsCount && k + 1 < cols; ++j) {
        if (t.ObsNamesShown(j) != t.ObsNames(j))
            continue;
        ++k;
        for (int i = 1; i <= t.PumpCount; ++i)
            tab.At(i + 1, k + 1).Text = Num(t.Distances(i, j));
    }
    AddTable(std::move(tab));
}

// Lists one rate per well for group pumping at constant rates, or every step of each well for a
// variable rate. A single well at a constant rate gets no table, as its rate is already in Table
// 1.
void Builder::RateTable()
{
    const TestData& t = m_s.Test;
    if (t.RateKind == "Const" && t.WellCountKind == "Multi") {
        Heading("Расходы опытных скважин");
        Table tab(t.PumpCount + 1, 2);
        tab.At(1, 1).Text = "Скважина";
        tab.At(1, 2).Text = "Расход, м3/сут";
        for (int i = 1; i <= t.PumpCount; ++i) {
            tab.At(i + 1, 1).Text = t.PumpNames(i);
            tab.At(i + 1, 2).Text = Num(t.Rates(i));
        }
        AddTable(std::move(tab));
    } else if (t.RateKind == "Var") {
        Heading("Ступени изменения расхода");
        Table tab(1, 5);
        const char* heads[]
            = { "Скважина", "№ ступени", "Расход, м3/сут", "Начало, сут", "Окончание, сут" };
        for (int c = 0; c < 5; ++c)
            tab.At(1, c + 1).Text = heads[c];
        for (int i = 1; i <= t.PumpCount; ++i) {
            const int steps = t.RateStepCounts(i);
            for (int k = 1; k <= steps; ++k) {
                tab.AddRow();
                const int r = tab.Rows;
                // The name is written once and spans all steps of the well; the first cells of its
                // later rows stay empty because they are covered.
                if (k == 1) {
                    tab.At(r, 1).Text = t.PumpNames(i);
                    tab.At(r, 1).RowSpan = steps;
                }
                tab.At(r, 2).Text = std::to_string(k);
                tab.At(r, 3).Text = Num(t.RateStepRates(i, k));
                // A step starts where the previous one ended, so index 0 must hold the start of
                // the first step. With ends 0, 2 and 5, step 2 runs from 2 to 5.
                tab.At(r, 4).Text = Num(t.RateStepEnds(i, k - 1));
                tab.At(r, 5).Text = Num(t.RateStepEnds(i, k));
            }
        }
        AddTable(std::move(tab));
    }
}

// Table1 has to run first because of its fixed number; the other two take the numbers that follow.
// A "Q - t" plot gets no distance table.
void Builder::DataTables()
{
    const AnalysisSelection& a = m_s.Analysis;
    const TestData& t = m_s.Test;
    Table1();
    const bool slug = a.SchemeKey == "Slug test";
    if (!slug && a.PlotName != "Q - t"
        && !(m_in.GridHeaders.size() == 2 && t.WellCountKind == "Single"))
        DistanceTable();
    if (a.SchemeKey != "Constant head" && !slug)
        RateTable();
}

// Adds the parameter table, the note on missing values and the literature to the plan, but hands
// the method sentence back through captionRuns, because the caption block already stands earlier
// in the plan.
void Builder::ResultSection(std::vector<Run>& captionRuns)
{
    // The method sentence goes on in the paragraph of the plot caption, after its full stop.
    captionRuns.push_back(Run { " " + ReportMethodSentence(m_s) + " ", 10 });
    Heading("Расчетные параметры");
    const std::vector<ParamBlock> blocks = m_in.CalcParamText
        ? ReadCalcParamBlocks(*m_in.CalcParamText)
        : std::vector<ParamBlock> {};
    // The third column tells the blocks apart by method, so a single block does without it.
    const int m = blocks.size() == 1 ? 2 : 3;
    Table tab(1, m);
    tab.At(1, 1).Text = "Параметр";
    tab.At(1, 2).Text = "Значение";
    if (blocks.size() > 1)
        tab.At(1, 3).Text = "Способ";
    tab.Widths = m == 2 ? std::vector<double> { 2.0 / 3.0, 1.0 / 3.0 }
                        : std::vector<double> { 0.5, 0.2, 0.3 };
    for (const ParamBlock& b : blocks) {
        bool firstRow = true;
        for (const std::string& line : b.Lines) {
            // For "T = 250 m2" the symbol is "T" and the value text "250 m2". A line without " = "
            // still gets its row, with an empty string passed on as the value.
            const size_t eq = line.find(" = ");
            const std::string symbolText = line.substr(0, line.find(' '));
            tab.AddRow();
            const int r = tab.Rows;
            std::string name;
            ReportParamDocName(m_s, symbolText, name);
            // Taken after AddRow, which may move the cells. The later At calls in this pass do not
            // resize the table, so the reference stays valid.
            Cell& c1 = tab.At(r, 1);
            c1.Fragment = ReportParamFragmentFile(m_s.Folders.ResourceFolder, name);
            // The placeholder names the expected document, or the symbol itself when no document
            // name was found.
            if (c1.Fragment.empty())
                c1.MissingName = name.empty() ? symbolText : name;
            c1.Text = symbolText;
            tab.At(r, 2).Text = Num(
                ParamLineValue(eq == std::string::npos ? std::string {} : line.substr(eq + 3)));
            if (m == 3 && firstRow) {
                tab.At(r, 3).Text = RussianBlockTitle(b.Title);
                // The block title is written in the block's first row and covers all its lines.
                tab.At(r, 3).RowSpan = static_cast<int>(b.Lines.size());
            }
            firstRow = false;
        }
    }
    AddTable(std::move(tab));
    if (!m_in.ResultGaps.empty())
        Para(Align::Justify, { Run { m_in.ResultGaps, 10 } });
    Para(Align::Center, {});
    Para(Align::Center, { Run { "Литература" } });
    ReferenceList refs {};
    ReportReferenceList(m_s, refs);
    // The list starts zeroed, so the first 0 marks its end. Stopping there also matters to
    // Fragment, for which paragraph 0 means the whole document. Each number is the paragraph of
    // the literature file to insert.
    for (uint8_t n : refs) {
        if (n == 0)
            break;
        Fragment(LiteratureDocument, n);
    }
}

ReportPlan Builder::Build()
{
    const AnalysisSelection& a = m_s.Analysis;
    const TestData& t = m_s.Test;
    m_plan.HeaderLine1 = "QUELMORA обработка: " + m_in.Date + " / " + m_in.Time;
    m_plan.HeaderLine2 = "Проект: " + m_s.Folders.TestFolder + m_s.Folders.TestName + ".oat";
    std::string title;
    ReportModelTitle(m_s, title);
    // Appends to the scheme title, so it must come after ReportModelTitle.
    ReportPumpingKind(m_s, title);
    m_plan.Title = title;
    Para(Align::Center, { Run { title, 12, true } });
    Para(Align::Center, {});
    Para(Align::Justify, { Run { "Опытное опробование: " + ReadProjectTitle(m_s) + "." } });
    WellsLine("Опытная скважина: ", "Опытные скважины: ", t.PumpNames, t.PumpCount,
        t.WellCountKind != "Multi");
    // A slug test names no observation wells in the report.
    if (a.SchemeKey != "Slug test")
        WellsLine("Наблюдательная скважина: ", "Наблюдательные скважины: ", t.ObsNames, t.ObsCount,
            t.ObsCount < 2);
    Para(Align::Left, {});

    std::string picture;
    // The name is left untouched when the scheme has no picture, so it stays empty and the general
    // placeholder "(схема)" is used below.
    ReportSchemePictureName(m_s, picture);
    Block scheme;
    scheme.Type = Block::Kind::Picture;
    scheme.Alignment = Align::Center;
    scheme.Scale = 0.75;
    scheme.File = ReportPictureFile(m_s.Folders.ResourceFolder, picture);
    if (scheme.File.empty())
        scheme.MissingName = picture.empty() ? std::string("(схема)") : picture;
    m_plan.Blocks.push_back(std::move(scheme));
    Para(Align::Center, { Run { "Рис. 1. Типовая схема.", 10 } });
    Para(Align::Center, {});

    // Without a result the data tables and the plot are still written; only the method description
    // and the result section drop out.
    if (m_in.HasResult)
        MethodDescription();
    DataTables();

    Block plot;
    plot.Type = Block::Kind::Picture;
    plot.Alignment = Align::Center;
    plot.File = m_in.PlotPicture;
    if (plot.File.empty() || !std::filesystem::exists(plot.File))
        plot.MissingName = plot.File.empty() ? std::string("(график)") : plot.File;
    m_plan.Blocks.push_back(std::move(plot));
    std::string caption;
    ReportPlotCaption(m_s, m_in.GridHeaders, caption);
    std::vector<Run> captionRuns { Run { "Рис. 2. " + caption, 10 } };
    // An empty paragraph holds the caption's place until ResultSection has added the method
    // sentence. The position is kept as an index because appending blocks may move them; it stays
    // right since blocks are only added at the end.
    const size_t captionAt = m_plan.Blocks.size();
    Para(Align::Center, {});
    if (m_in.HasResult)
        ResultSection(captionRuns);
    m_plan.Blocks[captionAt].Runs = std::move(captionRuns);
    Para(Align::Left, {});
    return std::move(m_plan);
}

} // namespace

// Cuts the text into lines, trims them and groups them under their "#" titles. "#1: matching"
// followed by "T = 250 m2" gives one block titled "1: matching" with one line. A title without
// lines still makes a block.
std::vector<ParamBlock> ReadCalcParamBlocks(const std::string& text)
{
    std::vector<ParamBlock> blocks;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // The last line may lack a newline; pos then goes past the end and the loop stops.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        // Blank lines are skipped here, which also guarantees that line[0] exists below. Leading
        // spaces are removed first, so an indented "#" still opens a block.
        const size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos)
            continue;
        line.erase(0, start);
        if (line[0] == '#')
            blocks.push_back(ParamBlock { line.substr(1), {} });
        else if (!blocks.empty())
            blocks.back().Lines.push_back(line);
    }
    return blocks;
}

float ParamLineValue(const std::string& afterEquals)
{
    std::string s = afterEquals;
    // Written as i + 1 < size() so that an empty string skips the loop; size() - 1 would wrap
    // around.
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i] == '1' && s[i + 1] == '/')
            s[i] = 'l';
    return static_cast<float>(text::TypedNumber(s));
}

// Only the existence of "calc.tm" is tested; its content is not read. File names are joined
// straight to the folder, so AppFolder must end with a separator. The other fields of inputs are
// left alone.
void ReadResultFiles(const Session& session, ReportInputs& inputs)
{
    const std::string& app = session.Folders.AppFolder;
    inputs.HasResult = std::filesystem::exists(app + "calc.tm");
    // Cleared first so that reused inputs do not keep the parameters of an earlier result.
    inputs.CalcParamText.reset();
    if (std::filesystem::exists(app + "calcparam.tm")) {
        try {
            inputs.CalcParamText = text::ReadTextFile(app + "calcparam.tm");
        } catch (const std::exception&) {
            // A file that cannot be read counts as missing, so the report is still built, with no
            // parameter rows.
            inputs.CalcParamText.reset();
        }
    }
}

namespace {

// The bisector of "calc.tm" was drawn over the ratio points of the pair that have a value.
BilingualText BisectGaps(const Session& session, const DrawnResult& drawn)
{
    // The plot name may be replaced below, so the work is done on a copy and the caller's session
    // keeps its own plot.
    Session copy = session;
    const plot::PlotKind kind = plot::KindOf(copy.Analysis.PlotName).Kind;
    if (kind != plot::PlotKind::S1OverS2_F1OverF2 && kind != plot::PlotKind::LgS0OverS_LgF0OverF)
        copy.Analysis.PlotName = "(s1 / s2) - (f1 / f2)";
    plot::PlotFrame pair;
    int first = drawn.Well1;
    int second = drawn.Well2;
    // If either well is unset, both are chosen again, so a pair is never half given and half
    // default.
    if (first < 1 || second < 1)
        plot::GetDifferenceWells(copy.Test, false, first, second);
    pair.Well1 = static_cast<int16_t>(first);
    pair.Well2 = static_cast<int16_t>(second);
    const plot::TheoryGaps gaps = plot::TheoryRatioGaps(copy, pair);
    return { gaps.English, gaps.Russian };
}

} // namespace

// The method name decides the source: a type curve brings its text ready-made, a bisecting line
// asks for the gaps of its ratio plot, and "Podbor" evaluates the theory again at each used
// measurement of the shown wells.
BilingualText ResultGaps(const Session& session, const DrawnResult& drawn)
{
    const std::string& method = session.Analysis.MethodName;
    if (method == "Type")
        return drawn.TypeCurveCut;
    if (method == "Bisect")
        return BisectGaps(session, drawn);
    if (method != "Podbor")
        return {};
    // Evaluation writes its diagnostics into the session and the plot name is changed, so a copy
    // is used.
    Session copy = session;
    // The abscissa is the time of the measurement in days, as the inverse run computes it.
    copy.Analysis.PlotName = "Ucode";
    const TestData& t = copy.Test;
    const schema::ResolvedScheme scheme = schema::ResolveScheme(copy.Analysis);
    std::vector<std::pair<int, int>> points;
    std::exception_ptr first;
    Evaluation widest;
    for (int o = 1; o <= t.ObsCount; ++o) {
        if (t.ObsNamesShown(o) != t.ObsNames(o))
            continue;
        for (int j = 1; j <= t.TimeCount; ++j) {
            if (t.PointFlags(o, j) != 1)
                continue;
            // Cleared before each point so that a recorded failure belongs to this point and not
            // to an earlier one.
            Evaluation& e = copy.Eval;
            e.FirstFailure = nullptr;
            e.WidestCut = nullptr;
            e.WidestCutNeed = 0;
            float x = t.Times(j);
            // The value must be computed before FirstFailure is read, and the left-to-right order
            // of || ensures it. A point that is invalid with no recorded failure is passed over,
            // since there is no reason to report.
            if (schema::TheoreticalValue(copy, scheme, o, x) != InvalidPoint || !e.FirstFailure)
                continue;
            points.emplace_back(o, j);
            // The message gives the reason of the first failing point, while widest gathers the
            // cuts of all of them, as the fields in Eval are cleared for every point.
            if (!first)
                first = e.FirstFailure;
            if (e.WidestCut)
                widest.NoteCut(e.WidestCut, e.WidestCutNeed);
        }
    }
    if (points.empty())
        return {};
    return { "Points of the calculation have no value: "
            + schema::MeasuredPointsText(t, points, true) + " ("
            + schema::RunFailureMessage(first, widest.WidestCut, true) + ")",
        "Точки расчета не получили значения: " + schema::MeasuredPointsText(t, points, false) + " ("
            + schema::RunFailureMessage(first, widest.WidestCut, false) + ")" };
}

// The English text decides for both languages, so the two gap texts must be filled or empty
// together.
BilingualText ReadyMessage(const BilingualText& ready, const BilingualText& gaps)
{
    if (gaps.English.empty())
        return ready;
    return { ready.English + "\n\n" + gaps.English, ready.Russian + "\n\n" + gaps.Russian };
}

// The builder is a temporary that lives until the plan is returned, so its references to the
// arguments do not outlast the call.
ReportPlan BuildReportPlan(const Session& session, const ReportInputs& inputs)
{
    return Builder(session, inputs).Build();
}

} // namespace quelmora::report
