/*
 * Computes steady flow to a well in a circular aquifer on five tabs, each with its own input
 * boxes, sketch and pair of results. The first three tabs share one layout and add a leakage check
 * box, a factor B and a choice of rim condition, held per tab in m_leaky; the last two have fixed
 * schemes. Compute takes a tab index, gathers that tab's boxes into an input struct and shows the
 * two results. LeakyClick and RimSelected keep the controls, the sketch and the numbers in step.
 * Load and SettingsText must agree on one order of 43 values.
 */
#include "f_fsteadyc.h"

#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/unitpopups.h"
#include "app/quick/quickformat.h"
#include "core/testdata/session.h"
#include "core/text/numbertext.h"
#include "core/text/roundedinteger.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTabWidget>

#include <cmath>

namespace quelmora::quick {

namespace {

// The first column holds object names, which Build and AddLeakyControls compose from a base and a
// tab suffix. A renamed or added box needs the same name here, or its label misses the change of
// language.
constexpr CaptionText Captions[] = {
    { "C_close", "Close", "Закрыть" },
    { "C_help", "Help...", "Справка..." },
    { "Ch_Leaky", "Leaky", "Перетекание" },
    { "Ch_Leaky_2", "Leaky", "Перетекание" },
    { "Ch_Leaky_3", "Leaky", "Перетекание" },
    { "Fr_bound", "Boundary conditions", "Граничные условия" },
    { "Fr_bound_2", "Boundary conditions", "Граничные условия" },
    { "Fr_bound_3", "Boundary conditions", "Граничные условия" },
    { "L_cQ", "Q, m^3/day", "Q, м^3/сут" },
    { "L_cQ_2", "Q, m^3/day", "Q, м^3/сут" },
    { "L_cQ_3", "Q, m^3/day", "Q, м^3/сут" },
    { "L_cQ_4", "Q, m^3/day", "Q, м^3/сут" },
    { "L_cQ_5", "Q, m^3/day", "Q, м^3/сут" },
    { "L_dd", "s, m", "s, м" },
    { "L_dd_2", "s, m", "s, м" },
    { "L_dd_3", "s, m", "s, м" },
    { "L_dd_4", "s, m", "s, м" },
    { "L_sw", "sw, m", "sw, м" },
    { "L_sw_2", "sw, m", "sw, м" },
    { "L_cS0_3", "sw, m", "sw, м" },
    { "L_sw_5", "sw, m", "sw, м" },
    { "L_ck", "k, m/day", "k, м/сут" },
    { "L_ck_2", "k, m/day", "k, м/сут" },
    { "L_ck_3", "k, m/day", "k, м/сут" },
    { "L_ck_4", "k, m/day", "k, м/сут" },
    { "L_cB", "B, m", "B, м" },
    { "L_cB_2", "B, m", "B, м" },
    { "L_cB_3", "B, m", "B, м" },
    { "L_cB_4", "B, m", "B, м" },
    { "L_cm", "m, m", "m, м" },
    { "L_cm_2", "m, m", "m, м" },
    { "L_cm_3", "m, m", "m, м" },
    { "L_cm_4", "m, m", "m, м" },
    { "L_cRad", "R, m", "R, м" },
    { "L_cRad_2", "R, m", "R, м" },
    { "L_cRad_3", "R, m", "R, м" },
    { "L_cRad_4", "R, m", "R, м" },
    { "L_cRad_5", "R, m", "R, м" },
    { "L_crw", "rw, m", "rw, м" },
    { "L_crw_2", "rw, m", "rw, м" },
    { "L_crw_3", "rw, m", "rw, м" },
    { "L_crw_5", "rw, m", "rw, м" },
    { "L_cr", "r, m", "r, м" },
    { "L_cr_2", "r, m", "r, м" },
    { "L_cr_3", "r, m", "r, м" },
    { "L_cr_4", "r, m", "r, м" },
    { "L_cLw_2", "Lw, m", "Lw, м" },
    { "L_cLp_2", "Lp, m", "Lp, м" },
    { "L_ckm2_4", "T2, m^2/day", "T2, м^2/сут" },
    { "L_B2_4", "B2, m", "B2, м" },
    { "L_dd2_4", "s2, m", "s2, м" },
    { "L_ck1_5", "k1, m/day", "k1, м/сут" },
    { "L_ck2_5", "k2, m/day", "k2, м/сут" },
    { "L_cm1_5", "m1, m", "m1, м" },
    { "L_cm2_5", "m2, m", "m2, м" },
    { "L_kav_5", "k(av), m/day", "k(av), м/сут" },
};

// The computed rate of the constant-head test shows itself in the eight rate units on a press
// with Ctrl held; it converts nothing, so Shift does nothing.
class RateDisplayFilter final : public QObject
{
public:
    using QObject::QObject;

protected:
    // Installed on a line edit only, which the cast below relies on.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!(mouse->modifiers() & Qt::ControlModifier))
            return false;
        RateUnitsPopup(BoxValue(static_cast<QLineEdit*>(watched)->text().toStdString()));
        // The press is consumed, so the box itself does not react to it; a press without Ctrl goes
        // on to the box as usual.
        return true;
    }
};

// A name with the tab's suffix: "T_cQ" + "_2".
std::string Named(const char* base, const char* suffix) { return std::string(base) + suffix; }

} // namespace

