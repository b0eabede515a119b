/*
 * Lets the user correct the data of the current test in place. The constructor sets up a table of
 * rules, one per edit box, giving its tab, its check and the function that stores its number, and
 * lays out the boxes from it. Load fills the selectors and boxes from the session, and choosing a
 * well refills the boxes that depend on it. When a box loses the focus, LeaveBox checks its text
 * and writes the number into the session at once, so closing has nothing to undo; Unload stores
 * the last box and gives the other windows back.
 */
#include "f_corct.h"

#include "app/analysis/calcrules.h"
#include "app/dialogs/clamps.h"
#include "app/dialogs/defaultbuttons.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/unitpopups.h"
#include "app/platform/appstate.h"
#include "app/platform/services.h"
#include "core/testdata/checks.h"
#include "core/text/numbertext.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace quelmora {

namespace {

Session& S() { return platform::AppSession(); }

QString Shown(float v) { return QString::fromStdString(text::NumberText(v)); }

// Names the text check that LeaveBox applies before a value is stored. A new entry needs its own
// case in the switch there.
enum class Check { Positive, NonNegative, Signed, Reflection };

} // namespace

// Describes one edit box completely: adding an entry to the table is enough to get the box, its
// label, its check and its storing. Filling it with a value is separate work in Load or in a
// selector handler.
struct F_corct::BoxRule
{
    // Object name and the key LeaveBox matches. The label is named by replacing the first two
    // characters, so "T_thick" goes with "L_thick".
    const char* name;
    const char* label;
    const char* russian;
    // Page index from 0 to 5, used for the tab as well as for its grid and row counter.
    int tab;
    Check check;
    bool whenNotBlank; // a blank box leaves its variable unchanged
    // Receives the number after the check. It looks up the selected well when it is called, not
    // when the table is built.
    std::function<void(F_corct&, float)> write;
};

// BoxRule is a complete type only from this point on, and destroying the rules needs it complete,
// so the destructor is defined here.
F_corct::~F_corct() = default;

// Shows the dialog, then loads it, and finally records who opened it. The origin text decides in
// Unload which window is given back.
F_corct* F_corct::Open(const QString& origin, QWidget* podbor)
{
    // Opened from the matching dialog, which it disables while it is open: as a window of that
    // dialog it would be disabled too, so it belongs to the main window and is only kept above
    // the matching dialog.
    auto* dialog = new F_corct(podbor ? platform::MainWindow() : nullptr);
    if (podbor)
        SetWindowOwner(dialog, podbor);
    HoldMainWindow(dialog);
    CenterOnScreen(dialog);
    // A window manager reads the title as the window is mapped and may keep it.
    if (!S().IsEnglish)
        dialog->setWindowTitle(QStringLiteral("Корректировка данных"));
    dialog->show();
    dialog->Load();
    // The opener writes its origin after showing the dialog.
    dialog->m_buff->setText(origin);
    // The matching dialog is switched off only when it is both named as origin and passed in. The
    // pointer is kept so that Unload can switch on the same window.
    if (origin == QLatin1String("Podbor") && podbor) {
        dialog->m_podbor = podbor;
        podbor->setEnabled(false);
    }
    return dialog;
}

