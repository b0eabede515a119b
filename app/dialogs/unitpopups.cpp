/*
 * Ties text boxes to the unit popups, whose lines and results are worked out elsewhere as plain
 * text. An event filter on the box turns a mouse press into one of two paths: Display reads the
 * box and shows its value in several units, while Conversion lets the user pick the unit of the
 * typed number and writes the result back. Both end in Popup, which hands the lines to the
 * platform's popup service over the main window.
 */
#include "unitpopups.h"

#include "app/dialogs/units.h"
#include "app/platform/appstate.h"
#include "app/platform/services.h"
#include "core/text/numbertext.h"

#include <QEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>

#include <optional>
#include <string>

namespace quelmora {

namespace {

bool English() { return platform::AppSession().IsEnglish; }

int Popup(const platform::PopupLines& lines)
{
    return platform::Services().Popups->Popup(platform::MainWindow(), lines);
}

using Lines = platform::PopupLines (*)(bool);
using Result = std::optional<std::string> (*)(std::string_view, int);

// lines and result must belong to the same popup, since the id of the line chosen is all that
// passes between them. The text is taken before the popup opens. "36" with the hours line becomes
// 36 / 24 = 1.5 days; when result gives nothing, the box is not touched.
void Convert(QLineEdit* box, Lines lines, Result result, bool emptyToo)
{
    const std::string text = box->text().toStdString();
    if (text.empty() && !emptyToo)
        return;
    const int chosen = Popup(lines(English()));
    if (const auto changed = result(text, chosen))
        box->setText(QString::fromStdString(*changed));
}

double BoxValue(const QLineEdit* box) { return text::TypedNumber(box->text().toStdString()); }

void Display(QLineEdit* box, UnitKind kind, bool emptyToo)
{
    // Blanks alone count as an empty box here.
    if (box->text().trimmed().isEmpty() && !emptyToo)
        return;
    const double value = BoxValue(box);
    switch (kind) {
    case UnitKind::Time:
    case UnitKind::TimeYears:
    case UnitKind::LgTime:
        TimeUnitsPopup(value);
        break;
    case UnitKind::Rate:
        RateUnitsPopup(value);
        break;
    case UnitKind::Distance:
        DistanceUnitsPopup(value);
        break;
    case UnitKind::Drawdown:
        DrawdownUnitsPopup(value);
        break;
    }
}

// Distance and drawdown have no conversion, yet the filter still swallows their Shift press.
void Conversion(QLineEdit* box, UnitKind kind)
{
    switch (kind) {
    case UnitKind::Time:
        TimeUnitsPopupText(box);
        break;
    case UnitKind::TimeYears:
        TimeUnitsPopupYears(box);
        break;
    case UnitKind::LgTime:
        LgTimeUnitsPopup(box);
        break;
    case UnitKind::Rate:
        RateUnitsPopupText(box);
        break;
    case UnitKind::Distance:
    case UnitKind::Drawdown:
        break;
    }
}

// The keys a press is told apart by: Shift alone, Ctrl alone, or another state.
Qt::KeyboardModifiers HeldKeys(const QMouseEvent* mouse)
{
    return mouse->modifiers()
        & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// Owned by the box it watches, so it goes when the box does.
class UnitPopupFilter final : public QObject
{
public:
    UnitPopupFilter(QLineEdit* box, UnitKind kind, UnitPopupTrigger trigger)
        : QObject(box)
        , m_kind(kind)
        , m_trigger(trigger)
    {
        // The context menu reaches the box as an event of its own, so swallowing the press would
        // not keep it away.
        if (trigger == UnitPopupTrigger::RightButton)
            box->setContextMenuPolicy(Qt::NoContextMenu);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        // The cast holds because AttachUnitPopups installs the filter on line edits only.
        auto* box = static_cast<QLineEdit*>(watched);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_trigger == UnitPopupTrigger::RightButton) {
            if (mouse->button() != Qt::RightButton)
                return false;
            Display(box, m_kind, false);
            return true;
        }
        // Compared as a whole, so Shift and Ctrl together match neither case and the press goes on
        // to the box. Which mouse button was pressed plays no part here.
        const Qt::KeyboardModifiers keys = HeldKeys(mouse);
        if (keys == Qt::ShiftModifier) {
            Conversion(box, m_kind);
            return true;
        }
        if (keys == Qt::ControlModifier) {
            Display(box, m_kind, m_trigger == UnitPopupTrigger::ShiftCtrlEmptyToo);
            return true;
        }
        return false;
    }

private:
    UnitKind m_kind;
    UnitPopupTrigger m_trigger;
};

} // namespace

void TimeUnitsPopup(double days) { Popup(TimeUnitsPopupLines(days, English())); }
void DistanceUnitsPopup(double metres) { Popup(DistanceUnitsPopupLines(metres, English())); }
void DrawdownUnitsPopup(double metres) { Popup(DrawdownUnitsPopupLines(metres, English())); }
void RateUnitsPopup(double m3PerDay) { Popup(RateUnitsPopupLines(m3PerDay, English())); }

void TimeUnitsPopupText(QLineEdit* box)
{
    Convert(box, TimeToDaysPopupLines, TimeToDaysResult, false);
}

void TimeUnitsPopupYears(QLineEdit* box)
{
    Convert(box, TimeToYearsPopupLines, TimeToYearsResult, false);
}

// An empty box is let through because LgTimeResult, unlike the other result functions, accepts an
// empty text.
void LgTimeUnitsPopup(QLineEdit* box) { Convert(box, LgTimePopupLines, LgTimeResult, true); }

void RateUnitsPopupText(QLineEdit* box)
{
    Convert(box, RateToDayPopupLines, RateToDayResult, false);
}

void AttachUnitPopups(QLineEdit* box, UnitKind kind, UnitPopupTrigger trigger)
{
    // A second call for the same box adds a second filter; Qt asks the newest first, and a press
    // it swallows never reaches the older one.
    box->installEventFilter(new UnitPopupFilter(box, kind, trigger));
}

} // namespace quelmora