F_fsteadyC::F_fsteadyC(QWidget* parent)
    : SteadyForm("F_fsteadyC", "Круговой пласт", { "Circular aquifer", "Круговой пласт" },
        HelpTopic, SettingsName, Captions, parent)
{
    Build();
}

void F_fsteadyC::Build()
{
    // The pumping rate may be zero; the other inputs have to stay above zero.
    constexpr auto NonNegative = Clamp::NonNegative;
    constexpr auto Positive = Clamp::Positive;
    const struct
    {
        const char* Russian;
        Titles Title;
        SketchScheme Scheme;
    } tabs[] = {
        { "Скважина в центре", { "Well in center", "Скважина в центре" },
            SketchScheme::CircularCentre },
        { "Скважина смещена", { "Eccentric well", "Скважина смещена" },
            SketchScheme::CircularEccentric },
        { "Понижение", { "Constant-head test", "Понижение" }, SketchScheme::CircularConstantHead },
    };
    const char* suffixes[] = { "", "_2", "_3" };
    // The tabs differ in few places, marked by t: the second adds the distances Lw and Lp, and the
    // third exchanges the roles of rate and drawdown. The tables above have three entries, so
    // LeakyTabs may not exceed that.
    for (int t = 0; t < LeakyTabs; ++t) {
        const char* sfx = suffixes[t];
        QGridLayout* g = AddTab(tabs[t].Russian, tabs[t].Title, tabs[t].Scheme);
        const auto in = [&](int row, int column, const char* base, const char* label,
                            const char* design, Clamp clamp) {
            // For "cQ" on the second tab this gives the names "L_cQ_2" and "T_cQ_2". The temporary
            // strings live until Input has returned, so the pointers stay valid during the call.
            return Input(g, row, column, Named("L_", "").append(base).append(sfx).c_str(), label,
                Named("T_", "").append(base).append(sfx).c_str(), design, clamp);
        };
        // On the constant-head tab the drawdown in the well is given and the rate is the result.
        // Slot 2 of m_cQ therefore gets no input here and receives a result box further down.
        if (t == 2)
            m_cS03 = in(0, 0, "cS0", "sw, м", "1", Positive);
        else
            m_cQ[static_cast<size_t>(t)] = in(0, 0, "cQ", "Q, м^3/сут", "500", NonNegative);
        const auto i = static_cast<size_t>(t);
        m_ck[i] = in(1, 0, "ck", "k, м/сут", "1", Positive);
        m_cm[i] = in(2, 0, "cm", "m, м", "20", Positive);
        m_cRad[i] = in(3, 0, "cRad", "R, м", "120", Positive);
        m_crw[i] = in(4, 0, "crw", "rw, м", "0.1", Positive);
        m_cr[i] = in(5, 0, "cr", "r, м", "10", Positive);
        if (t == 1) {
            m_cLw2 = in(6, 0, "cLw", "Lw, м", "10", Positive);
            m_cLp2 = in(7, 0, "cLp", "Lp, м", "10", Positive);
        }
        // Takes rows 0 to 3 of the right-hand columns: the check box, B, and two rows for the rim
        // frame. The results therefore start at row 4.
        AddLeakyControls(g, t, 0, sfx);
        const auto result = [&](int row, const char* base, const char* label) {
            return Result(g, row, 2, Named("L_", "").append(base).append(sfx).c_str(), label,
                Named("T_", "").append(base).append(sfx).c_str());
        };
        m_dd[i] = result(4, "dd", "s, м");
        if (t == 2)
            m_cQ[2] = result(5, "cQ", "Q, м^3/сут");
        else if (t == 1)
            m_sw2 = result(5, "sw", "sw, м");
        else
            m_sw = result(5, "sw", "sw, м");
    }

    // The last two tabs have no leakage switch or rim choice, so they are built by hand and have
    // no entry in the loops over LeakyTabs. The fourth has no rw and the fifth no r, and their
    // input structs leave the same value out.
    QGridLayout* g
        = AddTab("Перетекание", { "Leaky aquifer", "Перетекание" }, SketchScheme::CircularTwoLeaky);
    m_cQ[3] = Input(g, 0, 0, "L_cQ_4", "Q, м^3/сут", "T_cQ_4", "500", NonNegative);
    m_ck[3] = Input(g, 1, 0, "L_ck_4", "k, м/сут", "T_ck_4", "1", Positive);
    m_cm[3] = Input(g, 2, 0, "L_cm_4", "m, м", "T_cm_4", "20", Positive);
    m_cB4 = Input(g, 3, 0, "L_cB_4", "B, м", "T_cB_4", "100", Positive);
    m_ckm24 = Input(g, 4, 0, "L_ckm2_4", "T2, м^2/сут", "T_ckm2_4", "50", Positive);
    m_cRad[3] = Input(g, 5, 0, "L_cRad_4", "R, м", "T_cRad_4", "120", Positive);
    m_cr[3] = Input(g, 6, 0, "L_cr_4", "r, м", "T_cr_4", "10", Positive);
    // B2 is a result here, while B of the main aquifer is typed.
    m_B24 = Result(g, 0, 2, "L_B2_4", "B2, м", "T_B2_4");
    m_dd[3] = Result(g, 1, 2, "L_dd_4", "s, м", "T_dd_4");
    m_dd24 = Result(g, 2, 2, "L_dd2_4", "s2, м", "T_dd2_4");

    g = AddTab("Два пласта", { "Two aquifer", "Два пласта" }, SketchScheme::CircularTwoLayer);
    m_cQ[4] = Input(g, 0, 0, "L_cQ_5", "Q, м^3/сут", "T_cQ_5", "500", NonNegative);
    m_ck15 = Input(g, 1, 0, "L_ck1_5", "k1, м/сут", "T_ck1_5", "1", Positive);
    m_cm15 = Input(g, 2, 0, "L_cm1_5", "m1, м", "T_cm1_5", "20", Positive);
    m_ck25 = Input(g, 3, 0, "L_ck2_5", "k2, м/сут", "T_ck2_5", "1", Positive);
    m_cm25 = Input(g, 4, 0, "L_cm2_5", "m2, м", "T_cm2_5", "20", Positive);
    m_cRad[4] = Input(g, 5, 0, "L_cRad_5", "R, м", "T_cRad_5", "120", Positive);
    m_crw[4] = Input(g, 6, 0, "L_crw_5", "rw, м", "T_crw_5", "0.1", Positive);
    m_sw5 = Result(g, 0, 2, "L_sw_5", "sw, м", "T_sw_5");
    m_kav5 = Result(g, 1, 2, "L_kav_5", "k(av), м/сут", "T_kav_5");

    for (size_t i : { 0u, 1u, 4u })
        AttachUnitPopups(m_cQ[i], UnitKind::Rate, UnitPopupTrigger::ShiftCtrlEmptyToo);
    // This rate is computed, so it gets the display-only filter instead of the converting popups.
    // The box is the filter's parent and deletes it.
    m_cQ[2]->installEventFilter(new RateDisplayFilter(m_cQ[2]));
    SelectTextOnFocus(m_cQ[2]);
    AddButtons();
}