F_corct::F_corct(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("F_corct"));
    // The dialog frees itself when closed, so the pointer returned by Open must not be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Data correction"));
    // Makes a storing function for data kept in two arrays, one for pumping wells and one for
    // observation wells. The arrays are held by reference, so they must live as long as the
    // dialog.
    auto pumpBound = [](Array1D<float>& pump, Array1D<float>& obs) {
        return [&pump, &obs](F_corct& f, float v) {
            // The well list has the pumping wells first and counts from 0, while the arrays count
            // from 1. With two pumping wells, index 1 stores in pump(2) and index 3 in obs(3 - 2 +
            // 1) = obs(2). An empty list gives -1 and nothing is stored.
            const int k = f.m_well->currentIndex();
            const int P = S().Test.PumpCount;
            if (k < 0)
                return;
            if (k < P)
                pump(k + 1) = v;
            else
                obs(k - P + 1) = v;
        };
    };
    TestData& d = S().Test;
    // The order matters: boxes are created in it, which sets their rows within a tab and the way
    // the Tab key goes through them.
    m_rules = {
        { "T_thick", "Thickness of aquifer, m", "Мощность водоносного пласта, м", 0,
            Check::Positive, false, [](F_corct&, float v) { S().Test.Thickness = v; } },
        { "T_tmax", "Pumping time, day", "Время откачки, сут", 0, Check::NonNegative, true,
            [](F_corct&, float v) {
                // The pumping time is also the end of the first rate step, so it is copied there
                // for the pumping wells. The bounds are tested because the step array may be
                // smaller than the number of wells.
                TestData& t = S().Test;
                t.PumpDuration = v;
                for (int i = 1; i <= t.PumpCount; ++i)
                    if (t.RateStepEnds.Upper1() >= i && t.RateStepEnds.Upper2() >= 1)
                        t.RateStepEnds(i, 1) = v;
            } },
        { "T_head", "Initial head, m", "Начальный напор, м", 0, Check::Signed, true,
            [](F_corct&, float v) { S().Test.InitialHead = v; } },
        { "T_thick_aquitard", "Thickness of aquitard, m", "Мощность разделяющего слоя, м", 0,
            Check::Positive, true, [](F_corct&, float v) { S().Test.AquitardThickness = v; } },
        { "T_thick2", "Thickness of aquifer #2, m", "Мощность водоносного пласта №2, м", 0,
            Check::Positive, true, [](F_corct&, float v) { S().Test.Thickness2 = v; } },
        { "T_thick_aquitard2", "Thickness of aquitard #2, m", "Мощность разделяющего слоя №2, м", 0,
            Check::Positive, true, [](F_corct&, float v) { S().Test.Aquitard2Thickness = v; } },
        { "T_width", "Width of aquifer, m", "Ширина пласта, м", 0, Check::Positive, true,
            [](F_corct&, float v) { S().Test.StripWidth = v; } },
        { "T_rate", "Rate, m3/day", "Расход, м3/сут", 1, Check::Signed, false,
            [](F_corct& f, float v) {
                // The rate is kept twice when rate steps exist. Both places are written, since
                // Cmb_pumpwell_Click shows the step's rate in preference to the plain one.
                TestData& t = S().Test;
                const int p = f.Pump();
                if (p < 1)
                    return;
                t.Rates(p) = v;
                if (t.RateStepRates.Upper1() >= p && t.RateStepRates.Upper2() >= 1)
                    t.RateStepRates(p, 1) = v;
            } },
        { "T_Sconst", "Drawdown, m", "Понижение, м", 1, Check::Signed, false,
            [](F_corct& f, float v) {
                // Pump() is 0 when no pumping well is selected, which is below the first valid
                // index.
                if (f.Pump() >= 1)
                    S().Test.ConstHeadDrawdowns(f.Pump()) = v;
            } },
        { "T_dist", "Distance, m", "Расстояние, м", 2, Check::Positive, false,
            [](F_corct& f, float v) {
                // Distances belong to a pair of wells, so a selection is needed in both lists; the
                // screen level below follows the same rule.
                if (f.Pump() >= 1 && f.Obs() >= 1)
                    S().Test.Distances(f.Pump(), f.Obs()) = v;
            } },
        { "T_sdvig", "Screen level, m", "Уровень фильтра, м", 3, Check::NonNegative, false,
            [](F_corct& f, float v) {
                if (f.Pump() >= 1 && f.Obs() >= 1)
                    S().Test.VerticalOffsets(f.Pump(), f.Obs()) = v;
            } },
        { "T_bound", "Boundary, m", "Граница, м", 4, Check::NonNegative, false,
            pumpBound(d.PumpBoundDist, d.ObsBoundDist) },
        { "T_top", "Top / Bottom, m", "Кровля / подошва, м", 4, Check::NonNegative, false,
            pumpBound(d.PumpScreenDepth, d.ObsScreenDepth) },
        { "T_bound2", "Boundary 2, m", "Граница 2, м", 4, Check::NonNegative, false,
            pumpBound(d.PumpBoundDist2, d.ObsBoundDist2) },
        { "T_screen", "Screen, m", "Фильтр, м", 4, Check::Positive, false,
            pumpBound(d.PumpScreenLength, d.ObsScreenLength) },
        { "T_radius", "Radius, m", "Радиус, м", 4, Check::Positive, false,
            [](F_corct& f, float v) {
                // Radii of both kinds of wells share one array in the order of the well list, so
                // no split is needed: with two pumping wells, index 3 is radius 4, that of the
                // second observation well. The upper bound is tested since the array may be
                // shorter than the list.
                const int k = f.m_well->currentIndex();
                if (k >= 0 && k + 1 <= S().Test.WellRadii.Upper())
                    S().Test.WellRadii(k + 1) = v;
            } },
        { "T_notr", "Number of reflection", "Число отражений", 4, Check::Reflection, false,
            [](F_corct&, float v) { S().Test.ReflectionCount = static_cast<int16_t>(v); } },
        { "T_smax", "Drawdown (max), m", "Понижение (макс.), м", 5, Check::Positive, false,
            [](F_corct& f, float v) {
                if (f.Obs() >= 1)
                    S().Test.EndDrawdowns(f.Obs()) = v;
            } },
    };

    auto* layout = new QVBoxLayout(this);
    auto* selectors = new QGridLayout;
    m_pumpLabel = new QLabel(QStringLiteral("Pumping well"), this);
    m_pumpLabel->setObjectName(QStringLiteral("LT_pumpwell"));
    m_pumpwell = new QComboBox(this);
    m_pumpwell->setObjectName(QStringLiteral("Cmb_pumpwell"));
    m_obsLabel = new QLabel(QStringLiteral("Observation well"), this);
    m_obsLabel->setObjectName(QStringLiteral("LT_obswell"));
    m_obswell = new QComboBox(this);
    m_obswell->setObjectName(QStringLiteral("Cmb_obswell"));
    selectors->addWidget(m_pumpLabel, 0, 0);
    selectors->addWidget(m_pumpwell, 0, 1);
    selectors->addWidget(m_obsLabel, 1, 0);
    selectors->addWidget(m_obswell, 1, 1);
    // Each tab shows only the selectors it uses, but their room stays: the tab strip below them
    // must not move under the pointer of a user clicking from tab to tab.
    for (QWidget* w : { static_cast<QWidget*>(m_pumpLabel), static_cast<QWidget*>(m_pumpwell),
             static_cast<QWidget*>(m_obsLabel), static_cast<QWidget*>(m_obswell) }) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    layout->addLayout(selectors);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab"));
    // The position in this list is the tab number used by the rules, by Load for enabling tabs and
    // by SSTab_Click for the selectors. SetRussianCaptions repeats the same order.
    const char* tabs[]
        = { "Test", "Constant rate", "Distance", "Screen level", "Well data", "Last drawdown" };
    std::vector<QGridLayout*> grids;
    for (const char* caption : tabs) {
        auto* page = new QWidget(m_tabs);
        grids.push_back(new QGridLayout(page));
        m_tabs->addTab(page, QString::fromLatin1(caption));
    }
    m_well = new QComboBox(m_tabs->widget(4));
    m_well->setObjectName(QStringLiteral("Cmb_well"));
    auto* wellLabel = new QLabel(QStringLiteral("Well"), m_tabs->widget(4));
    wellLabel->setObjectName(QStringLiteral("LT_well"));
    grids[4]->addWidget(wellLabel, 0, 0);
    grids[4]->addWidget(m_well, 0, 1);
    m_angle = new QComboBox(m_tabs->widget(0));
    m_angle->setObjectName(QStringLiteral("Cmb_nAngle"));
    // The first item, a single space, stands for no angle. The others are plain numbers because
    // Cmb_nAngle_Click converts the item's text.
    for (const char* a :
        { " ", "1", "2", "3", "4", "5", "6", "9", "10", "15", "20", "30", "45", "60", "90" })
        m_angle->addItem(QString::fromLatin1(a));
    // Next free row of each tab. The well data tab starts at 1, its row 0 being taken by the well
    // selector.
    std::vector<int> rows(6, 0);
    rows[4] = 1;
    for (const BoxRule& rule : m_rules) {
        QWidget* page = m_tabs->widget(rule.tab);
        auto* label = new QLabel(QString::fromUtf8(rule.label), page);
        label->setObjectName(QStringLiteral("L_") + QString::fromLatin1(rule.name + 2));
        auto* box = new QLineEdit(page);
        box->setObjectName(QString::fromLatin1(rule.name));
        // The filter sees the box losing the focus, which is the moment LeaveBox stores it.
        box->installEventFilter(this);
        int& r = rows[static_cast<size_t>(rule.tab)];
        grids[static_cast<size_t>(rule.tab)]->addWidget(label, r, 0);
        grids[static_cast<size_t>(rule.tab)]->addWidget(box, r, 1);
        ++r;
        // Puts the angle list in the middle of the first tab. The six boxes before it fill rows 0
        // to 5, the angle gets row 6 and the width of the aquifer follows in row 7.
        if (std::string(rule.name) == "T_thick_aquitard2") {
            auto* angleLabel = new QLabel(QStringLiteral("Angle, degree"), page);
            angleLabel->setObjectName(QStringLiteral("L_nAngle"));
            grids[0]->addWidget(angleLabel, r, 0);
            grids[0]->addWidget(m_angle, r, 1);
            ++r;
        }
    }
    // The angle list stands below the thicknesses and is reached after them: the dialog opens in
    // the aquifer's thickness, its first box.
    QWidget::setTabOrder(Box("T_thick_aquitard2"), m_angle);
    layout->addWidget(m_tabs);
    // Never shown; it just carries the opener's name. Open replaces the starting text, and Unload
    // compares it with "Podbor".
    m_buff = new QLabel(QStringLiteral("Menu"), this);
    m_buff->setObjectName(QStringLiteral("L_buff"));
    m_buff->setVisible(false);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("C_OK"));
    SetDefaultButtons(this, ok, nullptr);
    auto* help = new QPushButton(QStringLiteral("Help..."), this);
    help->setObjectName(QStringLiteral("C_help"));
    // Keeps Enter from opening the help while this button has the focus.
    help->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(help);
    layout->addLayout(buttons);

    SelectTextOnFocusAll(this);
    AttachUnitPopups(Box("T_rate"), UnitKind::Rate);
    AttachUnitPopups(Box("T_tmax"), UnitKind::Time);
    // QComboBox emits activated when the user picks an item, even the same one again, and not when
    // code sets the index. Load therefore calls the handlers itself.
    connect(m_pumpwell, &QComboBox::activated, this, &F_corct::Cmb_pumpwell_Click);
    connect(m_obswell, &QComboBox::activated, this, &F_corct::Cmb_obswell_Click);
    connect(m_well, &QComboBox::activated, this, &F_corct::Cmb_well_Click);
    connect(m_angle, &QComboBox::activated, this, &F_corct::Cmb_nAngle_Click);
    connect(m_tabs, &QTabWidget::currentChanged, this, &F_corct::SSTab_Click);
    connect(ok, &QPushButton::clicked, this, &F_corct::C_OK_Click);
    connect(help, &QPushButton::clicked, this, &F_corct::C_help_Click);
}

