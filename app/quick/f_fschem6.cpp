/*
 * Computes the drawdown near a straight boundary of three kinds, with optional leakage, on top of
 * SchemeForm. The kind, the leakage and the steady mode depend on each other: Op_bound_Click and
 * Ch_Leaky_Click enable, hide and relabel the controls so that the forbidden combinations cannot
 * be chosen, then recompute. Both use SteadyAvailability to withdraw the steady mode where it has
 * no meaning. One box serves as B or as dL, depending on these choices. Code that sets an option
 * by setChecked has to call the matching handler afterwards, as Load does.
 */
#include "f_fschem6.h"

#include "app/dialogs/dialoghelpers.h"
#include "app/platform/colors.h"
#include "app/quick/quickformat.h"
#include "core/testdata/session.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>

namespace quelmora::quick {

namespace {

constexpr CaptionText Captions[] = {
    { "L_cB", "dL, m", "dL, м" },
    { "L_cLw", "Lw, m", "Lw, м" },
    { "L_cLp", "Lp, m", "Lp, м" },
    { "Ch_Leaky", "Leaky", "Перетекание" },
    { "Ch_steady", "Steady-state", "Стационар" },
};

// The boundary line of the drawing: solid (style 1) for a no-flow boundary, dashed (style 2) for
// a constant-head one.
void SetBorderStyle(QFrame* line, int style)
{
    line->setProperty("BorderStyle", style);
    line->setStyleSheet(style == 1 ? QStringLiteral("border-top: 2px solid black;")
                                   : QStringLiteral("border-top: 2px dashed black;"));
}

// The label's caption with its first word replaced: "B, m" <-> "dL, m".
QString Relabel(const QString& caption, const char* word)
{
    // The last three characters are the comma, the blank and the one-letter unit, so "dL, m" gives
    // ", m" and then "B, m". This holds for both languages as long as the unit is a single letter.
    return QString::fromLatin1(word) + caption.right(3);
}

} // namespace

F_fschem6::F_fschem6(QuickWindows& windows, QWidget* parent)
    : SchemeForm(windows, "F_fschem6", "Полуограниченный пласт",
        { "Semiinfinite aquifer", "Полуограниченный пласт" }, Captions, SettingsName, HelpTopic,
        parent)
{
    Build();
}

void F_fschem6::Build()
{
    QGridLayout* grid = Grid();
    m_cQ = NewBox(this, "T_cQ", "500", 15);
    m_ct = NewBox(this, "T_ct", "1", 15);
    m_ck = NewBox(this, "T_ck", "1", 15);
    m_ca = NewBox(this, "T_ca", "1e5", 15);
    m_cm = NewBox(this, "T_cm", "20", 15);
    m_cr = NewBox(this, "T_cr", "10", 15);
    m_cLw = NewBox(this, "T_cLw", "20", 15);
    m_cLp = NewBox(this, "T_cLp", "30", 15);
    m_cB = NewBox(this, "T_cB", "100", 15);
    AddWellRows();
    AddRow(3, 0, "L_cLw", "Lw, м", m_cLw);
    AddRow(4, 0, "L_cLp", "Lp, м", m_cLp);
    m_LcB = AddRow(5, 0, "L_cB", "dL, м", m_cB);
    AddAquiferRows();
    AddLinkedFrame();
    AddDrawdown(6);

    // The kind of boundary, the leakage and the steady mode, beside the boundary of the drawing.
    auto* options = new QHBoxLayout;
    auto* kinds = new QButtonGroup(this);
    const char* kindCaptions[] = { "I", "II", "III" };
    for (int k = 0; k < 3; ++k) {
        auto* option = new QRadioButton(QString::fromLatin1(kindCaptions[k]), this);
        option->setObjectName(QStringLiteral("Op_bound(%1)").arg(k));
        kinds->addButton(option, k);
        options->addWidget(option);
        m_bound[static_cast<size_t>(k)] = option;
        // Connected to clicked, which setChecked does not raise. The initial choice below
        // therefore runs no handler while later controls are still missing.
        connect(option, &QRadioButton::clicked, this, [this, k] { Op_bound_Click(k); });
    }
    m_bound[0]->setChecked(true);
    m_leaky = new QCheckBox(QStringLiteral("Перетекание"), this);
    m_leaky->setObjectName(QStringLiteral("Ch_Leaky"));
    options->addWidget(m_leaky);
    m_steady = new QCheckBox(QStringLiteral("Стационар"), this);
    m_steady->setObjectName(QStringLiteral("Ch_steady"));
    options->addWidget(m_steady);
    grid->addLayout(options, 7, 0, 1, 4);
    m_lineBound = new QFrame(this);
    m_lineBound->setObjectName(QStringLiteral("Line_bound"));
    m_lineBound->setFixedHeight(4);
    SetBorderStyle(m_lineBound, 2);
    grid->addWidget(m_lineBound, 8, 0, 1, 4);
    m_shape2 = new QFrame(this);
    m_shape2->setObjectName(QStringLiteral("Shape2(0)"));
    m_shape2->setFrameShape(QFrame::Box);
    m_shape2->setFixedHeight(6);
    grid->addWidget(m_shape2, 9, 0, 1, 4);

    AddButtons(10);
    connect(m_steady, &QCheckBox::clicked, this, &F_fschem6::Ch_steady_Click);
    connect(m_leaky, &QCheckBox::clicked, this, &F_fschem6::Ch_Leaky_Click);
    ConnectBoxes({ m_cQ, m_ct, m_cLw, m_cLp }, { m_ck, m_ca, m_cm, m_cr, m_cB, m_T, m_S, m_Ss });
    SetEnabledAll(false, QList<QWidget*> { m_cB, m_LcB }); // dL belongs to kind III only
}

BoundaryKind F_fschem6::Kind() const
{
    if (m_bound[1]->isChecked())
        return BoundaryKind::NoFlow;
    if (m_bound[2]->isChecked())
        return BoundaryKind::Resistive;
    return BoundaryKind::ConstantHead;
}

void F_fschem6::Load()
{
    // Nine box values, then the index of the boundary kind as item 9 and the leakage flag as item
    // 10.
    const auto items = ReadSettings(11);
    SetLoadedTexts(items, { m_cQ, m_ct, m_ck, m_ca, m_cm, m_cr, m_cLw, m_cLp, m_cB });
    if (items[9]) {
        // An index that names no option keeps kind I.
        const long index = std::lround(*items[9]);
        // The value is rounded first: 1.8 becomes 2 and selects kind III, while 3 or -1 falls back
        // to 0.
        const int kind = index >= 0 && index <= 2 ? static_cast<int>(index) : 0;
        m_bound[static_cast<size_t>(kind)]->setChecked(true);
        Op_bound_Click(kind);
    }
    if (items[10]) {
        m_leaky->setChecked(std::lround(*items[10]) != 0);
        Ch_Leaky_Click();
    }
    InitLinkedParams();
    Recompute();
}

void F_fschem6::Activate()
{
    SchemeForm::Activate();
    // Must follow the captions: the table knows the label only as "dL", and with leakage on the
    // handler turns it back into "B".
    Ch_Leaky_Click();
}

SemiinfiniteInputs F_fschem6::Inputs() const
{
    SemiinfiniteInputs in;
    in.Q = Value(m_cQ);
    in.k = Value(m_ck);
    in.a = Value(m_ca);
    in.m = Value(m_cm);
    in.r = Value(m_cr);
    in.Lw = Value(m_cLw);
    in.Lp = Value(m_cLp);
    // The same box in both roles; Kind and Leaky tell the formula whether the number is dL or B.
    in.BdL = Value(m_cB);
    in.Kind = Kind();
    in.Leaky = m_leaky->isChecked();
    return in;
}

void F_fschem6::SteadyAvailability()
{
    const bool noSteadyState = Kind() == BoundaryKind::NoFlow && !m_leaky->isChecked();
    if (noSteadyState) {
        m_steady->setVisible(false);
        // Unchecking by code raises no click, so the transient controls hidden by the steady mode
        // are brought back here. When the check box is shown again later it is unchecked; the
        // former choice is not remembered.
        if (m_steady->isChecked()) {
            m_steady->setChecked(false);
            ShowTransientControls(true);
        }
    } else {
        m_steady->setVisible(true);
    }
}

void F_fschem6::Op_bound_Click(int index)
{
    SetBorderStyle(m_lineBound, index == 1 ? 1 : 2);
    SteadyAvailability();
    const QList<QWidget*> bBox { m_cB, m_LcB };
    if (index == 2) {
        SetEnabledAll(true, bBox);
        // The resistance uses the box that leakage would need, so leakage cannot be switched on
        // while kind III is selected.
        m_leaky->setEnabled(false);
    } else {
        SetEnabledAll(m_leaky->isChecked(), bBox);
        m_leaky->setEnabled(true);
    }
    Recompute();
}

void F_fschem6::Ch_Leaky_Click()
{
    const QList<QWidget*> bBox { m_cB, m_LcB };
    if (m_leaky->isChecked()) {
        // Leakage and the resistive boundary never hold together.
        if (m_bound[2]->isChecked()) {
            m_bound[0]->setChecked(true);
            Op_bound_Click(0);
        }
        m_LcB->setText(Relabel(m_LcB->text(), "B"));
        SetEnabledAll(true, bBox);
        // Closes the other way into the combination: with leakage on, kind III cannot be clicked.
        // The branch below opens it again.
        m_bound[2]->setEnabled(false);
        m_shape2->setVisible(false);
    } else {
        m_LcB->setText(Relabel(m_LcB->text(), "dL"));
        SetEnabledAll(m_bound[2]->isChecked(), bBox);
        m_bound[2]->setEnabled(true);
        m_shape2->setVisible(true);
    }
    SteadyAvailability();
    Recompute();
}

void F_fschem6::Ch_steady_Click()
{
    ShowTransientControls(!m_steady->isChecked());
    Recompute();
}

void F_fschem6::CheckObservationGeometry()
{
    constexpr auto WindowBackground = static_cast<int32_t>(0x80000005u); // system colour 5
    // With the initial texts Lw = 20 and Lp = 30 the wells are at least 10 apart, so r = 10 is
    // still possible and r = 5 turns the box red.
    const bool impossible = ImpossibleObservationPoint(Value(m_cr), Value(m_cLw), Value(m_cLp));
    platform::SetBackColor(m_cr,
        impossible ? QColor(ImpossibleGeometryRgb) : platform::ColorFromValue(WindowBackground));
}

// Extends the base step with the geometry mark. The mark does not hold back the calculation: calc2
// runs whatever the check finds.
void F_fschem6::Recompute()
{
    SyncHydraulicParams();
    CheckObservationGeometry();
    calc2(0);
}

float F_fschem6::Drawdown() const
{
    return m_steady->isChecked()
        ? SemiinfiniteSteadyDrawdown(Inputs())
        : SemiinfiniteTransientDrawdown(Inputs(), static_cast<float>(Value(m_ct)));
}

// The residual drawdown is a transient quantity whatever the mode of the window.
float F_fschem6::Residual(double t, double tPrime) const
{
    return SemiinfiniteResidual(Inputs(), t, tPrime);
}

void F_fschem6::NoRate() { m_cQ->setText(QStringLiteral("0")); }

std::string F_fschem6::SettingsText() const
{
    int kind = 0;
    for (int k = 0; k < 3; ++k)
        if (m_bound[static_cast<size_t>(k)]->isChecked())
            kind = k;
    // Nine numbers in the box order of Load, which reads them back by position.
    const std::vector<std::vector<double>> lines
        = { { Value(m_cQ), Value(m_ct) }, { Value(m_ck), Value(m_ca), Value(m_cm), Value(m_cr) },
              { Value(m_cLw), Value(m_cLp) }, { Value(m_cB) } };
    // The two index lines come last, kind before leakage, to match items 9 and 10 in Load. The
    // steady mode is left out, so Load starts in the transient mode unless the user has switched
    // it.
    return SettingsFileText(lines) + SettingsIndexLine(kind)
        + SettingsIndexLine(m_leaky->isChecked() ? 1 : 0);
}

} // namespace quelmora::quick
