/*
 * Computes the drawdown in a confined aquifer from seven input boxes, on top of the common window
 * logic of SchemeForm. Build creates the boxes and hands them to the base, Load fills them from
 * the settings file, and the overrides supply the formulas. Inputs is the one place where the
 * boxes become numbers for both the transient and the residual drawdown.
 */
#include "f_fschem.h"

#include "app/quick/quickformat.h"
#include "core/testdata/session.h"

#include <QGridLayout>
#include <QLineEdit>

namespace quelmora::quick {

namespace {

constexpr CaptionText Captions[] = {
    { "L_inf", ", m/day", ", м/сут" },
};

} // namespace

F_fschem::F_fschem(QuickWindows& windows, QWidget* parent)
    : SchemeForm(windows, "F_fschem", "Схема напорного пласта",
        { "Confined aquifer", "Напорный пласт" }, Captions, SettingsName, HelpTopic, parent)
{
    Build();
}

void F_fschem::Build()
{
    m_cQ = NewBox(this, "T_cQ", "500", 15);
    m_ct = NewBox(this, "T_ct", "1", 15);
    m_ck = NewBox(this, "T_ck", "1", 15);
    m_ca = NewBox(this, "T_ca", "1e5", 15);
    m_cm = NewBox(this, "T_cm", "20", 15);
    m_cr = NewBox(this, "T_cr", "10", 15);
    m_inf = NewBox(this, "T_inf", "0", 15);
    AddWellRows();
    Grid()->addWidget(NewRechargeLabels(", м/сут"), 3, 0);
    Grid()->addWidget(m_inf, 3, 1);
    AddAquiferRows();
    AddLinkedFrame();
    AddDrawdown(4);
    AddButtons(6);
    // Comes after the boxes are created, because the lists copy the pointers as they are at this
    // moment.
    ConnectBoxes({ m_cQ, m_ct, m_inf }, { m_ck, m_ca, m_cm, m_cr, m_T, m_S, m_Ss });
}

void F_fschem::Load()
{
    const auto items = ReadSettings(7);
    // The box order is the item order of the file and must stay the same as in SettingsText: Q, t,
    // k, a, m, r, recharge.
    SetLoadedTexts(items, { m_cQ, m_ct, m_ck, m_ca, m_cm, m_cr, m_inf });
    InitLinkedParams();
    Recompute();
}

ConfinedInputs F_fschem::Inputs() const
{
    return { Value(m_cQ), Value(m_ck), Value(m_ca), Value(m_cm), Value(m_cr), Value(m_inf) };
}

float F_fschem::Drawdown() const
{
    return ConfinedDrawdown(Inputs(), static_cast<float>(Value(m_ct)));
}

float F_fschem::Residual(double t, double tPrime) const
{
    return ConfinedResidual(Inputs(), t, tPrime);
}

void F_fschem::PrepareInverse() { m_inf->setText(QStringLiteral("0")); }

std::string F_fschem::SettingsText() const
{
    return SettingsFileText({ { Value(m_cQ), Value(m_ct) },
        { Value(m_ck), Value(m_ca), Value(m_cm), Value(m_cr) }, { Value(m_inf) } });
}

} // namespace quelmora::quick
