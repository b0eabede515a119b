/*
 * Builds a calculator window whose results follow the argument boxes as they change. The
 * constructor lays out the pages and ties each argument box to one member function, which reads
 * its arguments by object name, has a text routine compute them and writes the answer into boxes
 * found by name again. Object names are thus the link between the layout tables, the captions and
 * the calculations, and a rename has to be made in all of them. Load needs the widgets the
 * constructor made; Activate then sets the texts for the session's language. The angle unit is
 * kept in the session, so it must be set before the trigonometric tab is computed.
 */
#include "f_func.h"

#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/platform/appstate.h"
#include "app/tools/funccalc.h"
#include "core/text/numbertext.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <utility>

namespace quelmora::tools {

namespace {

// The object names in the tables are plain ASCII, which Latin-1 decodes exactly; the Russian
// captions need fromUtf8 instead.
QString Name(const char* name) { return QString::fromLatin1(name); }

// One help topic for each tab, in tab order, so a tab moved in TabCaptions has to be moved here
// too.
constexpr int Topics[] = { 1110, 1120, 1130, 1140, 1150, 1160 };

// The position is the number of the RT_f1 box that shows the document: 0 to 5 belong to the frames
// of the first two tabs, 6 and 7 to the error function tab.
constexpr const char* FormulaDocuments[]
    = { "w(u)", "w(u,b)", "m(u,b)", "fb(u,b)", "f(u,b)", "fs(u,b)", "erf", "ierf" };

// Value boxes of the single-argument tabs with their fixed labels.
struct Row
{
    // Object name of the label; when Text is empty, Captions needs an entry under this name or the
    // label stays blank.
    const char* Label;
    // Object name of the result box, by which ShowTexts reaches it.
    const char* Box;
    const char* Text; // fixed caption; empty when it follows the language
};

// The number in the brackets is not the order of the integral: the captions give n = -1 for (0), n
// = 0 for (1) and n = 1 for (2).
constexpr Row ErfRows[]
    = { { "L_erf", "T_erf", "" }, { "L_erfc", "T_erfc", "" }, { "L_ierfc(0)", "T_ierfc(0)", "" },
          { "L_ierfc(1)", "T_ierfc(1)", "" }, { "L_ierfc(2)", "T_ierfc(2)", "" } };
constexpr Row BesselRows[] = { { "L_bJ0", "T_bJ0", "" }, { "L_bJ1", "T_bJ1", "" },
    { "L_bY0", "T_bY0", "" }, { "L_bY1", "T_bY1", "" }, { "L_bI0", "T_bI0", "" },
    { "L_bI1", "T_bI1", "" }, { "L_bK0", "T_bK0", "" }, { "L_bK1", "T_bK1", "" } };
// The captions are formulas that read the same in both languages, so these labels have no entry in
// Captions and Activate leaves them alone.
constexpr Row LogRows[] = { { "Llog(0)", "T_ln", "ln(u)" }, { "Llog(1)", "T_lg", "lg(u)" },
    { "Llog(2)", "T_10", "10 ^ u" }, { "Llog(3)", "T_exp", "exp(u)" },
    { "Llog(4)", "T_inv", "1 / u" }, { "Llog(5)", "T_u2", "u ^ 2" }, { "Llog(6)", "T_u3", "u ^ 3" },
    { "Llog(7)", "T_sqr", "sqr(u)" }, { "Llog(8)", "T_10_", "10 ^ (-u)" },
    { "Llog(9)", "T_exp_", "exp(-u)" }, { "Llog(10)", "T_upi", "u * pi" },
    { "Llog(11)", "T_piu", "pi ^ u" } };
// The order matters for the layout: with three columns of eight, the first column takes the six
// direct functions and the first two inverse ones.
constexpr Row TrigRows[] = { { "Lt(0)", "T_sin", "sin(u)" }, { "Lt(1)", "T_cos", "cos(u)" },
    { "Lt(2)", "T_tan", "tan(u)" }, { "Lt(3)", "T_cotan", "cotan(u)" },
    { "Lt(4)", "T_sec", "sec(u)" }, { "Lt(5)", "T_cosec", "cosec(u)" },
    { "Lt(6)", "T_arcsin", "arcsin(u)" }, { "Lt(7)", "T_arccos", "arccos(u)" },
    { "Lt(8)", "T_arctan", "arctan(u)" }, { "Lt(9)", "T_arccotan", "arccotan(u)" },
    { "Lt(10)", "T_arcsec", "arcsec(u)" }, { "Lt(11)", "T_arccosec", "arccosec(u)" },
    { "Lt(12)", "T_sinh", "sinh(u)" }, { "Lt(13)", "T_cosh", "cosh(u)" },
    { "Lt(14)", "T_tanh", "tanh(u)" }, { "Lt(15)", "T_cotanh", "cotanh(u)" },
    { "Lt(16)", "T_sech", "sech(u)" }, { "Lt(17)", "T_cosech", "cosech(u)" },
    { "Lt(18)", "T_arcsinh", "arcsinh(u)" }, { "Lt(19)", "T_arccosh", "arccosh(u)" },
    { "Lt(20)", "T_arctanh", "arctanh(u)" }, { "Lt(21)", "T_arccotanh", "arccotanh(u)" },
    { "Lt(22)", "T_arcsech", "arcsech(u)" }, { "Lt(23)", "T_arccosech", "arccosech(u)" } };

// The key is the object name of a label, frame or option. The L_u and L_b names appear nowhere
// else in full, because ArgumentRow derives them from the T_ names of the boxes.
constexpr quick::CaptionText Captions[] = {
    { "Fr_Wu", "Well function W(u)", "Функция влияния скважины W(u)" },
    { "L_Wu", "Value of function -- W(u)", "Значение функции -- W(u)" },
    { "Fr_Wub", "Leaky aquifer function W(u, b)",
        "Функция влияния скважины с учетом перетекания W(u, b)" },
    { "L_Wub", "Value of function -- W(u, b)", "Значение функции -- W(u, b)" },
    { "Fr_Mub", "Function M(u, b)", "Функция M(u, b)" },
    { "L_Mub", "Value of function -- M(u, b)", "Значение функции -- M(u, b)" },
    { "Fr_Bltn", "Function of Boulton Fb(u, b)",
        "Функция Болтона для безнапорного потока Fb(u, b)" },
    { "L_Bltn", "Value of function -- Fb(u, b)", "Значение функции -- Fb(u, b)" },
    { "Fr_bigwell", "Well function for a well of finite diameter F(u, b)",
        "Функция для скважин большого диаметра F(u, b)" },
    { "L_bigwell", "Value of function -- F(u, b)", "Значение функции -- F(u, b)" },
    { "Fr_Cooper", "Function for slug tests Fs(u, b)",
        "Функция Купера для экспресс-опробований Fs(u, b)" },
    { "L_Cooper", "Value of function -- Fs(u, b)", "Значение функции -- Fs(u, b)" },
    { "L_erf", "Error function integral -- erf(u)", "Интеграл вероятностей -- erf(u)" },
    { "L_erfc", "Complementary error function integral -- erfc(u)",
        "Дополнительный интеграл вероятностей -- erfc(u)" },
    { "L_ierfc(0)", "Iterated integrals of the complementary error function  -- (n = -1)",
        "Кратный интеграл вероятностей -- (n = -1)" },
    { "L_ierfc(1)", "Iterated integrals of the complementary error function -- (n = 0)",
        "Кратный интеграл вероятностей -- (n = 0)" },
    { "L_ierfc(2)", "Iterated integrals of the complementary error function -- (n = 1)",
        "Кратный интеграл вероятностей -- (n = 1)" },
    { "L_bJ0", "Function of the first kind of the zero order -- J0(u)",
        "Функция первого рода нулевого порядка -- J0(u)" },
    { "L_bJ1", "Function of the first kind of the first order -- J1(u)",
        "Функция первого рода первого порядка -- J1(u)" },
    { "L_bY0", "Function of the second kind of the zero order -- Y0(u)",
        "Функция второго рода нулевого порядка -- Y0(u)" },
    { "L_bY1", "Function of the second kind of the first order -- Y1(u)",
        "Функция второго рода первого порядка -- Y1(u)" },
    { "L_bI0", "Modified function of the first kind of the zero order -- I0(u)",
        "Модифицированная функция первого рода нулевого порядка -- I0(u)" },
    { "L_bI1", "Modified function of the first kind of the first order -- I1(u)",
        "Модифицированная функция первого рода первого порядка -- I1(u)" },
    { "L_bK0", "Modified function of the second kind of the zero order -- K0(u)",
        "Модифицированная функция второго рода нулевого порядка -- K0(u)" },
    { "L_bK1", "Modified function of the second kind of the first order -- K1(u)",
        "Модифицированная функция второго рода первого порядка -- K1(u)" },
    { "Op_arg(0)", "Degree", "Градус" },
    { "L_grad", "Degree", "Градус" },
    { "Op_arg(1)", "Radian", "Радиан" },
    { "L_rad", "Radian", "Радиан" },
    { "L_uWu", "Argument of function -- u", "Аргумент функции -- u" },
    { "L_uWub", "Argument of function -- u", "Аргумент функции -- u" },
    { "L_uMub", "Argument of function -- u", "Аргумент функции -- u" },
    { "L_uBltn", "Argument of function -- u", "Аргумент функции -- u" },
    { "L_ubigwell", "Argument of function -- u", "Аргумент функции -- u" },
    { "L_uCooper", "Argument of function -- u", "Аргумент функции -- u" },
    { "L_uerf", "Argument of function -- u", "Аргумент функции -- u" },
    { "L_uBess", "Argument of function -- u", "Аргумент функции -- u" },
    { "L_uLog", "Argument of function -- u", "Аргумент функции -- u" },
    { "L_utrigon", "Argument of function -- u", "Аргумент функции -- u" },
    { "L_bWub", "Argument of function -- b", "Аргумент функции -- b" },
    { "L_bMub", "Argument of function -- b", "Аргумент функции -- b" },
    { "L_bBltn", "Argument of function -- b", "Аргумент функции -- b" },
    { "L_bbigwell", "Argument of function -- b", "Аргумент функции -- b" },
    { "L_bCooper", "Argument of function -- b", "Аргумент функции -- b" },
};

// Both languages of one tab caption, in UTF-8.
struct TabCaption
{
    const char* English;
    const char* Russian;
};
// The order is the tab order: the constructor makes one page per entry and later addresses the
// pages by these positions, and Activate reads the captions by tab index.
constexpr TabCaption TabCaptions[] = {
    { "Special functions - 1", "Специальные функции - 1" },
    { "Special functions - 2", "Специальные функции - 2" },
    { "Error function integral", "Интеграл вероятностей" },
    { "Bessel functions", "Функции Бесселя" },
    { "Log functions, power functions", "Функции log, степенные" },
    { "Trigonometric functions", "Тригонометрические функции" },
};

// A row of frames side by side: as wide as its frames where the window has the room, and
// scrolled across where the document area is narrower than they need (long Russian titles).
class FrameRow final : public QScrollArea
{
public:
    explicit FrameRow(QWidget* page)
        : QScrollArea(page)
    {
        // Without its own border the scroll area looks like a part of the page.
        setFrameShape(QFrame::NoFrame);
        // Lets the row grow with the area when there is room to spare; otherwise the frames would
        // keep their own size at the left.
        setWidgetResizable(true);
        // Height is never scrolled: minimumSizeHint asks for the full minimum height of the frames
        // instead.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("P_row"));
        m_layout = new QHBoxLayout(row);
        m_layout->setContentsMargins(0, 0, 0, 0);
        // The layout has to be in place before this call, as QScrollArea requires. The call also
        // makes the scroll area the owner of the row, which was created without a parent.
        setWidget(row);
    }

