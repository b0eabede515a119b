#pragma once

#include <array>
#include <string>
#include <vector>

namespace quelmora {

// Typing numbers straight into grid cells. The owning window keeps one edit text per grid:
// what has been typed into the current cell since it was entered. It is emptied whenever a
// cell is entered and whenever the grid loses the focus; these rules change it in place, and
// the current cell always shows it.

// Longest cell text, in characters.
inline constexpr size_t CellTextLimit = 13;

// Cuts the edit text to 13 characters and replaces a value beyond +-1E+30 by "1E+30" or
// "-1E+30" and a non-zero magnitude below 1E-30 by "0" (typed-number rule, no comma step, so
// "1,5" stays as typed). Returns the text the cell shows, which is the edit text itself.
const std::string& StoreGridCellText(std::string& editText);

// Key-down: Backspace (8) drops the last character (a text of fewer than two characters becomes
// empty), Delete (46) empties the text; then the text is stored. Returns false for any other
// key, which changes nothing.
bool GridKeyDownEdit(int keyCode, std::string& editText);

// Whether a key's character is typing: not a control character (below 32, DEL and the C1
// range). The toolkit gives some keys a control character as their text (Delete gives DEL); a
// cell cannot show one.
bool IsTypedCharacter(char32_t character);

// Key-press: Enter (13), Backspace (8) and Esc (27) do nothing; any other character is appended
// and the text stored. Letters are stored as typed; a control character is not (see
// IsTypedCharacter). Returns false when nothing was done.
bool GridKeyPressEdit(char32_t character, std::string& editText);

// The time typed in time column `column` (1 days, 2 hours, 3 minutes, 4 seconds) in all four
// units, single precision, index 1..4; the typed column and every value of a column outside
// 1..4 stay 0. The text's commas become dots first (the caller's text too).
std::array<float, 5> ConvertTimeUnits(std::string& text, int column);

// The texts of the four time cells of a row after `text` was typed in `column`: an empty or
// blank text empties all four cells (index 1..4); otherwise every column but the typed one gets
// its value in the short text form, and the typed column's entry is left empty here (the caller
// does not touch that cell). Nothing when `column` is not a time column, so a call from another
// column cannot overwrite a row's times with zeros.
struct TimeColumnUpdate
{
    std::array<std::string, 5> texts;
    std::array<bool, 5> write {}; // which of the columns 1..4 are written
};
bool TimeColumnTexts(const std::string& text, int column, TimeColumnUpdate& update);

// A range of cells as tab-separated text: cells of a row joined by tabs, every row (the last
// too) ended by CR LF.
std::string GridRangeText(const std::vector<std::vector<std::string>>& rows);

} // namespace quelmora
