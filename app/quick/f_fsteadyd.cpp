/*
 * Calculates the steady drawdowns of a dipole, a pair of wells or a pair of screens, on three
 * tabs, and keeps their inputs between openings. Build creates the controls and Load fills them
 * from the settings file. Recompute leads to Compute, which gathers a tab's boxes into an input
 * struct, hands it to the formula function and shows the result. On the first tab the path also
 * runs backwards, from a typed drawdown to the rate. Load and SettingsText both rely on the box
 * order of StoredBoxes, so reading and writing must change together.
 */
#include "f_fsteadyd.h"

#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/dialogs/unitpopups.h"
#include "app/quick/quickformat.h"
#include "core/testdata/session.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace quelmora::quick {

namespace {

// The first text is the object name of a control, followed by its English and Russian captions.
// The names have to match those given in Build. The three formula buttons have no row here and so
// read the same in both languages.
constexpr CaptionText Captions[] = {
    { "C_close", "Close", "Закрыть" },
    { "C_help", "Help...", "Справка..." },
    { "Ch_unconf", "Unconfined layer", "Безнапорный пласт" },
    { "Ch_Leaky", "Leaky", "Перетекание" },
    { "L_cQ", "Q, m^3/day", "Q, м^3/сут" },
    { "L_cQ_2", "Q, m^3/day", "Q, м^3/сут" },
    { "L_cQ_3", "Q, m^3/day", "Q, м^3/сут" },
    { "L_dd", "s, m", "s, м" },
    { "L_dd_3", "s, m", "s, м" },
    { "L_dd1_2", "s1, m", "s1, м" },
    { "L_dd2_2", "s2, m", "s2, м" },
    { "L_sw_3", "sw, m", "sw, м" },
    { "L_ck", "k, m/day", "k, м/сут" },
    { "L_ckx_2", "kr, m/day", "kr, м/сут" },
    { "L_ckx_3", "kr, m/day", "kr, м/сут" },
    { "L_ckz_2", "kz, m/day", "kz, м/сут" },
    { "L_ckz_3", "kz, m/day", "kz, м/сут" },
    { "L_cm", "m, m", "m, м" },
    { "L_cm_2", "m, m", "m, м" },
    { "L_cr1", "r1, m", "r1, м" },
    { "L_cr2", "r2, m", "r2, м" },
    { "L_cB_2", "B, m", "B, м" },
    { "L_cLTw1_2", "z1, m", "z1, м" },
    { "L_cz1_3", "z1, m", "z1, м" },
    { "L_cLTw2_2", "z2, m", "z2, м" },
    { "L_cz2_3", "z2, m", "z2, м" },
    { "L_cz_3", "z, m", "z, м" },
    { "L_cLfw_2", "lw, m", "lw, м" },
    { "L_cLfw_3", "lw, m", "lw, м" },
    { "L_crw_2", "rw, m", "rw, м" },
    { "L_crw_3", "rw, m", "rw, м" },
    { "L_cr_3", "r, m", "r, м" },
};

} // namespace

F_fsteadyD::F_fsteadyD(QWidget* parent)
    : SteadyForm("F_fsteadyD", "Дуплет", { "Dipole test", "Дуплет" }, HelpTopic, SettingsName,
        Captions, parent)
{
    Build();
}

