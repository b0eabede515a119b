/*
 * Turns cursor keys into changes of the mode values and tells the caller what to do next. The
 * steps and position live in the caller's ModeValues between keys, and a step of 0 there means the
 * cursor has not started.
 */
#include "app/plot/stepcursor.h"

#include "core/text/numbertext.h"

namespace quelmora::plot {

StepCursorAction ApplyStepCursorKey(int key, const WorldRange& w, ModeValues& m, double pointX,
    double pointY, double atX, double atY)
{
    const auto resetSteps = [&] {
        // An X range of 0 to 100 gives a step of 2.
        m.CursorStepX = static_cast<float>((w.Xmax - w.Xmin) / 50);
        m.CursorStepY = static_cast<float>((w.Ymax - w.Ymin) / 35);
    };
    // Runs before the key is applied, so a first Left ends one step left of the data point.
    if (m.CursorStepX == 0) {
        resetSteps();
        m.CursorX = static_cast<float>(pointX);
        m.CursorY = static_cast<float>(pointY);
    }
    switch (key) {
    case keys::Enter:
        m.CursorX = static_cast<float>(atX);
        m.CursorY = static_cast<float>(atY);
        // Asks for a write without a redraw, unlike a click, which does the reverse.
        return { false, true };
    case StepCursorClick:
        m.CursorX = static_cast<float>(atX);
        m.CursorY = static_cast<float>(atY);
        return { true, false };
    case StepCursorPoint:
        m.CursorX = static_cast<float>(pointX);
        m.CursorY = static_cast<float>(pointY);
        return { true, true };
    case keys::Left:
        m.CursorX -= m.CursorStepX;
        return { true, false };
    case keys::Right:
        m.CursorX += m.CursorStepX;
        return { true, false };
    case keys::Up:
        m.CursorY += m.CursorStepY;
        return { true, false };
    case keys::Down:
        m.CursorY -= m.CursorStepY;
        return { true, false };
    case keys::Digit1:
        // The cursor itself stays put, so neither action is requested.
        m.CursorStepX /= 2;
        m.CursorStepY /= 2;
        return {};
    case keys::Digit2:
        m.CursorStepX *= 2;
        m.CursorStepY *= 2;
        return {};
    case keys::Digit3:
        resetSteps();
        return {};
    default:
        return {};
    }
}

std::string StepCellText(float value)
{
    std::string s = text::NumberText(value);
    const std::size_t first = s.find_first_not_of(' ');
    // Text of nothing but blanks gives an empty cell.
    return first == std::string::npos ? std::string() : s.substr(first);
}

// Rows count from 0: of 5 rows, 3 leads to 4 and 4 stays.
int StepRowAfterWrite(int row, int rows) { return row < rows - 1 ? row + 1 : row; }

} // namespace quelmora::plot
