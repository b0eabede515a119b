#include "app/dialogs/updown.h"

#include "core/text/numbertext.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace quelmora {

namespace {

// The width the program's up-downs have always had beside their boxes.
constexpr int ArrowWidth = 18;

// An arrow that tells when the mouse lets go of it once the click of that release is handled.
class Arrow final : public QToolButton
{
public:
    Arrow(QWidget* parent, std::function<void()> letGo)
        : QToolButton(parent)
        , m_letGo(std::move(letGo))
    { }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const bool left = event->button() == Qt::LeftButton;
        const QPointer<Arrow> alive = this;
        QToolButton::mouseReleaseEvent(event);
        if (alive && left)
            m_letGo();
    }

private:
    std::function<void()> m_letGo;
};

} // namespace

UpDown::UpDown(
    QLineEdit* buddy, const QString& name, int minimum, int maximum, int step, QWidget* parent)
    : QWidget(parent ? parent : buddy->parentWidget())
    , m_buddy(buddy)
    , m_buddyObject(buddy)
    , m_minimum(minimum)
    , m_maximum(std::max(minimum, maximum))
    , m_step(std::max(step, 1))
{
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto arrow = [this, layout](Qt::ArrowType type, int direction) {
        auto* b = new Arrow(this, [this] { emit Released(); });
        b->setArrowType(type);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        layout->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, direction] { StepBy(direction); });
        return b;
    };
    m_up = arrow(Qt::UpArrow, 1);
    m_down = arrow(Qt::DownArrow, -1);
    buddy->installEventFilter(this);
}

void UpDown::SetRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = std::max(minimum, maximum);
}

void UpDown::SetStep(int step) { m_step = std::max(step, 1); }

void UpDown::StepBy(int steps)
{
    if (!m_buddy)
        return;
    emit AboutToStep();
    double shown = text::TypedNumber(m_buddy->text().toStdString());
    if (std::isnan(shown))
        shown = 0.0;
    const double low = m_minimum;
    const double high = m_maximum;
    // A number outside the range steps to the end it is stepped towards: the first step up from
    // a row typed below the first one the box keeps shows that first one. A step away from the
    // range leaves the number as it is, so an arrow never moves a number against its direction
    // (the box's own rule reads a typed number once it is left).
    double to = shown;
    if (shown > high)
        to = steps < 0 ? high : shown;
    else if (shown < low)
        to = steps > 0 ? low : shown;
    else
        to = std::clamp(shown + double(steps) * m_step, low, high);
    if (to == shown)
        return;
    const QString text = QString::number(to, 'g', 15);
    if (text == m_buddy->text())
        return;
    m_buddy->setText(text);
    emit Stepped();
}

QSize UpDown::sizeHint() const
{
    return { ArrowWidth, m_buddy ? m_buddy->sizeHint().height() : 20 };
}

bool UpDown::eventFilter(QObject* watched, QEvent* event)
{
    // Up and Down in the box step it, as the arrows do; the box's other keys stay its own.
    // The watched object is compared as an object: the box may be in its destruction, no longer
    // a QLineEdit, when its last events come.
    if (event->type() == QEvent::KeyPress && watched == m_buddyObject && m_buddy && isEnabled()
        && !m_buddy->isReadOnly()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods == Qt::NoModifier && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            StepBy(key->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quelmora
