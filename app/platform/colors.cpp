#include "colors.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace quelmora::platform {

namespace {

QPalette::ColorRole SystemRole(int index)
{
    switch (index) {
    case 5:
        return QPalette::Base;
    case 7:
    case 9:
    case 19:
        return QPalette::WindowText;
    case 8:
        return QPalette::Text;
    case 13:
        return QPalette::Highlight;
    case 14:
        return QPalette::HighlightedText;
    case 15:
        return QPalette::Button;
    case 16:
    case 12:
        return QPalette::Dark;
    case 17:
        return QPalette::PlaceholderText;
    case 18:
        return QPalette::ButtonText;
    case 20:
        return QPalette::Light;
    case 21:
        return QPalette::Shadow;
    case 22:
        return QPalette::Midlight;
    case 23:
        return QPalette::ToolTipText;
    case 24:
        return QPalette::ToolTipBase;
    default:
        return QPalette::Window;
    }
}

bool IsTextInput(const QWidget* control)
{
    return qobject_cast<const QLineEdit*>(control)
        || qobject_cast<const QAbstractScrollArea*>(control);
}

} // namespace

QColor ColorFromValue(int32_t value)
{
    if (value < 0)
        return QApplication::palette().color(SystemRole(value & 0xFF));
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int32_t ValueOfColor(const QColor& color)
{
    const QColor c = color.toRgb();
    return c.red() + 256 * c.green() + 65536 * c.blue();
}

void SetBackColor(QWidget* control, const QColor& color)
{
    QPalette p = control->palette();
    p.setColor(QPalette::Window, color);
    p.setColor(QPalette::Base, color);
    const bool button
        = qobject_cast<const QPushButton*>(control) || qobject_cast<const QToolButton*>(control);
    if (button)
        p.setColor(QPalette::Button, color);
    control->setPalette(p);
    // The style shades a button's face from its palette (a pure red comes out pink, and a
    // colour given as a style sheet background no better): a colour button draws a plain face
    // in the colour it holds, inside a thin frame, as high as a button of the style.
    if (button)
        control->setStyleSheet(QStringLiteral(
            "background-color: %1; border: 1px solid palette(dark); padding: 3px 4px;")
                                   .arg(color.name()));
    if (!IsTextInput(control))
        control->setAutoFillBackground(true);
}

QColor BackColor(const QWidget* control)
{
    // A control's colours are its own whether or not a held main window has disabled it: the
    // disabled group is only how the toolkit greys it on screen.
    return control->palette().color(
        QPalette::Active, IsTextInput(control) ? QPalette::Base : QPalette::Window);
}

void SetForeColor(QWidget* control, const QColor& color)
{
    QPalette p = control->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::ButtonText, color);
    control->setPalette(p);
}

QColor ForeColor(const QWidget* control)
{
    return control->palette().color(
        QPalette::Active, IsTextInput(control) ? QPalette::Text : QPalette::WindowText);
}

} // namespace quelmora::platform
