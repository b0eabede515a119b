#pragma once

class QTableView;

namespace quelmora {

// Keeps the fixed header cells of a grid in view: its first `rows` rows stay at the top of the
// grid while it scrolls down, its first `columns` columns at its left while it scrolls across, and
// their corner in place, as a grid control's fixed rows and columns do. The grid keeps what it
// holds: the header cells are still its cells (row 0 and column 0 for one of each), read and
// written there, and every index stays what it was.
//
// They are shown by views laid over the grid's edges that share its model and its selection and
// follow its scrolling, column widths, row heights and font. A click, a double click, the wheel or
// a tool tip over them reaches the grid as over those cells themselves; they never take the keys.
// Moved by keys or by the program, the current cell is scrolled out from under them; a cell the
// mouse makes current stays where the user sees it, so that a double click on the part of a cell
// left in sight takes that cell. A cell edited (an editor opened over it, a value typed into it)
// is scrolled out from under them, and they stay in view while it is edited; an editor over a
// header cell itself is shown with the cell unscrolled instead. Called again, it sets the counts
// anew; 0 and 0 lets the header cells scroll away again.
void KeepFixedCellsInView(QTableView* grid, int rows = 1, int columns = 1);

} // namespace quelmora