// Fills the tab's entry in m_leaky, on which Choice, LeakyClick and the input structs depend. The
// suffix must be the one LeakyClick derives from the tab index, because the B label is found by
// its name.
void F_fsteadyC::AddLeakyControls(QGridLayout* grid, int tab, int row, const char* suffix)
{
    LeakyControls& c = m_leaky.at(static_cast<size_t>(tab));
    QWidget* page = grid->parentWidget();
    c.Leaky = CheckBox(Named("Ch_Leaky", suffix).c_str(), "Перетекание");
    grid->addWidget(c.Leaky, row, 2, 1, 2);
    c.B = Input(grid, row + 1, 2, Named("L_cB", suffix).c_str(), "B, м",
        Named("T_cB", suffix).c_str(), "100", Clamp::Positive);
    c.Frame = new QGroupBox(QStringLiteral("Граничные условия"), page);
    c.Frame->setObjectName(QString::fromStdString(Named("Fr_bound", suffix)));
    auto* options = new QHBoxLayout(c.Frame);
    const char* texts[] = { "I", "II" };
    for (size_t i = 0; i < c.Rim.size(); ++i) {
        c.Rim[i] = new QRadioButton(QString::fromLatin1(texts[i]), c.Frame);
        c.Rim[i]->setObjectName(
            QString::fromStdString(Named("Op_bound", suffix) + "(" + std::to_string(i) + ")"));
        options->addWidget(c.Rim[i]);
    }
    // The design state: no leakage, the rim at constant head.
    c.Rim[0]->setChecked(true);
    // Without leakage a no-flow rim cannot be chosen; LeakyClick opens it when the rules allow it.
    c.Rim[1]->setEnabled(false);
    c.B->setVisible(false);
    page->findChild<QLabel*>(QString::fromStdString(Named("L_cB", suffix)))->setVisible(false);
    // Uses toggled, so a choice made by code is drawn and computed as well. A change toggles both
    // options, and the test for "on" leaves one RimSelected per change. The connection is made
    // after the initial check, so nothing runs while the tab is half built.
    for (QRadioButton* option : c.Rim)
        connect(option, &QRadioButton::toggled, this, [this, tab](bool on) {
            if (on)
                RimSelected(tab);
        });
    grid->addWidget(c.Frame, row + 2, 2, 2, 2);
    // A click only: Load sets the check box by code and calls LeakyClick itself afterwards.
    connect(c.Leaky, &QCheckBox::clicked, this, [this, tab] { LeakyClick(tab); });
}

