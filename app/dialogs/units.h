#pragma once

#include "app/platform/popupline.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quelmora {

// Inside the program times are in days, rates in m3/d and lengths in metres; other units are
// for the screen only. A display value is the internal value times the factor.

// Days to the display time unit: 86400 (0 seconds), 1440 (1 minutes), 24 (2 hours), 1 (3 days);
// 0 for any other index.
int32_t TimeUnitFactor(int timeUnitIndex);

// m3/d to rate unit 0..7 (m3/d, m3/h, m3/min, m3/s, l/d, l/h, l/min, l/s); 0 for any other index.
double RateUnitFactor(int rateUnitIndex);

// Caption of rate unit 0..7 ("m ^ 3 / day", "l / s" ...); empty for any other index.
std::string RateUnitCaption(int rateUnitIndex, bool english);

// Lines of the time popup, in menu order. The four unit lines are the items the user can
// choose; the two logarithm lines only show values.
enum TimeItem { M1_d = 0, M1_h = 1, M1_min = 2, M1_s = 3, M1_lgt = 4, M1_lnt = 5 };

// Display popups: one value shown in several units; nothing is read back.
platform::PopupLines TimeUnitsPopupLines(double days, bool english);
platform::PopupLines DistanceUnitsPopupLines(double metres, bool english);
platform::PopupLines DrawdownUnitsPopupLines(double metres, bool english);
// Ids 1..8 are the rate items (unit index + 1).
platform::PopupLines RateUnitsPopupLines(double m3PerDay, bool english);

// Conversion popups of a text box: the lines shown, and the box's new text for the chosen id
// (nothing when the box is to be left alone: no choice, the unit that needs no conversion, or
// a number beyond the range that can be held).
platform::PopupLines TimeToDaysPopupLines(bool english);
std::optional<std::string> TimeToDaysResult(std::string_view boxText, int chosen);
platform::PopupLines TimeToYearsPopupLines(bool english);
std::optional<std::string> TimeToYearsResult(std::string_view boxText, int chosen);
platform::PopupLines LgTimePopupLines(bool english);
std::optional<std::string> LgTimeResult(std::string_view boxText, int chosen);
platform::PopupLines RateToDayPopupLines(bool english);
std::optional<std::string> RateToDayResult(std::string_view boxText, int chosen);

} // namespace quelmora
