#include "toolwindows.h"

#include "app/dialogs/textfit.h"
#include "app/platform/appstate.h"
#include "app/tools/f_dim.h"
#include "app/tools/f_func.h"
#include "app/tools/f_param.h"
#include "app/tools/f_parref.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace quelmora::tools {

namespace {

// The captions of the language now chosen, and the window grown to them and kept inside the
// document area: a language switch while the window is open changes every caption's width.
void ActivateAndFit(ToolForm* form)
{
    form->Activate();
    if (form->isVisible())
        FitToTexts(form);
}

} // namespace

ToolWindows::ToolWindows(QMdiArea* area, QObject* parent)
    : QObject(parent)
    , m_area(area)
{
    // The function calculator's Degree option is read by the core's SinDeg and CosDeg; a
    // calculator not yet opened would open in Radian, so that is what they read meanwhile.
    platform::AppSession().AngleInDegrees = false;
}

void ToolWindows::Add(ToolForm* form, bool fixedSize)
{
    Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    QMdiSubWindow* sub = m_area->addSubWindow(form, flags);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    connect(sub, &QMdiSubWindow::aboutToActivate, form, [form] { ActivateAndFit(form); });
    if (fixedSize) {
        sub->setOption(QMdiSubWindow::RubberBandResize, false);
        sub->adjustSize();
        sub->setFixedSize(sub->sizeHint());
    }
    sub->show();
    Raise(form);
}

void ToolWindows::Raise(ToolForm* form)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
        sub->show();
        m_area->setActiveSubWindow(sub);
    }
    ActivateAndFit(form);
    form->TakeFocus();
}

template <typename Form> Form* ToolWindows::Show(QPointer<Form>& slot)
{
    if (!slot) {
        slot = new Form;
        slot->Load();
        Add(slot, true);
    } else {
        Raise(slot);
    }
    return slot;
}

F_dim* ToolWindows::ShowUnits() { return Show(m_dim); }
F_dim2* ToolWindows::ShowUnits2() { return Show(m_dim2); }
F_func* ToolWindows::ShowFunctions() { return Show(m_func); }
F_param* ToolWindows::ShowParameters() { return Show(m_param); }

F_parref* ToolWindows::ShowTables()
{
    if (!m_parref) {
        m_parref = new F_parref(m_area);
        Add(m_parref, false);
        m_parref->Load();
    } else {
        Raise(m_parref);
    }
    return m_parref;
}

} // namespace quelmora::tools
