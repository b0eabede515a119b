/*
 * Breaks a label's caption into lines and gives each line's left edge within the label box, so
 * that every line is aligned separately.
 */
#include "plotlabels.h"

#include "core/text/encoding.h"

namespace quelmora::plot {

std::vector<std::string> SplitLabelLines(std::string_view caption)
{
    return text::SplitLines(caption);
}

double LabelLineX(int alignment, double left, double width, double textWidth)
{
    switch (alignment) {
    case 1:
        return left + width - textWidth;
    case 2:
        return left + (width - textWidth) / 2;
    default:
        return left;
    }
}

} // namespace quelmora::plot