QLineEdit* F_corct::Box(const char* name) const
{
    return findChild<QLineEdit*>(QString::fromLatin1(name));
}

// Number of the selected well counted from 1, as the data arrays are. An empty list has index -1
// and gives 0, which the callers test for.
int F_corct::Pump() const { return m_pumpwell->currentIndex() + 1; }
int F_corct::Obs() const { return m_obswell->currentIndex() + 1; }

void F_corct::SetRussianCaptions()
{
    const char* tabs[] = { "Опыт", "Постоянный расход", "Расстояние", "Уровень фильтра",
        "Данные скважин", "Последнее понижение" };
    for (int i = 0; i < 6; ++i)
        m_tabs->setTabText(i, QString::fromUtf8(tabs[i]));
    // Finds the labels by the name the constructor gave them and takes the texts from the same
    // table, so a new rule needs no extra line here.
    for (const BoxRule& rule : m_rules)
        if (auto* l = findChild<QLabel*>(QStringLiteral("L_") + QString::fromLatin1(rule.name + 2)))
            l->setText(QString::fromUtf8(rule.russian));
    m_pumpLabel->setText(QStringLiteral("Опытная скважина"));
    m_obsLabel->setText(QStringLiteral("Наблюдательная скважина"));
    findChild<QLabel*>(QStringLiteral("LT_well"))->setText(QStringLiteral("Скважина"));
    findChild<QLabel*>(QStringLiteral("L_nAngle"))->setText(QStringLiteral("Угол, градус"));
    findChild<QPushButton*>(QStringLiteral("C_help"))->setText(QStringLiteral("Справка..."));
}

