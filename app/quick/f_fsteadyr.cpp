/*
 * Builds a window with three tabs of river pumping calculations and moves numbers between its text
 * boxes and the calculation functions. Build creates the boxes and sets the member pointers that
 * the other methods read, so the constructor runs it before anything else. Compute serves one tab
 * at a time: it gathers that tab's inputs into a struct, calls the matching function and shows the
 * answer in the result boxes. StoredBoxes fixes the order of the saved inputs; Load reads by that
 * order and SettingsText writes by it, so a change to one must be carried into the other.
 */
#include "f_fsteadyr.h"

#include "app/dialogs/unitpopups.h"
#include "app/quick/quickformat.h"
#include "core/testdata/session.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>

namespace quelmora::quick {

namespace {

// Each row is tied to a widget by its object name, so a name here has to equal the one Build
// passes on. The endings _2 and _3 mark the second and third tab; the first tab's names have none.
constexpr CaptionText Captions[] = {
    { "C_close", "Close", "Закрыть" },
    { "C_help", "Help...", "Справка..." },
    { "L_cQ", "Q, m^3/day", "Q, м^3/сут" },
    { "L_cQ_2", "Q, m^3/day", "Q, м^3/сут" },
    { "L_cQ_3", "Q, m^3/day", "Q, м^3/сут" },
    { "L_dd", "sw, m", "sw, м" },
    { "L_dd_2", "sw, m", "sw, м" },
    { "L_dd1_3", "s1, m", "s1, м" },
    { "L_dd2_3", "s2, m", "s2, м" },
    { "L_dd3_3", "s3, m", "s3, м" },
    { "L_ck", "k, m/day", "k, м/сут" },
    { "L_ck_2", "k, m/day", "k, м/сут" },
    { "L_ck_3", "k, m/day", "k, м/сут" },
    { "L_cm", "m, m", "m, м" },
    { "L_cm_2", "m, m", "m, м" },
    { "L_cm_3", "m, m", "m, м" },
    { "L_crw", "rw, m", "rw, м" },
    { "L_crw_2", "rw, m", "rw, м" },
    { "L_cLfw", "lw, m", "lw, м" },
    { "L_cLTw", "Tw, m", "Tw, м" },
    { "L_ck_aqtrd_2", "k', m/day", "k', м/сут" },
    { "L_ck_aqtrd_3", "k', m/day", "k', м/сут" },
    { "L_cm_aqtrd_2", "m', m", "m', м" },
    { "L_cm_aqtrd_3", "m', m", "m', м" },
    { "L_cm3_3", "m3, m", "m3, м" },
    { "L_cb_3", "b, m", "b, м" },
    { "L_cLw_3", "Lw, m", "Lw, м" },
    { "L_cLp1_3", "Lp1, m", "Lp1, м" },
    { "L_cLp2_3", "Lp2, m", "Lp2, м" },
    { "L_cLp3_3", "Lp3, m", "Lp3, м" },
    { "Fr_dL", "dL, m", "dL, м" },
};

} // namespace

F_fsteadyR::F_fsteadyR(QWidget* parent)
    : SteadyForm("F_fsteadyR", "River (steady-state)",
        { "Pumping near river (steady-state)", "Откачка около реки (стационар)" }, HelpTopic,
        SettingsName, Captions, parent)
{
    Build();
}

void F_fsteadyR::Build()
{
    // Rates and the distance b take the NonNegative clamp, so zero is an accepted entry there; the
    // remaining inputs take Positive.
    constexpr auto NonNegative = Clamp::NonNegative;
    constexpr auto Positive = Clamp::Positive;
    QGridLayout* g = AddTab("Скважина под рекой", { "Well under river", "Скважина под рекой" },
        SketchScheme::RiverWell);
    m_cQ = Input(g, 0, 0, "L_cQ", "Q, м^3/сут", "T_cQ", "200", NonNegative);
    m_ck = Input(g, 1, 0, "L_ck", "k, м/сут", "T_ck", "1", Positive);
    m_cm = Input(g, 2, 0, "L_cm", "m, м", "T_cm", "20", Positive);
    m_crw = Input(g, 3, 0, "L_crw", "rw, м", "T_crw", "0.1", Positive);
    m_cLfw = Input(g, 4, 0, "L_cLfw", "lw, м", "T_cLfw", "1", Positive);
    m_cLTw = Input(g, 5, 0, "L_cLTw", "Tw, м", "T_cLTw", "7", Positive);
    m_dd = Result(g, 6, 0, "L_dd", "sw, м", "T_dd");

    g = AddTab("Скважина под руслом реки", { "Well under river bed", "Скважина под руслом реки" },
        SketchScheme::RiverBed);
    m_cQ2 = Input(g, 0, 0, "L_cQ_2", "Q, м^3/сут", "T_cQ_2", "500", NonNegative);
    m_ck2 = Input(g, 1, 0, "L_ck_2", "k, м/сут", "T_ck_2", "1", Positive);
    m_cm2 = Input(g, 2, 0, "L_cm_2", "m, м", "T_cm_2", "20", Positive);
    m_crw2 = Input(g, 3, 0, "L_crw_2", "rw, м", "T_crw_2", "0.1", Positive);
    m_ckBed2 = Input(g, 4, 0, "L_ck_aqtrd_2", "k', м/сут", "T_ck_aqtrd_2", "0.01", Positive);
    m_cmBed2 = Input(g, 5, 0, "L_cm_aqtrd_2", "m', м", "T_cm_aqtrd_2", "0.5", Positive);
    m_dd2 = Result(g, 6, 0, "L_dd_2", "sw, м", "T_dd_2");

    g = AddTab("Три зоны", { "Three zones", "Три зоны" }, SketchScheme::RiverZones);
    m_cQ3 = Input(g, 0, 0, "L_cQ_3", "Q, м^3/сут", "T_cQ_3", "500", NonNegative);
    m_ck3 = Input(g, 1, 0, "L_ck_3", "k, м/сут", "T_ck_3", "1", Positive);
    m_cm3 = Input(g, 2, 0, "L_cm_3", "m, м", "T_cm_3", "20", Positive);
    m_cm33 = Input(g, 3, 0, "L_cm3_3", "m3, м", "T_cm3_3", "15", Positive);
    m_cb3 = Input(g, 4, 0, "L_cb_3", "b, м", "T_cb_3", "20", NonNegative);
    m_ckBed3 = Input(g, 5, 0, "L_ck_aqtrd_3", "k', м/сут", "T_ck_aqtrd_3", "0.01", Positive);
    m_cmBed3 = Input(g, 6, 0, "L_cm_aqtrd_3", "m', м", "T_cm_aqtrd_3", "0.5", Positive);
    // The seven inputs above fill rows 0 to 6 of the left block, so the remaining inputs and the
    // results start again at row 0 from column 2.
    m_cLw3 = Input(g, 0, 2, "L_cLw_3", "Lw, м", "T_cLw_3", "40", Positive);
    m_cLp13 = Input(g, 1, 2, "L_cLp1_3", "Lp1, м", "T_cLp1_3", "30", Positive);
    m_cLp23 = Input(g, 2, 2, "L_cLp2_3", "Lp2, м", "T_cLp2_3", "50", Positive);
    m_cLp33 = Input(g, 3, 2, "L_cLp3_3", "Lp3, м", "T_cLp3_3", "15", Positive);
    m_dd13 = Result(g, 4, 2, "L_dd1_3", "s1, м", "T_dd1_3");
    m_dd23 = Result(g, 5, 2, "L_dd2_3", "s2, м", "T_dd2_3");
    m_dd33 = Result(g, 6, 2, "L_dd3_3", "s3, м", "T_dd3_3");
    // This result stands in a titled frame of its own, so it is assembled by hand instead of
    // through Result: read-only, marked as computed, and captioned through the frame's object
    // name.
    auto* frame = new QGroupBox(QStringLiteral("dL, м"), g->parentWidget());
    frame->setObjectName(QStringLiteral("Fr_dL"));
    auto* frameGrid = new QGridLayout(frame);
    m_dL = NewBox(frame, "T_dL", "", 0);
    m_dL->setReadOnly(true);
    MarkComputed(m_dL);
    frameGrid->addWidget(m_dL, 0, 0);
    g->addWidget(frame, 7, 2, 1, 2);

    for (QLineEdit* box : { m_cQ, m_cQ2, m_cQ3 })
        AttachUnitPopups(box, UnitKind::Rate, UnitPopupTrigger::ShiftCtrlEmptyToo);
    AddButtons();
}

// Lists the inputs only, tab by tab; result boxes are left out because they are recomputed after
// loading. The position in this list is the item number in the settings file, so inserting or
// moving a box shifts the meaning of the items after it in files already saved.
std::vector<QLineEdit*> F_fsteadyR::StoredBoxes() const
{
    return { m_cQ, m_ck, m_cm, m_crw, m_cLfw, m_cLTw, m_cQ2, m_ck2, m_cm2, m_crw2, m_ckBed2,
        m_cmBed2, m_cQ3, m_ck3, m_cm3, m_cm33, m_cb3, m_ckBed3, m_cmBed3, m_cLw3, m_cLp13, m_cLp23,
        m_cLp33 };
}

void F_fsteadyR::Load()
{
    const std::vector<QLineEdit*> boxes = StoredBoxes();
    const auto items = ReadItems(static_cast<int>(boxes.size()));
    for (size_t i = 0; i < boxes.size(); ++i)
        if (items[i])
            Put(boxes[i], *items[i]);
    // Compute fills only the tab it is given, so each tab is selected and recomputed in turn. Tab
    // 2 comes last because the last one selected is the one left open.
    for (int tab : { 1, 0, 2 }) {
        Tabs()->setCurrentIndex(tab);
        Recompute();
    }
}

// The values are matched to the struct by position, so their order has to follow the order in
// which RiverWellInputs takes them.
RiverWellInputs F_fsteadyR::WellInputs() const
{
    return { Value(m_cQ), Value(m_ck), Value(m_cm), Value(m_crw), Value(m_cLfw), Value(m_cLTw) };
}

RiverBedInputs F_fsteadyR::BedInputs() const
{
    return { Value(m_cQ2), Value(m_ck2), Value(m_cm2), Value(m_crw2), Value(m_ckBed2),
        Value(m_cmBed2) };
}

// Same order as the third tab's part of StoredBoxes, items 12 to 22. All eleven values are plain
// numbers, so a swapped pair would compile and give a wrong result silently.
RiverZonesInputs F_fsteadyR::ZonesInputs() const
{
    return { Value(m_cQ3), Value(m_ck3), Value(m_cm3), Value(m_cm33), Value(m_cb3), Value(m_ckBed3),
        Value(m_cmBed3), Value(m_cLw3), Value(m_cLp13), Value(m_cLp23), Value(m_cLp33) };
}

// Inputs are read from the boxes anew on each call, so nothing is cached between calls. A tab
// index outside 0 to 2 changes nothing.
void F_fsteadyR::Compute(int tab)
{
    switch (tab) {
    case 0:
        Show(m_dd, RiverWellDrawdown(WellInputs()));
        break;
    case 1:
        Show(m_dd2, RiverBedDrawdown(BedInputs()));
        break;
    case 2: {
        const RiverZonesResult r = RiverZones(ZonesInputs());
        // Without a valid result the three drawdowns are emptied, so that values belonging to
        // earlier inputs are not taken for current ones.
        if (r.Valid) {
            Show(m_dL, r.dL);
            Show(m_dd13, r.s1);
            Show(m_dd23, r.s2);
            Show(m_dd33, r.s3);
        } else {
            // The bed resistance keeps what it showed.
            for (QLineEdit* box : { m_dd13, m_dd23, m_dd33 })
                box->clear();
        }
        break;
    }
    default:
        break;
    }
}

std::string F_fsteadyR::SettingsText() const
{
    const std::vector<QLineEdit*> b = StoredBoxes();
    // Indexes follow StoredBoxes: 0 to 5 belong to the first tab, 6 to 11 to the second and 12 to
    // 22 to the third.
    const auto v = [&](size_t i) { return Value(b[i]); };
    // Each inner list becomes one line of the file, and a tab's rate stands alone on the first
    // line of its group. For example, v(6) is the second tab's rate and opens the fourth line.
    // Load counts items and not lines, so the sequence has to run from 0 to 22 without gaps.
    return SettingsFileText({ { v(0) }, { v(1), v(2), v(3) }, { v(4), v(5) }, { v(6) },
        { v(7), v(8), v(9) }, { v(10), v(11) }, { v(12) }, { v(13), v(14) }, { v(15), v(16) },
        { v(17), v(18) }, { v(19), v(20), v(21), v(22) } });
}

} // namespace quelmora::quick
