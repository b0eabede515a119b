#pragma once

// The step-rate cursor on the "Q - t" plot without Qt: the keys that move it, and the text and
// row it writes into the rate-step table.

#include "app/plot/plotmodes.h"
#include "app/plot/straightline.h"

#include <string>

namespace quelmora::plot {

// Key codes of the cursor besides the ordinary ones: a Shift+click, and Ctrl+Enter.
inline constexpr int StepCursorClick = -1;
inline constexpr int StepCursorPoint = -2;

struct StepCursorAction
{
    bool Redraw = false; // the cross moves to the cursor
    bool Write = false; // the cursor goes into the current table row
};

// Applies one cursor key to the steps and the cursor (CursorStepX/Y, CursorX/Y of the mode
// values). The first key starts the cursor at the current data point (pointX, pointY); Enter and
// a click take the world point (atX, atY). The cursor may leave the plot.
StepCursorAction ApplyStepCursorKey(int key, const WorldRange& w, ModeValues& m, double pointX,
    double pointY, double atX = 0, double atY = 0);

// The table text of a cursor coordinate: plain decimal, point separator, no leading blank.
std::string StepCellText(float value);

// The row after writing row `row` of `rows`: the next one, or the last one again.
int StepRowAfterWrite(int row, int rows);

} // namespace quelmora::plot