// Reports the controls as they stand. Right after the check box changes this may be a pair the
// rules forbid, which LeakyClick then corrects.
LeakyChoice F_fsteadyC::Choice(int tab) const
{
    const LeakyControls& c = m_leaky.at(static_cast<size_t>(tab));
    return { c.Leaky->isChecked(),
        c.Rim[1]->isChecked() ? RimKind::NoFlow : RimKind::ConstantHead };
}

void F_fsteadyC::LeakyClick(int tab)
{
    LeakyControls& c = m_leaky.at(static_cast<size_t>(tab));
    // The rules may change the rim that belongs to the new leakage state, so the corrected choice
    // and not the controls decides everything below.
    const LeakyChoice choice = ApplyLeakyRules(Choice(tab));
    if (choice.Rim == RimKind::ConstantHead && !c.Rim[0]->isChecked())
        c.Rim[0]->setChecked(true); // draws the rim and recomputes
    // Repeats the suffixes of Build: tab 0 has none, tab 1 has "_2", tab 2 has "_3".
    const std::string suffix = tab == 0 ? "" : "_" + std::to_string(tab + 1);
    QWidget* label = findChild<QLabel*>(QString::fromStdString("L_cB" + suffix));
    SetVisibleAll(LeakageFactorShown(choice), std::array<QWidget*, 2> { c.B, label });
    // The state is read, changed in one field and written back, so that the rim already drawn is
    // kept.
    SketchState state = Sketch(tab)->State();
    state.Leaky = choice.Leaky;
    Sketch(tab)->SetState(state);
    c.Rim[1]->setEnabled(NoFlowRimEnabled(choice));
    Recompute();
}

void F_fsteadyC::RimSelected(int tab)
{
    // Changes only the rim in the sketch's state; the leakage stays as LeakyClick set it.
    SketchState state = Sketch(tab)->State();
    state.Rim = Choice(tab).Rim;
    Sketch(tab)->SetState(state);
    Recompute();
}