// Fills the dialog from the session. It adds to the well lists without clearing them, so it is
// meant to run once per dialog.
void F_corct::Load()
{
    if (!S().IsEnglish)
        SetRussianCaptions();
    const TestData& t = S().Test;
    Box("T_thick")->setText(Shown(t.Thickness));
    // Values for which zero means not given. Their boxes stay blank, and their rules have
    // whenNotBlank set, so passing through a blank one does not store a number.
    const std::pair<const char*, float> optional[]
        = { { "T_width", t.StripWidth }, { "T_head", t.InitialHead }, { "T_tmax", t.PumpDuration },
              { "T_thick_aquitard", t.AquitardThickness }, { "T_thick2", t.Thickness2 },
              { "T_thick_aquitard2", t.Aquitard2Thickness } };
    for (const auto& [name, value] : optional)
        Box(name)->setText(value != 0.0f ? Shown(value) : QString());
    // The angle is matched by its text, so 45 finds "45". An angle missing from the list, such as
    // 7, gives -1 and shows the blank item; the session keeps its value.
    const int angle = m_angle->findText(QString::number(static_cast<double>(t.WedgeAngle)));
    m_angle->setCurrentIndex(t.WedgeAngle != 0.0f && angle > 0 ? angle : 0);
    Box("T_notr")->setText(Shown(t.ReflectionCount));
    // Pumping wells go into the common list before the observation wells. The boundary, screen and
    // radius rules and Cmb_well_Click count on this order.
    for (int i = 1; i <= t.PumpCount; ++i) {
        m_pumpwell->addItem(QString::fromStdString(t.PumpNames(i)));
        m_well->addItem(QString::fromStdString(t.PumpNames(i)));
    }
    for (int o = 1; o <= t.ObsCount; ++o) {
        m_obswell->addItem(QString::fromStdString(t.ObsNames(o)));
        m_well->addItem(QString::fromStdString(t.ObsNames(o)));
    }
    // A test without pumping or without observation wells has nothing to correct on the tabs
    // whose selector would be empty.
    const bool pumps = t.PumpCount > 0, obs = t.ObsCount > 0;
    // Distance and screen level need a pair of wells, so those tabs require both kinds, while the
    // well data tab does with either.
    m_tabs->setTabEnabled(1, pumps);
    m_tabs->setTabEnabled(2, pumps && obs);
    m_tabs->setTabEnabled(3, pumps && obs);
    m_tabs->setTabEnabled(4, pumps || obs);
    m_tabs->setTabEnabled(5, obs);
    // Setting the index from code does not run the handler, hence the direct calls here and for
    // the other two lists.
    if (pumps) {
        m_pumpwell->setCurrentIndex(0);
        Cmb_pumpwell_Click();
    }
    if (obs) {
        m_obswell->setCurrentIndex(0);
        Cmb_obswell_Click();
    }
    if (pumps || obs) {
        m_well->setCurrentIndex(0);
        Cmb_well_Click();
    }
    m_tabs->setCurrentIndex(0);
    // Selecting a tab that is already current emits no signal, so the selectors are brought into
    // line by a direct call.
    SSTab_Click();
}

