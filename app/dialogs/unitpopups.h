#pragma once

class QLineEdit;
class QWidget;

namespace quelmora {

// Display popups: one value (days, metres, m3/d) shown in several units, in the interface
// language of the process session. Nothing is read back.
void TimeUnitsPopup(double days);
void DistanceUnitsPopup(double metres);
void DrawdownUnitsPopup(double metres);
void RateUnitsPopup(double m3PerDay);

// Conversion popups: the number in the box, typed in a unit the user chooses, becomes days,
// years, lg(days) or m3/d. An empty box gives no popup (LgTimeUnitsPopup opens for it too).
void TimeUnitsPopupText(QLineEdit* box);
void TimeUnitsPopupYears(QLineEdit* box);
void LgTimeUnitsPopup(QLineEdit* box);
void RateUnitsPopupText(QLineEdit* box);

// Opens a box's popups from the mouse: a press with Shift alone held opens its conversion popup,
// one with Ctrl alone the display popup of its value (not for an empty box; with
// ShiftCtrlEmptyToo an empty box shows its value 0 too); a press with any other keys held does
// nothing. With RightButton a right press opens the display popup instead (and no context menu).
enum class UnitKind { Time, TimeYears, LgTime, Rate, Distance, Drawdown };
enum class UnitPopupTrigger { ShiftCtrl, ShiftCtrlEmptyToo, RightButton };
void AttachUnitPopups(
    QLineEdit* box, UnitKind kind, UnitPopupTrigger trigger = UnitPopupTrigger::ShiftCtrl);

} // namespace quelmora