void F_fsteadyC::Load()
{
    // Per line of the file: the boxes, and on lines 4, 9 and 13 a check box and an option.
    const auto items = ReadItems(43);
    // The order is that of the file and not of the screen: B comes between k and m, and T2 follows
    // m on the fourth tab. The boxes number 7 + 9 + 7 + 7 + 7 = 37, and three pairs of flags make
    // 43.
    const std::vector<std::vector<QLineEdit*>> groups = {
        { m_cQ[0], m_ck[0], m_leaky[0].B, m_cm[0], m_cRad[0], m_crw[0], m_cr[0] },
        { m_cQ[1], m_ck[1], m_leaky[1].B, m_cm[1], m_cRad[1], m_crw[1], m_cr[1], m_cLw2, m_cLp2 },
        { m_cS03, m_ck[2], m_leaky[2].B, m_cm[2], m_cRad[2], m_crw[2], m_cr[2] },
        { m_cQ[3], m_ck[3], m_cB4, m_cm[3], m_ckm24, m_cRad[3], m_cr[3] },
        { m_cQ[4], m_ck15, m_cm15, m_ck25, m_cm25, m_cRad[4], m_crw[4] },
    };
    size_t item = 0;
    bool readable = true;
    // The item index runs on through all groups. The first tab takes items 0 to 6 and flags 7 and
    // 8, the second 9 to 17 and flags 18 and 19, the third 20 to 26 and flags 27 and 28; the rest
    // starts at 29 and ends at 42.
    for (size_t group = 0; group < groups.size() && readable; ++group) {
        for (QLineEdit* box : groups[group]) {
            if (!items[item]) {
                // One unreadable value ends the whole reading: the boxes before it keep what was
                // read, and the later ones keep their initial texts. This differs from skipping
                // single items.
                readable = false;
                break;
            }
            Put(box, *items[item++]);
        }
        if (!readable || group >= static_cast<size_t>(LeakyTabs))
            continue;
        // A check box value or an option index other than 0 or 1 is unreadable: it and every
        // later item keep the design state.
        const auto flag = [&](size_t at) {
            // A missing item and a number without an integer result both become -1, which the
            // range test below refuses.
            return items[at] ? text::RoundedInteger<int>(*items[at]).value_or(-1) : -1;
        };
        // Both flags are examined before either is applied, so a bad option also leaves the check
        // box of its tab unchanged.
        const int checked = flag(item);
        const int option = flag(item + 1);
        if (checked < 0 || checked > 1 || option < 0 || option > 1) {
            readable = false;
            break;
        }
        LeakyControls& c = m_leaky[group];
        c.Leaky->setChecked(checked == 1);
        // Works on a disabled option too, so a saved rim II is taken here even though it is still
        // locked. The rules in LeakyClick decide later whether it may stay.
        c.Rim[static_cast<size_t>(option)]->setChecked(true);
        item += 2;
    }
    // Each tab is made current before its Recompute. The order runs downwards so that the first
    // tab is the one left open.
    for (int tab : { 4, 3, 2, 1, 0 }) {
        Tabs()->setCurrentIndex(tab);
        Recompute();
    }
    // Setting the check boxes by code raised no click, so the visibility of B, the sketches and
    // the lock on rim II are brought up to date here.
    for (int tab = 0; tab < LeakyTabs; ++tab)
        LeakyClick(tab);
}

// The values are passed by position, in the field order of the struct. Two exchanged boxes would
// still compile, so the order needs care here and in the functions below.
CircularCentreInputs F_fsteadyC::CentreInputs() const
{
    const LeakyChoice c = Choice(0);
    return { Value(m_cQ[0]), Value(m_ck[0]), Value(m_cm[0]), Value(m_leaky[0].B), Value(m_cRad[0]),
        Value(m_crw[0]), Value(m_cr[0]), c.Leaky, c.Rim };
}

CircularEccentricInputs F_fsteadyC::EccentricInputs() const
{
    const LeakyChoice c = Choice(1);
    return { Value(m_cQ[1]), Value(m_ck[1]), Value(m_cm[1]), Value(m_leaky[1].B), Value(m_cRad[1]),
        Value(m_crw[1]), Value(m_cr[1]), Value(m_cLw2), Value(m_cLp2), c.Leaky, c.Rim };
}