// The control pointers have no initial values in the header, so they are set here before anything
// may read them. Ch_Leaky_Click, which recomputes, therefore comes last.
void F_fsteadyD::Build()
{
    constexpr auto NonNegative = Clamp::NonNegative;
    constexpr auto Positive = Clamp::Positive;
    QGridLayout* g
        = AddTab("Две скважины", { "Two wells", "Две скважины" }, SketchScheme::DipoleWells);
    m_cQ = Input(g, 0, 0, "L_cQ", "Q, м^3/сут", "T_cQ", "500", NonNegative);
    m_ck = Input(g, 1, 0, "L_ck", "k, м/сут", "T_ck", "1", Positive);
    m_cm = Input(g, 2, 0, "L_cm", "m, м", "T_cm", "20", Positive);
    m_cr1 = Input(g, 3, 0, "L_cr1", "r1, м", "T_cr1", "10", Positive);
    m_cr2 = Input(g, 4, 0, "L_cr2", "r2, м", "T_cr2", "30", Positive);
    m_unconf = CheckBox("Ch_unconf", "Безнапорный пласт");
    g->addWidget(m_unconf, 5, 0, 1, 2);
    // The drawdown box is computed, yet takes a typed drawdown for the rate.
    QLabel* ddLabel = NewLabel(g->parentWidget(), "L_dd", "s, м");
    m_dd = NewBox(g->parentWidget(), "T_dd", "", 15);
    MarkComputed(m_dd);
    SelectTextOnFocus(m_dd);
    g->addWidget(ddLabel, 6, 0);
    g->addWidget(m_dd, 6, 1);
    // Hidden box with two uses in T_dd_Change: it keeps the typed drawdown while the rate is
    // worked out, and text in it stops the handler from starting again.
    m_ddMemo = NewBox(g->parentWidget(), "T_ddMemo", "", 0);
    m_ddMemo->setVisible(false);
    // textChanged also fires when Compute writes the result here, so the handler itself has to
    // tell typing from computing.
    connect(m_dd, &QLineEdit::textChanged, this, &F_fsteadyD::T_dd_Change);
    // clicked follows the user's click but not setChecked, which is why Load calls the handler
    // itself.
    connect(m_unconf, &QCheckBox::clicked, this, &F_fsteadyD::Ch_unconf_Click);

    g = AddTab("Два фильтра", { "Two screens", "Два фильтра" }, SketchScheme::DipoleScreens);
    m_cQ2 = Input(g, 0, 0, "L_cQ_2", "Q, м^3/сут", "T_cQ_2", "500", NonNegative);
    m_ckx2 = Input(g, 1, 0, "L_ckx_2", "kr, м/сут", "T_ckx_2", "1", Positive);
    m_ckz2 = Input(g, 2, 0, "L_ckz_2", "kz, м/сут", "T_ckz_2", "1", Positive);
    m_cm2 = Input(g, 3, 0, "L_cm_2", "m, м", "T_cm_2", "20", Positive);
    m_crw2 = Input(g, 4, 0, "L_crw_2", "rw, м", "T_crw_2", "0.1", Positive);
    m_cz12 = Input(g, 0, 2, "L_cLTw1_2", "z1, м", "T_cLTw1_2", "3", Positive);
    m_cz22 = Input(g, 1, 2, "L_cLTw2_2", "z2, м", "T_cLTw2_2", "7", Positive);
    m_cLfw2 = Input(g, 2, 2, "L_cLfw_2", "lw, м", "T_cLfw_2", "1", Positive);
    m_cB2 = Input(g, 3, 2, "L_cB_2", "B, м", "T_cB_2", "100", Positive);
    m_leaky = CheckBox("Ch_Leaky", "Перетекание");
    g->addWidget(m_leaky, 5, 0, 1, 2);
    m_dd12 = Result(g, 6, 0, "L_dd1_2", "s1, м", "T_dd1_2");
    m_dd22 = Result(g, 6, 2, "L_dd2_2", "s2, м", "T_dd2_2");
    connect(m_leaky, &QCheckBox::clicked, this, &F_fsteadyD::Ch_Leaky_Click);

    g = AddTab("Неограниченный пласт", { "Infinite aquifer", "Неограниченный пласт" },
        SketchScheme::DipoleInfinite);
    m_cQ3 = Input(g, 0, 0, "L_cQ_3", "Q, м^3/сут", "T_cQ_3", "500", NonNegative);
    m_ckx3 = Input(g, 1, 0, "L_ckx_3", "kr, м/сут", "T_ckx_3", "1", Positive);
    m_ckz3 = Input(g, 2, 0, "L_ckz_3", "kz, м/сут", "T_ckz_3", "1", Positive);
    m_cr3 = Input(g, 3, 0, "L_cr_3", "r, м", "T_cr_3", "30", Positive);
    m_crw3 = Input(g, 4, 0, "L_crw_3", "rw, м", "T_crw_3", "0.1", Positive);
    m_cz13 = Input(g, 0, 2, "L_cz1_3", "z1, м", "T_cz1_3", "7", Positive);
    m_cz3 = Input(g, 1, 2, "L_cz_3", "z, м", "T_cz_3", "", Positive);
    m_cz23 = Result(g, 2, 2, "L_cz2_3", "z2, м", "T_cz2_3");
    // A start text; computing this tab replaces it with the z2 derived from z1 and z.
    m_cz23->setText(QStringLiteral("15"));
    m_cLfw3 = Input(g, 3, 2, "L_cLfw_3", "lw, м", "T_cLfw_3", "1", Positive);
    auto* options = new QVBoxLayout;
    // The position decides the formula: InfiniteInputs takes button 0 as ShortScreens, 1 as
    // ThinWell and 2 as ThinLongScreens. Reordering the texts alone would pair a condition with
    // the wrong formula.
    const char* texts[] = { "lw / z << 1", "rw / (z - lw) << 1", "and rw / lw << 1" };
    for (size_t i = 0; i < m_op3.size(); ++i) {
        m_op3[i] = new QRadioButton(QString::fromLatin1(texts[i]), g->parentWidget());
        m_op3[i]->setObjectName(QStringLiteral("Op_3(%1)").arg(i));
        options->addWidget(m_op3[i]);
        connect(m_op3[i], &QRadioButton::clicked, this, [this] { Recompute(); });
    }
    // Comes after the connections, yet starts no calculation, because setChecked emits no clicked
    // signal.
    m_op3[1]->setChecked(true);
    g->addLayout(options, 5, 0, 2, 2);
    m_dd3 = Result(g, 5, 2, "L_dd_3", "s, м", "T_dd_3");
    m_sw3 = Result(g, 6, 2, "L_sw_3", "sw, м", "T_sw_3");

    for (QLineEdit* box : { m_cQ, m_cQ2, m_cQ3 })
        AttachUnitPopups(box, UnitKind::Rate, UnitPopupTrigger::ShiftCtrlEmptyToo);
    AddButtons();
    // Hides B and its label at the start, as the check box is still clear.
    Ch_Leaky_Click();
}

