#include "placing.h"

#include "app/dialogs/dialogrules.h"
#include "app/platform/appstate.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace quelmora {

namespace {

// The size a form shows with now, without asking its layout again.
QSize ShownSize(const QWidget* form)
{
    return form->isVisible() ? form->frameGeometry().size() : form->size();
}

} // namespace

QSize OuterSize(QWidget* form)
{
    if (!form->testAttribute(Qt::WA_Resized))
        form->adjustSize();
    return ShownSize(form);
}

void CenterOnScreen(QWidget* form)
{
    QScreen* screen = nullptr;
    if (QMainWindow* main = platform::MainWindow())
        screen = main->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = OuterSize(form);
    const PlacePoint p
        = CenterOnScreenPoint(area.width(), area.height(), size.width(), size.height());
    const QPoint at(area.left() + qRound(p.left), area.top() + qRound(p.top));
    form->move(at);
    // The frame goes there. A window whose platform window is not made yet is placed by its
    // frame; one made already (shown before, owned, or being fitted as it opens) would be placed
    // by its inside until the window manager has framed it, a title bar higher than the others.
    if (QWindow* handle = form->isWindow() ? form->windowHandle() : nullptr)
        handle->setFramePosition(at);
    // A form is centred before its texts are fitted: the fitting centres it again at the size
    // it then shows with, unless it was moved meanwhile.
    form->setProperty(CentredAtProperty, QRect(form->pos(), size));
}

KeepCentred::KeepCentred(QWidget* form)
    : m_form(form)
{
    const QRect centredAt = form->property(CentredAtProperty).toRect();
    if (form->isWindow() && centredAt.isValid() && centredAt.topLeft() == form->pos())
        m_centredAt = centredAt;
}

bool KeepCentred::CenterAgain()
{
    if (!m_centredAt.isValid() || ShownSize(m_form) == m_centredAt.size())
        return false;
    CenterOnScreen(m_form);
    return true;
}

} // namespace quelmora
