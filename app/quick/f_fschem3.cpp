/*
 * Computes the drawdown in a leaky aquifer, either at a given time or in the steady state, on top
 * of SchemeForm. The check box selects the formula in Drawdown and hides the controls that only
 * the transient mode needs. Load and SettingsText handle the same seven values in the same order,
 * and Inputs gathers all of them except the time.
 */
#include "f_fschem3.h"

#include "app/quick/quickformat.h"
#include "core/testdata/session.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>

namespace quelmora::quick {

namespace {

constexpr CaptionText Captions[] = {
    { "L_cB", "B, m", "B, м" },
    { "Ch_steady", "Steady-state", "Стационар" },
};

} // namespace

F_fschem3::F_fschem3(QuickWindows& windows, QWidget* parent)
    : SchemeForm(windows, "F_fschem3", "Водоносный комплекс с перетеканием",
        { "Leaky aquifer", "Водоносный комплекс с перетеканием" }, Captions, SettingsName,
        HelpTopic, parent)
{
    Build();
}

void F_fschem3::Build()
{
    m_cQ = NewBox(this, "T_cQ", "500", 15);
    m_ct = NewBox(this, "T_ct", "1", 15);
    m_ck = NewBox(this, "T_ck", "1", 15);
    m_ca = NewBox(this, "T_ca", "1e5", 15);
    m_cB = NewBox(this, "T_cB", "100", 15);
    m_cm = NewBox(this, "T_cm", "20", 15);
    m_cr = NewBox(this, "T_cr", "10", 15);
    AddWellRows();
    AddRow(3, 0, "L_cB", "B, м", m_cB);
    AddAquiferRows();
    AddLinkedFrame();
    AddDrawdown(4);
    m_steady = new QCheckBox(QStringLiteral("Стационар"), this);
    m_steady->setObjectName(QStringLiteral("Ch_steady"));
    Grid()->addWidget(m_steady, 5, 0, 1, 2);
    AddButtons(6);
    // The clicked signal comes from the user's click and not from setChecked, so code that changes
    // the box must call the handler itself.
    connect(m_steady, &QCheckBox::clicked, this, &F_fschem3::Ch_steady_Click);
    ConnectBoxes({ m_cQ, m_ct }, { m_ck, m_ca, m_cB, m_cm, m_cr, m_T, m_S, m_Ss });
}

void F_fschem3::Load()
{
    const auto items = ReadSettings(7);
    // B stands between a and m here, as in SettingsText; a change of order in one place would put
    // old values into the wrong boxes.
    SetLoadedTexts(items, { m_cQ, m_ct, m_ck, m_ca, m_cB, m_cm, m_cr });
    InitLinkedParams();
    Recompute();
}

LeakyInputs F_fschem3::Inputs() const
{
    return { Value(m_cQ), Value(m_ck), Value(m_ca), Value(m_cB), Value(m_cm), Value(m_cr) };
}

float F_fschem3::Drawdown() const
{
    // The time is read only in the transient branch; Inputs does not carry it.
    return m_steady->isChecked()
        ? LeakySteadyDrawdown(Inputs())
        : LeakyTransientDrawdown(Inputs(), static_cast<float>(Value(m_ct)));
}

// The residual drawdown is a transient quantity whatever the mode of the window.
float F_fschem3::Residual(double t, double tPrime) const
{
    return LeakyResidual(Inputs(), t, tPrime);
}

void F_fschem3::Ch_steady_Click()
{
    ShowTransientControls(!m_steady->isChecked());
    Recompute();
}

std::string F_fschem3::SettingsText() const
{
    return SettingsFileText({ { Value(m_cQ), Value(m_ct) },
        { Value(m_ck), Value(m_ca), Value(m_cB), Value(m_cm), Value(m_cr) } });
}

} // namespace quelmora::quick
