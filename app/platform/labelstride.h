#pragma once
// Thinning a row of tick labels: plain geometry shared by every plot (the main and small plots,
// the series plot, the logger's plots), kept below them all and free of the toolkit.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace quelmora::platform {

// Fixed tick labels carry every digit of the whole part: from this magnitude on they would be
// wider than any room a plot keeps for them beside a plot area (and their digits past single
// precision mean nothing), so an axis that reaches it is labelled in exponent form, with the same
// decimals, whatever its options say.
inline constexpr double FixedLabelLimit = 1e10;
inline bool LabelsNeedExponent(double min, double max)
{
    return std::max(std::fabs(min), std::fabs(max)) >= FixedLabelLimit;
}

// Which labels of a row of tick labels to print so that neighbours keep at least `blank` (at
// least one pixel) between them, both ends of the row keeping theirs, since a reader takes the
// axis's extent from them: every k-th from the first and the last, for the smallest k that spaces
// them, a label of the stride that would run into the last one giving way to it. Where even the
// two ends alone would touch, the first one alone. `spans` are the labels' low and high ends in
// order along the axis; the answer says, label by label, whether it is printed.
inline std::vector<bool> KeptLabels(
    const std::vector<std::pair<double, double>>& spans, double blank)
{
    blank = std::max(1.0, blank);
    const size_t n = spans.size();
    std::vector<bool> kept(n, false);
    const auto pick = [&](size_t every) {
        std::fill(kept.begin(), kept.end(), false);
        for (size_t k = 0; k < n; k += every)
            kept[k] = true;
        // The last label stays; those of the stride too close before it give way (the first one
        // never does).
        for (size_t k = n - 1; k-- > 1;)
            if (kept[k]) {
                if (spans[n - 1].first - spans[k].second >= blank)
                    break;
                kept[k] = false;
            }
        kept[n - 1] = true;
        double end = -1e300;
        for (size_t k = 0; k < n; ++k) {
            if (!kept[k])
                continue;
            if (spans[k].first - end < blank)
                return false;
            end = spans[k].second;
        }
        return true;
    };
    for (size_t every = 1; every < n; ++every)
        if (pick(every))
            return kept;
    std::fill(kept.begin(), kept.end(), false);
    if (n > 0)
        kept[0] = true;
    return kept;
}

} // namespace quelmora::platform
