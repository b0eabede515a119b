#pragma once

#include <optional>
#include <string>

// What the boxes of the dimensions dialog and of the scale dialog do with their texts when they
// are left, without Qt.
namespace quelmora::amodel {

// The section share, %: the absolute value of its whole part ("-12.7" gives "12").
std::string SectionShareOnLeave(const std::string& text);
// The grid block of the section: 0 or less gives 1, then its whole part, at most maximum.
std::string SectionBlockOnLeave(const std::string& text, int maximum);
// The line width of the boundaries while typed: its whole part, at least 1.
std::string LineWidthOnChange(const std::string& text);
// An end of the boundary line left outside the model's extent on its axis: below the origin
// it takes the origin box's text, above the far edge the far edge; nothing when it lies inside
// (the box keeps its text and nothing is redrawn).
std::optional<std::string> BoundEndOnLeave(
    const std::string& text, const std::string& originText, double origin, double extent);
// A limit box of the scale dialog stays within [origin, origin + extent]; the text shows the
// single-precision value with ".".
std::string LimitOnLeave(const std::string& text, double origin, double extent);
// The limits of the visible window are accepted only when X2 > X1 and Y2 > Y1.
bool LimitsAccepted(double x1, double y1, double x2, double y2);
std::string LimitsMessage(bool english);

} // namespace quelmora::amodel
