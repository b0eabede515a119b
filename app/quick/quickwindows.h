#pragma once

#include <QObject>
#include <QPointer>

class QEvent;
class QMdiArea;
class QWidget;

namespace quelmora::quick {

class F_fschem;
class F_fplot;
class F_frecov;
class F_fschem3;
class F_fschem6;
class F_fTrans;
class F_fsteadyR;
class F_fsteadyD;
class F_fsteadyC;
class QuickForm;
class F_fsteadyH;
class F_pit;

// The quick windows of one main window: each form has at most one instance, a child window of
// the document area it is given. Opening a form again brings the same window forward with its
// current texts. The series plot and recovery windows are shared by the calculators.
class QuickWindows final : public QObject
{
    Q_OBJECT

public:
    explicit QuickWindows(QMdiArea* area, QObject* parent = nullptr);

    // "Confined aquifer...": shown (loaded on first use) and given the focus.
    F_fschem* ShowConfined();
    // The series plot window, loaded on first use, shown and given the focus.
    F_fplot* ShowPlot();
    // The recovery window, loaded on first use, shown.
    F_frecov* ShowRecovery();

    // The open windows; null when not loaded.
    F_fschem* Confined() const;
    F_fplot* Plot() const;
    F_frecov* Recovery() const;

    // "Leaky aquifer (1)..." and "Semiinfinite aquifer...": shown (loaded on first use) and given
    // the focus; null when not loaded.
    F_fschem3* ShowLeaky();
    F_fschem6* ShowSemiinfinite();
    F_fschem3* Leaky() const;
    F_fschem6* Semiinfinite() const;
    // "Estimation...": shown (loaded on first use) and given the focus; null when not loaded.
    F_fTrans* ShowEstimation();
    F_fTrans* Estimation() const;
    // The steady-state calculators "Pumping near river...", "Dipole test..." and "Circular
    // aquifer...": shown (loaded on first use) and given the focus; null when not loaded.
    F_fsteadyR* ShowSteadyRiver();
    F_fsteadyD* ShowSteadyDipole();
    F_fsteadyC* ShowSteadyCircular();
    F_fsteadyR* SteadyRiver() const;
    F_fsteadyD* SteadyDipole() const;
    F_fsteadyC* SteadyCircular() const;
    // "Arealy heterogeneous..." and "Inflow to pit...": shown (loaded on first use) and given
    // the focus; null when not loaded.
    F_fsteadyH* ShowHeterogeneous();
    F_pit* ShowPit();
    F_fsteadyH* Heterogeneous() const;
    F_pit* Pit() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Places a new form in the document area as a fixed child window.
    void Add(QuickForm* form, bool centred);
    // The form's child window made as large as what the form shows needs, and moved back inside
    // the document area as far as it fits.
    void Fit(QuickForm* form);
    void Raise(QuickForm* form);
    // The held form brought forward, or, when there is none, made, loaded and added.
    template <typename Form> Form* Show(QPointer<Form>& held, bool centred);

    QMdiArea* m_area;
    QPointer<F_fschem> m_confined;
    QPointer<F_fplot> m_plot;
    QPointer<F_frecov> m_recovery;
    QPointer<F_fschem3> m_leaky;
    QPointer<F_fschem6> m_semiinfinite;
    QPointer<F_fTrans> m_estimation;
    QPointer<F_fsteadyR> m_steadyRiver;
    QPointer<F_fsteadyD> m_steadyDipole;
    QPointer<F_fsteadyC> m_steadyCircular;
    QPointer<F_fsteadyH> m_heterogeneous;
    QPointer<F_pit> m_pit;
};

} // namespace quelmora::quick
