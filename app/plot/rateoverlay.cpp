/*
 * Computes overlay geometry in world units and the text of the bisector block, each from its
 * arguments alone. The measured rates take two passes, one for the common maximum and one for the
 * points, so that all wells share one scale.
 */
#include "app/plot/rateoverlay.h"

#include "core/testdata/session.h"
#include "core/text/numbertext.h"

#include <algorithm>
#include <cmath>

namespace quelmora::plot {

std::vector<std::vector<WorldPoint>> RateOverlayPoints(
    std::span<const double> times, const std::vector<std::vector<float>>& rates, double ymax)
{
    // A well's list may be shorter than the times; the index test comes first and makes the absent
    // tail count as missing.
    const auto measured = [&](const std::vector<float>& w, std::size_t i) {
        return i < w.size() && w[i] != MissingValue;
    };
    double qmax = -1E30;
    for (const std::vector<float>& w : rates)
        for (std::size_t i = 0; i < times.size(); ++i)
            if (measured(w, i))
                qmax = std::max(qmax, static_cast<double>(w[i]));
    std::vector<std::vector<WorldPoint>> out;
    // Also taken when nothing was measured, as qmax then still has its negative start value.
    if (!(qmax > 0))
        return out;
    for (const std::vector<float>& w : rates) {
        // Added even if it stays empty, so line k belongs to well k. With qmax 100 and ymax 6, a
        // rate of 50 lands at 2.
        std::vector<WorldPoint>& line = out.emplace_back();
        for (std::size_t i = 0; i < times.size(); ++i)
            // A time that is not positive has no logarithm to place it at.
            if (measured(w, i) && times[i] > 0)
                line.push_back({ std::log10(times[i]), w[i] * ymax * 2 / 3 / qmax });
    }
    return out;
}

std::vector<std::vector<WorldPoint>> StepOutlines(
    int stepCount, const std::vector<std::pair<std::string, std::string>>& rows, double ymin)
{
    const auto number = [](const std::string& cell) {
        return static_cast<double>(text::ParseSingle(cell).value_or(0.0F));
    };
    const int n = std::min(stepCount, static_cast<int>(rows.size()));
    std::vector<std::vector<WorldPoint>> out;
    double start = 0;
    for (int i = 0; i < n; ++i) {
        const double end = number(rows[static_cast<std::size_t>(i)].first);
        const double q = number(rows[static_cast<std::size_t>(i)].second);
        // Rows (10, 100) and (25, 60) give boxes over 0 to 10 and 10 to 25.
        out.push_back({ { start, ymin }, { start, q }, { end, q }, { end, ymin } });
        start = end;
    }
    return out;
}

std::string BisectBlockText(float xmax, float ymax)
{
    return "\"X_bisect\",\"Y_bisect\"\r\n0, 0\r\n" + text::GeneralNumberText(xmax) + ","
        + text::GeneralNumberText(ymax) + "\r\n/, /\r\n";
}

} // namespace quelmora::plot