void F_corct::Cmb_pumpwell_Click()
{
    const TestData& t = S().Test;
    const int p = Pump();
    if (p < 1)
        return;
    // A pumping well with rate steps shows the rate of its first step, the value that the rate
    // rule writes back together with the plain rate.
    const bool steps = t.RateStepRates.Upper1() >= p && t.RateStepRates.Upper2() >= 1;
    Box("T_rate")->setText(Shown(steps ? t.RateStepRates(p, 1) : t.Rates(p)));
    Box("T_Sconst")->setText(Shown(t.ConstHeadDrawdowns(p)));
    // These two belong to the pair of wells. They are refilled here and in Cmb_obswell_Click, so a
    // change in either list brings up the right pair.
    if (Obs() >= 1) {
        Box("T_dist")->setText(Shown(t.Distances(p, Obs())));
        Box("T_sdvig")->setText(Shown(t.VerticalOffsets(p, Obs())));
    }
}

void F_corct::Cmb_obswell_Click()
{
    const TestData& t = S().Test;
    const int o = Obs();
    if (o < 1)
        return;
    if (Pump() >= 1) {
        Box("T_dist")->setText(Shown(t.Distances(Pump(), o)));
        Box("T_sdvig")->setText(Shown(t.VerticalOffsets(Pump(), o)));
    }
    // The last drawdown depends on the observation well alone and needs no pumping well.
    Box("T_smax")->setText(Shown(t.EndDrawdowns(o)));
}

