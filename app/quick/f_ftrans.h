#pragma once

#include "app/quick/quickwindow.h"

#include <array>
#include <functional>
#include <map>
#include <string>

class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace quelmora::quick {

// "Estimation": six tabs of closed-form estimates (transmissivity from specific capacity,
// wellbore storage, radius of influence and quasi-steady-state zone, slug-test radius, wellbore
// skin, infiltration). Every input change clamps the box and recomputes its tab; a result that
// cannot be computed shows the error word of the interface language ("Error" / "Ошибка"), set
// on every activation, so results computed while loading are empty instead. Only the boxes that
// the window writes itself (the linked a and S, the time of a typed zone, the zone) and two
// transmissivity boxes act on typing alone. Each tab keeps its inputs in its own file under
// "openf/": s_est.opn, ws.opn, ri.opn, ri_st.opn, wskin.opn, inf.opn.
class F_fTrans final : public QuickForm
{
    Q_OBJECT

public:
    static constexpr int HelpTopic = 7500;

    explicit F_fTrans(QWidget* parent = nullptr);

    // Reads the six files (items that cannot be read keep their design texts and options), then
    // computes every tab.
    void Load();
    // Captions and the error word in the language of the session; nothing is recomputed.
    void Activate() override;

    const std::string& ErrorWord() const { return m_errorWord; }

private slots:
    void C_close_Click();
    void C_help_Click();

private:
    void Build();
    QLineEdit* Box(const std::string& name) const;
    double V(const char* name) const;
    void Put(const char* name, std::optional<float> value);
    void PutError(std::initializer_list<const char*> names);
    void OnChange(QLineEdit* box, bool guarded, const std::function<void()>& action);

    void CalcTransmissivity();
    void CalcStorageDuration();
    void CalcPumpingWellStorage();
    void CalcObservationWellStorage();
    void CalcRadiusOfInfluence();
    void CalcSlugTestRadius();
    void CalcWellboreSkin();
    void CalcTimeOfMaxDrawdown();
    void CalcDrawdownDecrease();
    // a = T / S on one tab: from T and S into aBox, or S from T and a into sBox; the results
    // and the box that would have been linked show the error word when the divisor is 0.
    bool LinkDiffusivity(
        const char* T, const char* S, const char* a, std::initializer_list<const char*> results);
    bool LinkStorage(
        const char* T, const char* a, const char* S, std::initializer_list<const char*> results);
    void QuasiSteadyZoneChange();
    void AquiferClick(int index);

    std::string SettingsPath(const char* name) const;

    std::map<std::string, QLineEdit*, std::less<>> m_boxes;
    std::array<QRadioButton*, 2> m_aquifer {};
    std::array<QRadioButton*, 3> m_accuracy {};
    QTabWidget* m_tabs = nullptr;
    std::string m_errorWord;
};

} // namespace quelmora::quick
