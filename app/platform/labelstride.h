#pragma once
// Thinning a row of tick labels: plain geometry shared by every plot (the main and small plots,
// the series plot, the logger's plots), kept below them all and free of the toolkit.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace quelmora::platform {

// Which labels of a row of tick labels to print so that neighbours keep at least `blank` (at
// least one pixel) between them: every k-th from the first, for the smallest such k. `spans` are
// the labels' left and right ends in order along the axis.
inline size_t LabelStride(const std::vector<std::pair<double, double>>& spans, double blank)
{
    blank = std::max(1.0, blank);
    const auto spaced = [&](size_t every) {
        double end = -1e300;
        for (size_t k = 0; k < spans.size(); k += every) {
            if (spans[k].first - end < blank)
                return false;
            end = spans[k].second;
        }
        return true;
    };
    size_t every = 1;
    while (every < spans.size() && !spaced(every))
        ++every;
    return every;
}

} // namespace quelmora::platform
