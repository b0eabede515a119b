#include "placing.h"

#include "app/dialogs/dialogrules.h"
#include "app/platform/appstate.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>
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

// A window handed to the window manager before its frame is known is moved by the place of its
// frame; a manager that has begun framing it may take that for the place of its inside, and the
// frame stands a title bar higher. Once the frame is known, the frame goes there after all.
class FrameGoesThere final : public QObject
{
public:
    FrameGoesThere(QWidget* form, QPoint at)
        : QObject(form)
        , m_form(form)
        , m_at(at)
    {
        form->installEventFilter(this);
        // The program may hear of the frame without an event of the window (its inside stays
        // where it was): it looks again now and then, for however long a busy manager takes.
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this] { Check(); });
        poll->start(PollMs);
        QTimer::singleShot(LongestMs, this, [this] { deleteLater(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Moved by the manager, or drawn or made active once on the screen.
        const QEvent::Type type = event->type();
        if (type == QEvent::Move || type == QEvent::Paint || type == QEvent::WindowActivate)
            Check();
        return false;
    }

private:
    void Check()
    {
        QWindow* handle = m_form->windowHandle();
        if (!handle || !m_form->testAttribute(Qt::WA_Mapped) || handle->frameMargins().isNull())
            return;
        // Framed: its inside where its frame was to go is the one mistake mended (any other
        // place is where the window was put since), by the place of its inside this time. A
        // busy manager may answer a move asked before the frame was known only after it framed
        // the window: the watch lasts a moment longer.
        if (m_form->geometry().topLeft() == m_at) {
            const QMargins frame = handle->frameMargins();
            handle->setPosition(m_at + QPoint(frame.left(), frame.top()));
        }
        if (!m_ending) {
            m_ending = true;
            QTimer::singleShot(LateAnswerMs, this, [this] { deleteLater(); });
        }
    }

    static constexpr int PollMs = 100;
    static constexpr int LateAnswerMs = 1000;
    static constexpr int LongestMs = 20000;
    QWidget* m_form;
    QPoint m_at;
    bool m_ending = false;
};

// A window shown again where it stood: the window manager is told that place as it maps the
// window, but not every manager reads it as the place of the frame, and a manager may frame it
// anew a moment later. For a second from its first showing framed, a frame put elsewhere is
// moved back there.
class FrameBackAt final : public QObject
{
public:
    FrameBackAt(QWidget* window, QPoint at)
        : QObject(window)
        , m_window(window)
        , m_at(at)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Move && type != QEvent::Paint && type != QEvent::WindowActivate)
            return false;
        QWindow* handle = m_window->windowHandle();
        if (!handle || !m_window->testAttribute(Qt::WA_Mapped) || handle->frameMargins().isNull())
            return false;
        if (!m_ending) {
            m_ending = true;
            QTimer::singleShot(1000, this, [this] { deleteLater(); });
        }
        if (m_window->frameGeometry().topLeft() != m_at)
            m_window->move(m_at);
        return false;
    }

private:
    QWidget* m_window;
    QPoint m_at;
    bool m_ending = false;
};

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
    if (QWindow* handle = form->isWindow() ? form->windowHandle() : nullptr) {
        handle->setFramePosition(at);
        const QObjectList children = form->children();
        for (QObject* child : children)
            if (auto* before = dynamic_cast<FrameGoesThere*>(child))
                delete before;
        if (form->isVisible() && handle->frameMargins().isNull())
            new FrameGoesThere(form, at);
    }
    // A form is centred before its texts are fitted: the fitting centres it again at the size
    // it then shows with, unless it was moved meanwhile.
    form->setProperty(CentredAtProperty, QRect(form->pos(), size));
}

void ShowsAgainAt(QWidget* window, QPoint frame)
{
    window->move(frame);
    if (QWindow* handle = window->isWindow() ? window->windowHandle() : nullptr)
        handle->setFramePosition(frame);
    const QObjectList children = window->children();
    for (QObject* child : children)
        if (auto* before = dynamic_cast<FrameBackAt*>(child))
            delete before;
    new FrameBackAt(window, frame);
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