// The 22 stored inputs in file order, without the check boxes and the computed boxes. Moving an
// entry would make existing settings files fill the wrong boxes.
std::vector<QLineEdit*> F_fsteadyD::StoredBoxes() const
{
    return { m_cQ, m_ck, m_cm, m_cr1, m_cr2, m_cQ2, m_ckx2, m_ckz2, m_cB2, m_cm2, m_cz12, m_cz22,
        m_cLfw2, m_crw2, m_cQ3, m_ckx3, m_ckz3, m_cz13, m_cz3, m_cLfw3, m_cr3, m_crw3 };
}

void F_fsteadyD::Load()
{
    const auto items = ReadItems(24);
    // The file's order: five boxes, Ch_unconf, nine boxes, Ch_Leaky, eight boxes.
    const std::vector<QLineEdit*> boxes = StoredBoxes();
    // Counts boxes apart from items, because the two check boxes take a place in the file but not
    // in the list: item 6 goes to box 5 (Q of the second tab) and item 16 to box 14 (Q of the
    // third).
    size_t box = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i == 5 || i == 15) {
            QCheckBox* check = i == 5 ? m_unconf : m_leaky;
            if (items[i]) {
                // A stored number counts as checked if it does not round to 0: 1 does, 0.4 does
                // not.
                const bool checked = std::nearbyint(*items[i]) != 0;
                if (i == 5 && checked && !m_unconf->isChecked()) {
                    m_unconf->setChecked(true);
                    Ch_unconf_Click();
                } else if (i == 15) {
                    check->setChecked(checked);
                }
            }
            // Runs even when item 15 has no value, so that the visibility of B agrees with the
            // check box.
            if (i == 15)
                Ch_Leaky_Click();
            continue;
        }
        if (items[i])
            Put(boxes[box], *items[i]);
        // Moves on for a missing item too; that box keeps its text and the later values still
        // reach their own boxes.
        ++box;
    }
    for (int tab : { 2, 1, 0 }) {
        Tabs()->setCurrentIndex(tab);
        Recompute();
    }
}

DipoleWellsInputs F_fsteadyD::WellsInputs() const
{
    return { Value(m_cQ), Value(m_ck), Value(m_cm), Value(m_cr1), Value(m_cr2),
        m_unconf->isChecked() };
}

// B is read even while its box is hidden; Leaky goes with it to say whether leakage is on. The
// lengths m, z1, z2 and lw are narrowed to float, while the other values are passed as read.
DipoleScreensInputs F_fsteadyD::ScreensInputs() const
{
    DipoleScreensInputs in;
    in.Q = Value(m_cQ2);
    in.kr = Value(m_ckx2);
    in.kz = Value(m_ckz2);
    in.B = Value(m_cB2);
    in.m = static_cast<float>(Value(m_cm2));
    in.z1 = static_cast<float>(Value(m_cz12));
    in.z2 = static_cast<float>(Value(m_cz22));
    in.lw = static_cast<float>(Value(m_cLfw2));
    in.rw = Value(m_crw2);
    in.Leaky = m_leaky->isChecked();
    return in;
}

DipoleInfiniteInputs F_fsteadyD::InfiniteInputs() const
{
    DipoleInfiniteInputs in;
    in.Q = Value(m_cQ3);
    in.kr = Value(m_ckx3);
    in.kz = Value(m_ckz3);
    in.z1 = static_cast<float>(Value(m_cz13));
    in.z = Value(m_cz3);
    in.lw = static_cast<float>(Value(m_cLfw3));
    in.r = Value(m_cr3);
    in.rw = Value(m_crw3);
    // Button 1 needs no test of its own: ThinWell is what remains when neither of the other two is
    // checked.
    in.Formula = m_op3[0]->isChecked() ? ScreenFormula::ShortScreens
        : m_op3[2]->isChecked()        ? ScreenFormula::ThinLongScreens
                                       : ScreenFormula::ThinWell;
    return in;
}