    // Frames are added here after construction; the layout belongs to the inner widget, not to the
    // caller.
    QHBoxLayout* Row() const { return m_layout; }

    // Asks for the full width of the frames, so that no scrolling is needed where the window can
    // grant it.
    QSize sizeHint() const override { return Held(widget()->sizeHint()); }
    QSize minimumSizeHint() const override
    {
        // The two directions differ on purpose: the width may shrink to the small minimum of a
        // plain scroll area, which is what makes the row scroll across, while the height stays at
        // what the frames need.
        return { QScrollArea::minimumSizeHint().width(),
            Held(widget()->minimumSizeHint()).height() };
    }

private:
    // The frames' size with the scroll bar below them, which may show.
    QSize Held(QSize frames) const
    {
        // Only the height grows. Frames of 900 by 300 with a bar 15 high give 900 by 315, so the
        // bar does not cover the bottom of the frames when it appears.
        return frames + QSize(0, horizontalScrollBar()->sizeHint().height());
    }

    QHBoxLayout* m_layout;
};

} // namespace

// Creates the widgets with the argument "1" in each argument box, but computes nothing: a box is
// connected only after its first text is in place, so the result boxes wait for Load.
F_func::F_func()
{
    setObjectName(QStringLiteral("F_func"));
    auto* layout = new QVBoxLayout(this);
    // An index outside 0 to 5, such as the -1 Qt uses for no current tab, falls back to the first
    // topic, 1110.
    m_tabs = NewTabs([](int tab) { return tab >= 0 && tab < 6 ? Topics[tab] : Topics[0]; });
    // Six long captions in one row: where the window is narrower than they need, the strip
    // scrolls and every caption stays whole.
    m_tabs->setUsesScrollButtons(true);
    // With eliding off a caption is never shortened to dots, which leaves scrolling as the only
    // way to fit the strip.
    m_tabs->setElideMode(Qt::ElideNone);
    layout->addWidget(m_tabs);
    std::vector<QWidget*> pages;
    for (const TabCaption& t : TabCaptions) {
        auto* page = new QWidget;
        m_tabs->addTab(page, QString::fromUtf8(t.Russian));
        pages.push_back(page);
    }

    // Activate finds the scroll areas by the name Sc_frames. The pair returned is the inner
    // widget, which must be the parent of the frames, and the layout they are added to.
    const auto frameRow = [](QWidget* page) {
        auto* frames = new FrameRow(page);
        frames->setObjectName(QStringLiteral("Sc_frames"));
        (new QHBoxLayout(page))->addWidget(frames);
        return std::pair(frames->widget(), frames->Row());
    };
    const auto [row0, tab0] = frameRow(pages[0]);
    // A null second argument name makes a frame with one argument, as W(u) has no b.
    tab0->addWidget(TwoArgumentFrame(row0, "Fr_Wu", "T_uWu", nullptr, "T_Wu", 0, &F_func::CalcWu));
    tab0->addWidget(
        TwoArgumentFrame(row0, "Fr_Wub", "T_uWub", "T_bWub", "T_Wub", 1, &F_func::CalcWub));
    tab0->addWidget(
        TwoArgumentFrame(row0, "Fr_Mub", "T_uMub", "T_bMub", "T_Mub", 2, &F_func::CalcMub));
    const auto [row1, tab1] = frameRow(pages[1]);
    tab1->addWidget(
        TwoArgumentFrame(row1, "Fr_Bltn", "T_uBltn", "T_bBltn", "T_Bltn", 3, &F_func::CalcBoulton));
    tab1->addWidget(TwoArgumentFrame(
        row1, "Fr_bigwell", "T_ubigwell", "T_bbigwell", "T_bigwell", 4, &F_func::CalcBigWell));
    tab1->addWidget(TwoArgumentFrame(
        row1, "Fr_Cooper", "T_uCooper", "T_bCooper", "T_Cooper", 5, &F_func::CalcCooper));

    // Fills the grid column by column, each column of the list taking two grid columns, one for
    // the labels and one for the boxes.
    auto rows = [this](QWidget* page, QGridLayout* grid, int firstRow, std::span<const Row> list,
                    int columns) {
        // Division rounded up, so that no row is left over: 24 rows in 3 columns give 26 / 3 = 8
        // per column, 12 rows in 2 columns give 13 / 2 = 6.
        const int perColumn = (static_cast<int>(list.size()) + columns - 1) / columns;
        for (size_t i = 0; i < list.size(); ++i) {
            const int r = static_cast<int>(i) % perColumn;
            // The integer division has to come before the doubling. For item 9 of the
            // trigonometric list, 9 / 8 * 2 = 2, so its label goes to grid column 2 and its box to
            // column 3, in row 9 % 8 = 1.
            const int c = static_cast<int>(i) / perColumn * 2;
            grid->addWidget(Label(page, Name(list[i].Label), Name(list[i].Text)), firstRow + r, c);
            grid->addWidget(ResultBox(page, Name(list[i].Box)), firstRow + r, c + 1);
        }
    };
    {
        auto* v = new QVBoxLayout(pages[2]);
        auto* grid = new QGridLayout;
        v->addWidget(ArgumentRow(pages[2], "T_uerf", false, &F_func::CalcErf));
        v->addLayout(grid);
        rows(pages[2], grid, 0, ErfRows, 1);
        auto* formulas = new QHBoxLayout;
        // The two formula numbers left over by the frames, which use 0 to 5.
        for (int i : { 6, 7 })
            formulas->addWidget(FormulaBox(pages[2], Indexed("RT_f1", i)));
        v->addLayout(formulas);
    }
    {
        auto* v = new QVBoxLayout(pages[3]);
        auto* grid = new QGridLayout;
        v->addWidget(ArgumentRow(pages[3], "T_uBess", false, &F_func::CalcBessel));
        v->addLayout(grid);
        rows(pages[3], grid, 0, BesselRows, 1);
        // Takes up the spare height below the grid, so the rows stay together at the top.
        v->addStretch();
    }
    {
        auto* v = new QVBoxLayout(pages[4]);
        auto* grid = new QGridLayout;
        // The logarithm and trigonometric tabs pass true and get the signed clamp; the other
        // argument boxes use the unsigned one.
        v->addWidget(ArgumentRow(pages[4], "T_uLog", true, &F_func::CalcLog));
        v->addLayout(grid);
        rows(pages[4], grid, 0, LogRows, 2);
        v->addStretch();
    }
    {
        auto* v = new QVBoxLayout(pages[5]);
        auto* top = new QHBoxLayout;
        top->addWidget(ArgumentRow(pages[5], "T_utrigon", true, &F_func::CalcTrig));
        // Both options have the page as parent, and Qt makes radio buttons with one parent
        // exclusive, so choosing one clears the other without further code.
        m_degree = new QRadioButton(pages[5]);
        m_degree->setObjectName(QStringLiteral("Op_arg(0)"));
        m_radian = new QRadioButton(pages[5]);
        m_radian->setObjectName(QStringLiteral("Op_arg(1)"));
        // Agrees with the false that Load puts into AngleInDegrees. Setting it here does not run
        // Op_arg_Click, since clicked is not emitted by setChecked.
        m_radian->setChecked(true);
        top->addWidget(m_degree);
        top->addWidget(m_radian);
        v->addLayout(top);
        auto* grid = new QGridLayout;
        v->addLayout(grid);
        rows(pages[5], grid, 0, TrigRows, 3);
        auto* units = new QHBoxLayout;
        units->addWidget(Label(pages[5], QStringLiteral("L_grad")));
        units->addWidget(ResultBox(pages[5], QStringLiteral("T_grad")));
        units->addWidget(Label(pages[5], QStringLiteral("L_rad")));
        units->addWidget(ResultBox(pages[5], QStringLiteral("T_rad")));
        v->addLayout(units);
        connect(m_degree, &QRadioButton::clicked, this, &F_func::Op_arg_Click);
        connect(m_radian, &QRadioButton::clicked, this, &F_func::Op_arg_Click);
    }
    SelectTextOnFocusAll(this);
}

// The session outlives the window, so a choice of Degree left in it would go on acting on whatever
// reads the angle unit afterwards.
F_func::~F_func()
{
    // A window opened anew starts in Radian; until then the core reads that.
    platform::AppSession().AngleInDegrees = false;
}

// Makes a label and an argument box and runs calc on each change of the text. The label's name is
// the box's name with the first letter replaced, T_uerf giving L_uerf, so box names have to start
// with T.
QWidget* F_func::ArgumentRow(
    QWidget* page, const char* name, bool signedArgument, void (F_func::*calc)())
{
    auto* row = new QWidget(page);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    QString label = Name(name);
    label.replace(0, 1, QStringLiteral("L"));
    h->addWidget(Label(row, label));
    QLineEdit* box = Box(row, Name(name), QStringLiteral("1"));
    h->addWidget(box);
    // The clamp comes first, so that calc reads the corrected text. If the clamp rewrites the box,
    // textChanged fires again inside this call and calc runs twice on the same final text, which
    // costs time but changes nothing.
    connect(box, &QLineEdit::textChanged, this, [this, box, signedArgument, calc] {
        if (signedArgument)
            ClampTextFunctionArgSigned(box);
        else
            ClampTextFunctionArg(box);
        (this->*calc)();
    });
    return row;
}

// Both argument rows run the same calc, which reads u and b anew each time, so it does not matter
// which one changed. The value's label name is derived as in ArgumentRow, T_Wub giving L_Wub.
QWidget* F_func::TwoArgumentFrame(QWidget* page, const char* frame, const char* u, const char* b,
    const char* value, int formula, void (F_func::*calc)())
{
    auto* box = new QGroupBox(page);
    box->setObjectName(Name(frame));
    auto* v = new QVBoxLayout(box);
    v->addWidget(ArgumentRow(box, u, false, calc));
    if (b)
        v->addWidget(ArgumentRow(box, b, false, calc));
    QString label = Name(value);
    label.replace(0, 1, QStringLiteral("L"));
    QLabel* valueLabel = Label(box, label);
    // Wrapping lets a long caption take more lines instead of widening the whole frame.
    valueLabel->setWordWrap(true);
    v->addWidget(valueLabel);
    v->addWidget(ResultBox(box, Name(value)));
    v->addWidget(FormulaBox(box, Indexed("RT_f1", formula)));
    return box;
}

// Radian is set first because CalcTrig works from the session's angle unit. The calculations are
// called directly, as the first texts of the boxes raised no change that could have started them.
void F_func::Load()
{
    platform::AppSession().AngleInDegrees = false;
    CalcWu();
    // The bound 8 has to match both FormulaDocuments and the RT_f1 boxes the constructor made.
    for (int i = 0; i < 8; ++i)
        ShowFormula(findChild<QTextBrowser*>(Indexed("RT_f1", i)), FormulaDocuments[i]);
    CalcWub();
    CalcMub();
    CalcBoulton();
    CalcBigWell();
    CalcCooper();
    CalcErf();
    CalcBessel();
    CalcLog();
    CalcTrig();
}

// Runs again on later activations as well, so it only sets texts and leaves the arguments and
// results as they are.
void F_func::Activate()
{
    const bool english = platform::AppSession().IsEnglish;
    // The frames of a row were held to the widths their last texts needed; texts of another
    // language may need less, and a row held wider than that would scroll across for nothing.
    // The window fits itself to the new texts once they are set, and holds the frames to those.
    if (m_fittedEnglish && *m_fittedEnglish != english)
        for (auto* row : findChildren<QScrollArea*>(QStringLiteral("Sc_frames")))
            for (auto* w : row->widget()->findChildren<QWidget*>())
                w->setMinimumWidth(0);
    // Stored after the comparison above. Before the first activation the value is empty, so
    // nothing is released then.
    m_fittedEnglish = english;
    setWindowTitle(QString::fromUtf8(english ? "Calculation of function" : "Расчет функций"));
    // The tab count equals the length of TabCaptions, since the constructor adds one tab per
    // entry.
    for (int i = 0; i < m_tabs->count(); ++i)
        m_tabs->setTabText(
            i, QString::fromUtf8(english ? TabCaptions[i].English : TabCaptions[i].Russian));
    quick::SetCaptions(this, Captions, english);
    ShowFormulasAgain();
}

// Rounds the typed value to single precision: 0.1 becomes about 0.1000000015. The well functions
// and their relatives take their arguments this way, while the erf, Bessel, logarithm and
// trigonometric tabs use the value from Value unrounded.
float F_func::Single(const char* box) const { return static_cast<float>(Value(Name(box))); }

// Each pair is the object name of a result box and its text, so one call can fill a whole tab in
// any order.
void F_func::ShowTexts(const std::vector<std::pair<std::string, std::string>>& texts)
{
    for (const auto& [name, text] : texts)
        SetText(QString::fromStdString(name), text);
}

// The six functions from here to CalcCooper follow one pattern: single-precision arguments and the
// session go to a text routine, and its answer goes to one box.
void F_func::CalcWu() { SetText("T_Wu", WuText(platform::AppSession(), Single("T_uWu"))); }
void F_func::CalcWub()
{
    SetText("T_Wub", WubText(platform::AppSession(), Single("T_uWub"), Single("T_bWub")));
}
void F_func::CalcMub()
{
    SetText("T_Mub", MubText(platform::AppSession(), Single("T_uMub"), Single("T_bMub")));
}
void F_func::CalcBoulton()
{
    SetText("T_Bltn", BoultonText(platform::AppSession(), Single("T_uBltn"), Single("T_bBltn")));
}
void F_func::CalcBigWell()
{
    SetText("T_bigwell",
        BigWellText(platform::AppSession(), Single("T_ubigwell"), Single("T_bbigwell")));
}
void F_func::CalcCooper()
{
    SetText(
        "T_Cooper", CooperText(platform::AppSession(), Single("T_uCooper"), Single("T_bCooper")));
}
void F_func::CalcErf() { ShowTexts(ErfTexts(Value("T_uerf"))); }
void F_func::CalcBessel() { ShowTexts(BesselTexts(Value("T_uBess"))); }
void F_func::CalcLog() { ShowTexts(LogTexts(Value("T_uLog"))); }
// Unlike the three tabs above, this one also needs the session, whose angle unit has to be current
// before the call.
void F_func::CalcTrig() { ShowTexts(TrigTexts(platform::AppSession(), Value("T_utrigon"))); }

// Serves both options; because they exclude each other, the state of the Degree button is enough.
// The argument is not converted: 30 stays 30 and is read as degrees or as radians.
void F_func::Op_arg_Click()
{
    platform::AppSession().AngleInDegrees = m_degree->isChecked();
    CalcTrig();
}

} // namespace quelmora::tools