void F_corct::Cmb_well_Click()
{
    const TestData& t = S().Test;
    const int k = m_well->currentIndex();
    if (k < 0)
        return;
    const int P = t.PumpCount;
    const bool pump = k < P;
    // Turns the position in the common list into an index counted from 1 within its own kind. With
    // two pumping wells, index 0 is pumping well 1 and index 2 is observation well 2 - 2 + 1 = 1.
    const int i = pump ? k + 1 : k - P + 1;
    Box("T_bound")->setText(Shown(pump ? t.PumpBoundDist(i) : t.ObsBoundDist(i)));
    Box("T_bound2")->setText(Shown(pump ? t.PumpBoundDist2(i) : t.ObsBoundDist2(i)));
    Box("T_top")->setText(Shown(pump ? t.PumpScreenDepth(i) : t.ObsScreenDepth(i)));
    Box("T_screen")->setText(Shown(pump ? t.PumpScreenLength(i) : t.ObsScreenLength(i)));
    // Radii are indexed by the position in the whole list and not by i, matching the radius rule.
    if (k + 1 <= t.WellRadii.Upper())
        Box("T_radius")->setText(Shown(t.WellRadii(k + 1)));
}

void F_corct::Cmb_nAngle_Click()
{
    // Stored on the choice, without passing through LeaveBox. Unload hands the session to
    // SnapWedgeAngle when the dialog closes.
    S().Test.WedgeAngle
        = static_cast<float>(text::TypedNumber(m_angle->currentText().toStdString()));
}

