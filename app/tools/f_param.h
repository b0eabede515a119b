#pragma once

#include "app/tools/paramcalc.h"
#include "app/tools/toolform.h"

#include <string>

class QCheckBox;
class QRadioButton;
class QTabWidget;

namespace quelmora::tools {

// The parameter calculator: leakage factor, diffusivities, river-bed resistance,
// compressibility, permeability, pressure, density of mineralised water and delay indices,
// recomputed while the user types. Several results may be typed too: the tab then computes an
// input back. A box whose handler acts on its own change only does so while it is the focused
// control, so results written by the window start no second computation.
class F_param final : public ToolForm
{
    Q_OBJECT

public:
    F_param();

    // Shows the formula documents and computes every tab from the initial texts.
    void Load();
    void Activate() override;

    // "Error" or "Ошибка"; empty before the first activation.
    const std::string& ErrorText() const { return m_error; }

private:
    void BuildTabs();
    void Wire(const char* box, bool ownChangeOnly, bool rangeCheck, void (F_param::*then)());

    void Put(const char* box, const Result& result);
    void PutError(const char* box);
    void PutSingle(const char* box, float value);
    double V(const char* box) const { return Value(QString::fromLatin1(box)); }
    bool Active(const char* box) const;

    void CalcLeakageFactor();
    void LeakageTyped();
    void CalcDiffusivity();
    void TransmissivityTyped();
    void ConductivityTyped();
    void ThicknessTyped();
    void StorageTyped();
    void SpecificStorageTyped();
    void DiffusivityTyped();
    void CalcLevelDiffusivity();
    void LevelDiffusivityTyped();
    void CalcRiverResistance();
    void CalcCompressibility();
    void CalcPermeabilityFactor();
    void CalcPressure();
    void CalcDensity();
    void CalcDelayIndex();
    void Ch_aquitard2_Click();
    void Op_visc_Click(int index);

    QTabWidget* m_tabs = nullptr;
    QCheckBox* m_aquitard2 = nullptr;
    QRadioButton* m_dynamic = nullptr;
    QRadioButton* m_kinematic = nullptr;
    std::string m_error;
};

} // namespace quelmora::tools
