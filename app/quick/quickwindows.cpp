#include "quickwindows.h"

#include "app/dialogs/textboxes.h"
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

#include <QComboBox>
#include <QEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <type_traits>

namespace quelmora::quick {

QuickWindows::QuickWindows(QMdiArea* area, QObject* parent)
    : QObject(parent)
    , m_area(area)
{ }

F_fschem* QuickWindows::Confined() const { return m_confined; }
F_fplot* QuickWindows::Plot() const { return m_plot; }
F_frecov* QuickWindows::Recovery() const { return m_recovery; }
F_fschem3* QuickWindows::Leaky() const { return m_leaky; }
F_fschem6* QuickWindows::Semiinfinite() const { return m_semiinfinite; }
F_fTrans* QuickWindows::Estimation() const { return m_estimation; }
F_fsteadyR* QuickWindows::SteadyRiver() const { return m_steadyRiver; }
F_fsteadyD* QuickWindows::SteadyDipole() const { return m_steadyDipole; }
F_fsteadyC* QuickWindows::SteadyCircular() const { return m_steadyCircular; }
F_fsteadyH* QuickWindows::Heterogeneous() const { return m_heterogeneous; }
F_pit* QuickWindows::Pit() const { return m_pit; }

void QuickWindows::Add(QuickForm* form, bool centred)
{
    QMdiSubWindow* sub = m_area->addSubWindow(form,
        Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setOption(QMdiSubWindow::RubberBandResize, false);
    connect(sub, &QMdiSubWindow::aboutToActivate, form, &QuickForm::Activate);
    // A list whose items are rewritten in the interface language on every activation is as wide
    // as its longest item in that language, not in the one it was first shown in.
    for (auto* list : form->findChildren<QComboBox*>())
        ListFollowsItsItems(list);
    // Sized to its captions in the interface language, not to its design captions: a window
    // sized before them cut its right-hand buttons.
    form->Activate();
    sub->adjustSize();
    sub->setFixedSize(sub->sizeHint());
    // A choice that shows or hides controls, or captions in another language, change what the
    // form needs: its window follows.
    form->installEventFilter(this);
    if (centred) {
        const QSize room = m_area->viewport()->size() - sub->size();
        sub->move(qMax(0, room.width() / 2), qMax(0, room.height() / 4));
    }
    sub->show();
    Raise(form);
}

bool QuickWindows::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        if (auto* form = qobject_cast<QuickForm*>(watched)) {
            if (QLayout* layout = form->layout())
                layout->activate();
            Fit(form);
        }
    return QObject::eventFilter(watched, event);
}

void QuickWindows::Fit(QuickForm* form)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    if (!sub)
        return;
    if (QLayout* layout = sub->layout())
        layout->invalidate();
    const QSize needed = sub->sizeHint();
    if (needed == sub->size())
        return;
    sub->setFixedSize(needed);
    const QSize room = m_area->viewport()->size() - needed;
    const QPoint at = sub->pos();
    sub->move(qMax(0, qMin(at.x(), room.width())), qMax(0, qMin(at.y(), room.height())));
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

template <typename Form> Form* QuickWindows::Show(QPointer<Form>& held, bool centred)
{
    if (held) {
        Raise(held);
        return held;
    }
    // The calculators drive the series plot and the recovery window through these windows.
    if constexpr (std::is_constructible_v<Form, QuickWindows&>)
        held = new Form(*this);
    else
        held = new Form;
    // Every form but the recovery window keeps its inputs in a settings file.
    if constexpr (requires { held->Load(); })
        held->Load();
    Add(held, centred);
    return held;
}

F_fschem* QuickWindows::ShowConfined() { return Show(m_confined, false); }
F_fplot* QuickWindows::ShowPlot() { return Show(m_plot, true); }
F_frecov* QuickWindows::ShowRecovery() { return Show(m_recovery, true); }
F_fschem3* QuickWindows::ShowLeaky() { return Show(m_leaky, false); }
F_fschem6* QuickWindows::ShowSemiinfinite() { return Show(m_semiinfinite, false); }
F_fTrans* QuickWindows::ShowEstimation() { return Show(m_estimation, true); }
F_fsteadyR* QuickWindows::ShowSteadyRiver() { return Show(m_steadyRiver, false); }
F_fsteadyD* QuickWindows::ShowSteadyDipole() { return Show(m_steadyDipole, false); }
F_fsteadyC* QuickWindows::ShowSteadyCircular() { return Show(m_steadyCircular, false); }
F_fsteadyH* QuickWindows::ShowHeterogeneous() { return Show(m_heterogeneous, false); }
F_pit* QuickWindows::ShowPit() { return Show(m_pit, false); }

} // namespace quelmora::quick
