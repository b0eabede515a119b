#include "appearancecontrols.h"

#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/desktophints.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QVariant>

namespace quelmora {

namespace {
constexpr const char* CharsetProperty = "quelmoraCharset";

// Puts the window back above its dialog after a click into the dialog or its activation: the
// screen is looked at for a while, as the manager may raise the dialog late, after the program
// heard of the click (one request at a time).
class StaysAboveTheDialog final : public QObject
{
public:
    static constexpr int LookEveryMs = 100;
    static constexpr int LookForMs = 1500;
    static constexpr int AnswerMs = 300;

    StaysAboveTheDialog(QWidget* window, QWidget* dialog)
        : QObject(window)
        , m_window(window)
        , m_dialog(dialog)
    {
        m_look.setInterval(LookEveryMs);
        connect(&m_look, &QTimer::timeout, this, [this] { PutBack(); });
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool pressed = event->type() == QEvent::MouseButtonPress && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window() == m_dialog;
        const bool activated = watched == m_dialog && event->type() == QEvent::ActivationChange
            && m_dialog && m_dialog->isActiveWindow();
        if (pressed || activated) {
            m_since.start();
            if (!m_look.isActive())
                m_look.start();
        }
        return false;
    }

private:
    void PutBack()
    {
        if (m_since.elapsed() > LookForMs || !m_window || !m_dialog) {
            m_look.stop();
            return;
        }
        if (!m_window->isVisible() || m_window->isMinimized() || !m_dialog->isVisible()
            || (m_asked.isValid() && m_asked.elapsed() < AnswerMs)
            || !platform::MappedOnTheScreen(m_window) || !platform::MappedOnTheScreen(m_dialog)
            || platform::StandsAbove(m_window, m_dialog))
            return;
        platform::StackBelow(m_dialog, m_window);
        m_asked.start();
    }

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_dialog;
    QTimer m_look;
    QElapsedTimer m_since;
    QElapsedTimer m_asked;
};

} // namespace

FontSettings FontSettingsOf(const QWidget* control)
{
    const QFont f = control->font();
    FontSettings s;
    s.Name = f.family().toStdString();
    s.Size = static_cast<float>(f.pointSizeF());
    s.Bold = f.bold();
    s.Italic = f.italic();
    s.Underline = f.underline();
    s.Strikethrough = f.strikeOut();
    s.Color = platform::ValueOfColor(platform::ForeColor(control));
    return s;
}

void ApplyFontSettings(QWidget* control, const FontSettings& s)
{
    QFont f = control->font();
    // A record without a face name keeps the control's face: an empty family would fall back to
    // whatever face the font system picks first, often a serif one.
    if (!s.Name.empty())
        f.setFamily(QString::fromStdString(s.Name));
    if (s.Size > 0)
        f.setPointSizeF(s.Size);
    f.setBold(s.Bold);
    f.setItalic(s.Italic);
    f.setUnderline(s.Underline);
    f.setStrikeOut(s.Strikethrough);
    control->setFont(f);
    platform::SetForeColor(control, platform::ColorFromValue(s.Color));
}

LabelSettings LabelSettingsOf(const QLabel* label)
{
    const FontSettings font = FontSettingsOf(label);
    LabelSettings s;
    s.BackStyle = label->autoFillBackground() ? 1 : 0;
    s.BorderStyle = label->frameShape() == QFrame::NoFrame ? 0 : 1;
    s.FontName = font.Name;
    s.FontSize = font.Size;
    s.Bold = font.Bold;
    s.Italic = font.Italic;
    s.Underline = font.Underline;
    s.Strikethrough = font.Strikethrough;
    s.ForeColor = font.Color;
    const Qt::Alignment a = label->alignment();
    s.Alignment = a & Qt::AlignRight ? 1 : a & Qt::AlignHCenter ? 2 : 0;
    s.Charset = label->property(CharsetProperty).toInt();
    s.BackColor = platform::ValueOfColor(platform::BackColor(label));
    return s;
}

void ApplyLabelSettings(QLabel* label, const LabelSettings& s)
{
    FontSettings font;
    font.Name = s.FontName;
    font.Size = s.FontSize;
    font.Bold = s.Bold;
    font.Italic = s.Italic;
    font.Underline = s.Underline;
    font.Strikethrough = s.Strikethrough;
    font.Color = s.ForeColor;
    ApplyFontSettings(label, font);
    platform::SetBackColor(label, platform::ColorFromValue(s.BackColor));
    label->setAutoFillBackground(s.BackStyle == 1);
    label->setFrameShape(s.BorderStyle == 1 ? QFrame::Box : QFrame::NoFrame);
    if (s.BorderStyle == 1)
        label->setLineWidth(1);
    const Qt::Alignment horizontal = s.Alignment == 1 ? Qt::AlignRight
        : s.Alignment == 2                            ? Qt::AlignHCenter
                                                      : Qt::AlignLeft;
    label->setAlignment(horizontal | Qt::AlignTop);
    label->setProperty(CharsetProperty, s.Charset);
}

void WriteFontSettings(const QWidget* control, std::string& out)
{
    WriteFontSettings(FontSettingsOf(control), out);
}

void ReadFontSettings(QWidget* control, text::FreeFormatReader& in)
{
    ApplyFontSettings(control, ReadFontSettings(in));
}

void WriteLabelSettings(const QLabel* label, std::string& out)
{
    WriteLabelSettings(LabelSettingsOf(label), out);
}

void ReadLabelSettings(QLabel* label, text::FreeFormatReader& in)
{
    ApplyLabelSettings(label, ReadLabelSettings(in));
}

void SetAlwaysOnTop(QWidget* window, bool onTop)
{
    if (!onTop)
        return;
    // A window of no owner becomes the main window's, so that it goes with the main window.
    QWidget* owner = window->parentWidget();
    if (!owner)
        owner = platform::MainWindow();
    // Owned, it stays above its owner only; it has a title and a close box, but no minimise or
    // maximise button. A window whose design gives it no control box (it names its buttons and
    // no close button among them) keeps none: it closes with its mode.
    const Qt::WindowFlags own = window->windowFlags();
    const bool noControlBox = (own & Qt::CustomizeWindowHint) && !(own & Qt::WindowCloseButtonHint);
    constexpr Qt::WindowFlags dropped = Qt::WindowType_Mask | Qt::WindowStaysOnTopHint
        | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint;
    const Qt::WindowFlags flags = (own & ~dropped) | Qt::Tool | Qt::CustomizeWindowHint
        | Qt::WindowTitleHint | (noControlBox ? Qt::WindowFlags() : Qt::WindowCloseButtonHint);
    if (owner != window->parentWidget() || flags != window->windowFlags()) {
        // Changing the flags forgets where the window was put; a place or size given before
        // stays.
        const QPoint place = window->pos();
        const QSize size = window->size();
        const bool moved = window->testAttribute(Qt::WA_Moved);
        const bool resized = window->testAttribute(Qt::WA_Resized);
        window->setParent(owner, flags);
        if (resized)
            window->resize(size);
        if (moved)
            window->move(place);
    }
    ShowToolWindow(window);
}

void ShowToolWindow(QWidget* window)
{
    if (!window)
        return;
    if (window->windowState() & Qt::WindowMinimized)
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
}

void KeepAboveTheDialog(QWidget* window)
{
    QWidget* dialog = window && window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!dialog || dialog == window)
        return;
    new StaysAboveTheDialog(window, dialog);
}

} // namespace quelmora