void F_corct::SSTab_Click()
{
    const int tab = m_tabs->currentIndex();
    // The rate tab uses the pumping well, the last drawdown tab the observation well, and distance
    // and screen level use both. The first tab needs neither, and the well data tab has a selector
    // of its own.
    const bool pump = tab == 1 || tab == 2 || tab == 3;
    const bool obs = tab == 2 || tab == 3 || tab == 5;
    SetVisibleAll(false, QList<QWidget*> { m_pumpLabel, m_pumpwell, m_obsLabel, m_obswell });
    SetVisibleAll(pump, QList<QWidget*> { m_pumpLabel, m_pumpwell });
    SetVisibleAll(obs, QList<QWidget*> { m_obsLabel, m_obswell });
}

// Checks and stores one box. The rule is found by the box's object name; a box without a rule is
// left as it is.
void F_corct::LeaveBox(QLineEdit* box)
{
    for (const BoxRule& rule : m_rules) {
        if (box->objectName() != QLatin1String(rule.name))
            continue;
        // Stops before the check, which could turn a blank text into a number, so the stored value
        // stays unchanged.
        if (rule.whenNotBlank && box->text().trimmed().isEmpty())
            return;
        std::string checked;
        switch (rule.check) {
        case Check::Positive:
            checked = ClampTextPositive(box->text().toStdString());
            break;
        case Check::NonNegative:
            checked = ClampTextNonNegative(box->text().toStdString());
            break;
        case Check::Signed:
            checked = ClampTextSigned(box->text().toStdString());
            break;
        case Check::Reflection:
            checked = calcrules::ReflectionText(box->text().toStdString());
            break;
        }
        // Shows the corrected text, so that the box and the stored number agree. An accepted text
        // is not written again.
        if (QString::fromStdString(checked) != box->text())
            box->setText(QString::fromStdString(checked));
        // The value goes to the wells selected at this moment. Code that changes a selection has
        // to let the edited box be stored first, or the number would reach another well.
        rule.write(*this, static_cast<float>(text::TypedNumber(checked)));
        return;
    }
}

// Focus is also lost when another window becomes active, so LeaveBox may run several times for one
// edit. The event is passed on, because the box still has to react to losing the focus.
bool F_corct::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut)
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            LeaveBox(box);
    return QDialog::eventFilter(watched, event);
}

// Runs once on closing. A box can still hold an unstored value here, since Enter or the window's
// close button need not take the focus away; the window test skips a focused box of another
// dialog.
void F_corct::Unload()
{
    // A close event may arrive again for the same dialog, and the other windows must not be given
    // back twice.
    if (m_unloading)
        return;
    m_unloading = true;
    // A value typed into the box that has the focus is written first: there is no Cancel.
    if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        if (box->window() == this)
            LeaveBox(box);
    platform::ServiceNotifier notifier;
    // Comes after the focused box has been stored, so it works on the final data.
    SnapWedgeAngle(S(), notifier);
    // Opened from the matching dialog, it hands control back to that dialog; otherwise it releases
    // the main window.
    if (m_buff->text() == QLatin1String("Podbor")) {
        if (m_podbor)
            m_podbor->setEnabled(true);
    } else {
        // Released before the test below, which asks whether the main window is enabled now. If
        // another dialog still holds it, it is not brought to the front.
        ReleaseMainWindow(this);
        // A window that still holds the main window stays above it.
        if (QWidget* main = platform::MainWindow(); main && MainWindowEnabled())
            platform::ActivateWindow(main);
    }
}

void F_corct::C_OK_Click() { close(); }

void F_corct::C_help_Click() { ShowHelpTopic(this, 2518); }

// Sends Escape through close() as well, so that closeEvent and with it Unload run on this way out
// too.
void F_corct::reject() { close(); }

void F_corct::closeEvent(QCloseEvent* event)
{
    // Done while the dialog and its boxes still exist, because accepting the event lets the dialog
    // be deleted.
    Unload();
    event->accept();
}

} // namespace quelmora
