#include "quickwindows.h"

#include "app/quick/f_fplot.h"
#include "app/quick/f_frecov.h"
#include "app/quick/f_fschem.h"
#include "app/quick/f_fsteadyh.h"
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