CircularConstantHeadInputs F_fsteadyC::ConstantHeadInputs() const
{
    // The first value is the drawdown in the well; the rate box of this tab is an output and must
    // not be read as an input.
    const LeakyChoice c = Choice(2);
    return { Value(m_cS03), Value(m_ck[2]), Value(m_cm[2]), Value(m_leaky[2].B), Value(m_cRad[2]),
        Value(m_crw[2]), Value(m_cr[2]), c.Leaky, c.Rim };
}

CircularTwoLeakyInputs F_fsteadyC::TwoLeakyInputs() const
{
    return { Value(m_cQ[3]), Value(m_ck[3]), Value(m_cm[3]), Value(m_cB4), Value(m_ckm24),
        Value(m_cRad[3]), Value(m_cr[3]) };
}

CircularTwoLayerInputs F_fsteadyC::TwoLayerInputs() const
{
    return { Value(m_cQ[4]), Value(m_ck15), Value(m_cm15), Value(m_ck25), Value(m_cm25),
        Value(m_cRad[4]), Value(m_crw[4]) };
}

void F_fsteadyC::Compute(int tab)
{
    // An invalid result puts the missing value into both boxes, so no number from earlier inputs
    // stays on show.
    const auto showPair = [](QLineEdit* first, QLineEdit* second, const CircularResult& r) {
        Show(first, r.Valid ? r.First : MissingValue);
        Show(second, r.Valid ? r.Second : MissingValue);
    };
    switch (tab) {
    case 0:
        showPair(m_dd[0], m_sw, CircularCentre(CentreInputs()));
        break;
    case 1:
        showPair(m_dd[1], m_sw2, CircularEccentric(EccentricInputs()));
        break;
    case 2:
        // The second result is the rate here, where the first two tabs show the drawdown in the
        // well.
        showPair(m_dd[2], m_cQ[2], CircularConstantHead(ConstantHeadInputs()));
        break;
    case 3: {
        const CircularTwoLeakyResult r = CircularTwoLeaky(TwoLeakyInputs());
        // B2 has its own flag, separate from the validity of the drawdowns, so it can be shown
        // while the pair is missing.
        if (r.HasB2)
            Show(m_B24, r.B2); // an invalid combination leaves B2 as it was
        showPair(m_dd[3], m_dd24, r.Drawdowns);
        break;
    }
    case 4:
        // The average conductivity comes first and the drawdown second, the reverse of the order
        // of the boxes on the tab.
        showPair(m_kav5, m_sw5, CircularTwoLayer(TwoLayerInputs()));
        break;
    default:
        break;
    }
}

// Writes the 43 values in the order in which Load consumes them. Results are not stored, and
// neither is the selected tab.
std::string F_fsteadyC::SettingsText() const
{
    const auto v = [](const QLineEdit* box) { return Value(box); };
    // A check box and an option: each a plain integer with one blank before and one after.
    const auto flags = [this](int tab) {
        const LeakyControls& c = m_leaky.at(static_cast<size_t>(tab));
        return " " + std::to_string(c.Leaky->isChecked() ? 1 : 0) + "  "
            + std::to_string(c.Rim[1]->isChecked() ? 1 : 0) + " \r\n";
    };
    const auto lines
        = [](const std::vector<std::vector<double>>& l) { return SettingsFileText(l); };
    return lines({ { v(m_cQ[0]) }, { v(m_ck[0]), v(m_leaky[0].B), v(m_cm[0]) },
               { v(m_cRad[0]), v(m_crw[0]), v(m_cr[0]) } })
        + flags(0)
        + lines({ { v(m_cQ[1]) }, { v(m_ck[1]), v(m_leaky[1].B), v(m_cm[1]) },
            { v(m_cRad[1]), v(m_crw[1]), v(m_cr[1]) }, { v(m_cLw2), v(m_cLp2) } })
        + flags(1)
        + lines({ { v(m_cS03) }, { v(m_ck[2]), v(m_leaky[2].B), v(m_cm[2]) },
            { v(m_cRad[2]), v(m_crw[2]), v(m_cr[2]) } })
        + flags(2)
        + lines({ { v(m_cQ[3]) }, { v(m_ck[3]), v(m_cB4), v(m_cm[3]), v(m_ckm24) },
            { v(m_cRad[3]), v(m_cr[3]) }, { v(m_cQ[4]) },
            { v(m_ck15), v(m_cm15), v(m_ck25), v(m_cm25) }, { v(m_cRad[4]), v(m_crw[4]) } });
}

} // namespace quelmora::quick
