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

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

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
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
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

namespace {

// A window of the document area that a window there opened (a calculator's plot or recovery
// window) gives the keys back, as it goes, to that window and the control that had them; the
// document area would give them to whichever window it activates next.
class KeysGoBackInArea final : public QObject
{
public:
    // `control`: the control that had the keys when the window was asked for, before the new
    // window took them.
    KeysGoBackInArea(QMdiSubWindow* sub, QMdiSubWindow* opener, QWidget* control)
        : QObject(sub)
        , m_sub(sub)
        , m_opener(opener)
        , m_control(control && opener && opener->isAncestorOf(control) ? control : nullptr)
    {
        sub->installEventFilter(this);
        if (QWidget* form = sub->widget())
            form->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only a close or a hide matters; the window is not looked at otherwise (it may be in
        // the middle of its destruction, no longer a sub-window).
        if (event->type() != QEvent::Close && event->type() != QEvent::Hide)
            return false;
        if (!m_sub || (watched != m_sub && watched != m_sub->widget()))
            return false;
        // Closing takes the focus from the window before it hides: whether the user works in it
        // is told as it is asked to close.
        if (event->type() == QEvent::Close || event->type() == QEvent::Hide) {
            const QWidget* focus = QApplication::focusWidget();
            m_userThere = m_userThere || (focus && m_sub->isAncestorOf(focus));
        }
        if (event->type() != QEvent::Hide || event->spontaneous() || m_gone)
            return false;
        // The form hides first as its window closes: the keys go back then, before the
        // document area, told that the active window goes, activates the next one in its own
        // order and raises it above the windows between.
        m_gone = true;
        const QPointer<QMdiSubWindow> opener = m_opener;
        const QPointer<QWidget> control = m_control;
        QMdiArea* area = m_sub->mdiArea();
        deleteLater();
        if (!area || !opener || !m_userThere)
            return false;
        const auto giveBack = [area, opener, control] {
            if (!opener || !opener->isVisible())
                return;
            if (area->activeSubWindow() != opener)
                area->setActiveSubWindow(opener);
            if (control && opener->isAncestorOf(control) && control->isVisible()
                && control->isEnabled())
                control->setFocus(Qt::ActiveWindowFocusReason);
        };
        giveBack();
        // Again once the closing is over, whatever it did with the focus.
        QTimer::singleShot(0, area, giveBack);
        return false;
    }

private:
    QPointer<QMdiSubWindow> m_sub;
    QPointer<QMdiSubWindow> m_opener;
    QPointer<QWidget> m_control;
    bool m_userThere = false;
    bool m_gone = false;
};

} // namespace

template <typename Form> Form* QuickWindows::Show(QPointer<Form>& held, bool centred)
{
    // The window the user worked in, when it is another one of the document area, and its
    // control with the keys.
    QMdiSubWindow* opener = m_area->activeSubWindow();
    QWidget* control = QApplication::focusWidget();
    const auto keysGoBack = [&] {
        auto* sub = qobject_cast<QMdiSubWindow*>(held->parentWidget());
        if (!sub || !opener || opener == sub)
            return;
        const QObjectList children = static_cast<QObject*>(sub)->children();
        for (QObject* child : children)
            if (dynamic_cast<KeysGoBackInArea*>(child))
                delete child;
        new KeysGoBackInArea(sub, opener, control);
    };
    if (held) {
        keysGoBack();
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
    keysGoBack();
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
