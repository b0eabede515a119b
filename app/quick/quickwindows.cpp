#include "quickwindows.h"

#include "app/quick/f_fplot.h"
#include "app/quick/f_frecov.h"
#include "app/quick/f_fschem.h"
#include "app/quick/f_fschem3.h"
#include "app/quick/f_fschem6.h"
#include "app/quick/f_fsteadyc.h"
#include "app/quick/f_fsteadyd.h"
#include "app/quick/f_fsteadyh.h"
#include "app/quick/f_fsteadyr.h"
#include "app/quick/f_ftrans.h"
#include "app/quick/f_pit.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace quelmora::quick {

QuickWindows::QuickWindows(QMdiArea* area, QObject* parent)
    : QObject(parent)
    , m_area(area)
{ }

F_fschem* QuickWindows::Confined() const { return m_confined; }
F_fplot* QuickWindows::Plot() const { return m_plot; }
F_frecov* QuickWindows::Recovery() const { return m_recovery; }

void QuickWindows::Add(QuickForm* form, bool centred)
{
    QMdiSubWindow* sub = m_area->addSubWindow(form,
        Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setOption(QMdiSubWindow::RubberBandResize, false);
    connect(sub, &QMdiSubWindow::aboutToActivate, form, &QuickForm::Activate);
    sub->adjustSize();
    sub->setFixedSize(sub->sizeHint());
    if (centred) {
        const QSize room = m_area->viewport()->size() - sub->size();
        sub->move(qMax(0, room.width() / 2), qMax(0, room.height() / 4));
    }
    sub->show();
    Raise(form);
}

void QuickWindows::Raise(QuickForm* form)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    if (sub) {
        sub->show();
        m_area->setActiveSubWindow(sub);
    }
    form->Activate();
    form->TakeFocus();
}

F_fschem* QuickWindows::ShowConfined()
{
    if (!m_confined) {
        m_confined = new F_fschem(*this);
        m_confined->Load();
        Add(m_confined, false);
    } else {
        Raise(m_confined);
    }
    return m_confined;
}

F_fplot* QuickWindows::ShowPlot()
{
    if (!m_plot) {
        m_plot = new F_fplot;
        m_plot->Load();
        Add(m_plot, true);
    } else {
        Raise(m_plot);
    }
    return m_plot;
}

F_frecov* QuickWindows::ShowRecovery()
{
    if (!m_recovery) {
        m_recovery = new F_frecov(*this);
        Add(m_recovery, true);
    } else {
        Raise(m_recovery);
    }
    return m_recovery;
}

// ---------------------------------------------------------------------------------------------
// The leaky and semi-infinite aquifer calculators

F_fschem3* QuickWindows::Leaky() const { return m_leaky; }
F_fschem6* QuickWindows::Semiinfinite() const { return m_semiinfinite; }

F_fschem3* QuickWindows::ShowLeaky()
{
    if (!m_leaky) {
        m_leaky = new F_fschem3(*this);
        m_leaky->Load();
        Add(m_leaky, false);
    } else {
        Raise(m_leaky);
    }
    return m_leaky;
}

F_fschem6* QuickWindows::ShowSemiinfinite()
{
    if (!m_semiinfinite) {
        m_semiinfinite = new F_fschem6(*this);
        m_semiinfinite->Load();
        Add(m_semiinfinite, false);
    } else {
        Raise(m_semiinfinite);
    }
    return m_semiinfinite;
}

F_fTrans* QuickWindows::Estimation() const { return m_estimation; }

F_fTrans* QuickWindows::ShowEstimation()
{
    if (!m_estimation) {
        m_estimation = new F_fTrans;
        m_estimation->Load();
        Add(m_estimation, true);
    } else {
        Raise(m_estimation);
    }
    return m_estimation;
}

// ---------------------------------------------------------------------------------------------
// The steady-state calculators.

namespace {

template <typename Form> Form* ShowSteady(QPointer<Form>& held, auto add, auto raise)
{
    if (!held) {
        held = new Form;
        held->Load();
        add(held.data());
    } else {
        raise(held.data());
    }
    return held;
}

} // namespace

F_fsteadyR* QuickWindows::SteadyRiver() const { return m_steadyRiver; }
F_fsteadyD* QuickWindows::SteadyDipole() const { return m_steadyDipole; }
F_fsteadyC* QuickWindows::SteadyCircular() const { return m_steadyCircular; }

F_fsteadyR* QuickWindows::ShowSteadyRiver()
{
    return ShowSteady(
        m_steadyRiver, [this](QuickForm* f) { Add(f, false); }, [this](QuickForm* f) { Raise(f); });
}

F_fsteadyD* QuickWindows::ShowSteadyDipole()
{
    return ShowSteady(
        m_steadyDipole, [this](QuickForm* f) { Add(f, false); },
        [this](QuickForm* f) { Raise(f); });
}

F_fsteadyC* QuickWindows::ShowSteadyCircular()
{
    return ShowSteady(
        m_steadyCircular, [this](QuickForm* f) { Add(f, false); },
        [this](QuickForm* f) { Raise(f); });
}

// ---------------------------------------------------------------------------------------------
// The heterogeneous aquifer and the pit.

F_fsteadyH* QuickWindows::Heterogeneous() const { return m_heterogeneous; }
F_pit* QuickWindows::Pit() const { return m_pit; }

F_fsteadyH* QuickWindows::ShowHeterogeneous()
{
    if (!m_heterogeneous) {
        m_heterogeneous = new F_fsteadyH;
        m_heterogeneous->Load();
        Add(m_heterogeneous, false);
    } else {
        Raise(m_heterogeneous);
    }
    return m_heterogeneous;
}

F_pit* QuickWindows::ShowPit()
{
    if (!m_pit) {
        m_pit = new F_pit;
        m_pit->Load();
        Add(m_pit, false);
    } else {
        Raise(m_pit);
    }
    return m_pit;
}

} // namespace quelmora::quick