void F_fsteadyD::Compute(int tab)
{
    switch (tab) {
    case 0:
        Show(m_dd, DipoleWellsDrawdown(WellsInputs()));
        break;
    case 1: {
        const DipoleScreensResult r = DipoleScreens(ScreensInputs());
        Show(m_dd12, r.s1);
        // Without s1 the second drawdown is reported as missing too, whatever r.s2 holds.
        Show(m_dd22, r.s1 == MissingValue ? MissingValue : r.s2);
        break;
    }
    case 2: {
        const DipoleInfiniteInputs in = InfiniteInputs();
        // z2 goes through its box as text and is read back from there, so the formula works with
        // the figure the user sees.
        m_cz23->setText(QString::fromStdString(DipoleZ2Text(in.z1, in.z)));
        TextCommaToDot(m_cz23);
        const auto z2 = static_cast<float>(Value(m_cz23));
        const DipoleInfiniteResult r = DipoleInfinite(in, z2);
        Show(m_dd3, r.s);
        Show(m_sw3, r.s == MissingValue ? MissingValue : r.sw);
        break;
    }
    default:
        break;
    }
}

// Finds the rate for a typed drawdown by computing the drawdown at a trial rate of 100 and
// scaling. If 100 gives 0.5 m and 2 m was typed, the rate is 100 * 2 / 0.5 = 400.
void F_fsteadyD::T_dd_Change()
{
    // Results written while another control is active are turned away, and so are the writes of
    // the steps below while the memo holds the typed text.
    if (!IsActiveControl(m_dd) || !m_ddMemo->text().isEmpty())
        return;
    const QString before = m_dd->text();
    ClampTextNonNegative(m_dd);
    if (m_dd->text() != before)
        return; // the clamped text's own change runs the inverse
    m_ddMemo->setText(m_dd->text());
    m_cQ->setText(QStringLiteral("100"));
    Recompute();
    const double atHundred = Value(m_dd);
    // A zero drawdown at the trial rate offers nothing to scale by and would mean dividing by
    // zero, so the rate is left blank.
    if (atHundred == 0) {
        m_cQ->clear();
    } else {
        // A linear scaling, also for a water table where s is not proportional to Q.
        const double rate = 100 * Value(m_ddMemo) / atHundred;
        m_cQ->setText(QString::fromStdString(ResultText(static_cast<float>(rate))));
        // The trial run has overwritten the typed text, so it is put back, with the cursor at its
        // end so that typing can go on.
        m_dd->setText(m_ddMemo->text());
        m_dd->setCursorPosition(static_cast<int>(m_dd->text().size()));
    }
    // Has to stay last: once the memo is empty, the next change of the box counts as typed again.
    m_ddMemo->clear();
}

// Changes one flag of the existing sketch state and puts it back, so that the rest of the state is
// kept.
void F_fsteadyD::Ch_unconf_Click()
{
    SketchState state = Sketch(0)->State();
    state.Unconfined = m_unconf->isChecked();
    Sketch(0)->SetState(state);
    Recompute();
}

void F_fsteadyD::Ch_Leaky_Click()
{
    const bool leaky = m_leaky->isChecked();
    // The label of B has no member of its own and is found by the object name given in Build.
    QWidget* label = findChild<QLabel*>(QStringLiteral("L_cB_2"));
    SetVisibleAll(leaky, std::array<QWidget*, 2> { m_cB2, label });
    SketchState state = Sketch(1)->State();
    state.Leaky = leaky;
    Sketch(1)->SetState(state);
    Recompute();
}

// The flags split the numbers into three groups: lines of 1, 2 and 2, then Ch_unconf, lines of 1,
// 4 and 4, then Ch_Leaky, lines of 1, 2, 3 and 2. That makes 22 numbers and 2 flags on 12 lines,
// with the flags as items 5 and 15 counted from zero, where Load looks for them.
std::string F_fsteadyD::SettingsText() const
{
    const std::vector<QLineEdit*> b = StoredBoxes();
    const auto v = [&](size_t i) { return Value(b[i]); };
    // The two check boxes are whole numbers with a blank on either side (" 1 ").
    return SettingsFileText({ { v(0) }, { v(1), v(2) }, { v(3), v(4) } })
        + SettingsIndexLine(m_unconf->isChecked() ? 1 : 0)
        + SettingsFileText({ { v(5) }, { v(6), v(7), v(8), v(9) }, { v(10), v(11), v(12), v(13) } })
        + SettingsIndexLine(m_leaky->isChecked() ? 1 : 0)
        + SettingsFileText(
            { { v(14) }, { v(15), v(16) }, { v(17), v(18), v(19) }, { v(20), v(21) } });
}

} // namespace quelmora::quick
