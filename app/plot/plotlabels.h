#pragma once

// How a label of the plot is printed into the composed picture: its caption split into lines
// and the place of each line by the label's alignment. Plain C++; the plot window measures the
// texts and prints them.

#include <string>
#include <string_view>
#include <vector>

namespace quelmora::plot {

// The lines of a caption: split at CR LF, a lone CR or a lone LF, so no line holds a control
// character of the line break; a final line break starts no further line.
std::vector<std::string> SplitLabelLines(std::string_view caption);

// Left edge of a line of width `textWidth` in a label box at `left` of `width`: alignment 0
// left, 1 right, 2 centred.
double LabelLineX(int alignment, double left, double width, double textWidth);

} // namespace quelmora::plot
