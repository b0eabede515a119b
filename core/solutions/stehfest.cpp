/*
 * Builds the Stehfest weights from factorials and checks the number of terms. Invert in the header
 * multiplies these weights with samples of the transform, so table and term count must come from
 * the same n.
 */
#include "stehfest.h"

#include "evalerror.h"

#include <cmath>
#include <string>

namespace quelmora::stehfest {

double Ln2() { return std::log(2.0); }

int TermCount(double option, int maxTerms)
{
    const double rounded = std::nearbyint(option);
    if (!(rounded >= 2.0 && rounded <= maxTerms) || std::fmod(rounded, 2.0) != 0.0)
        throw EvaluationError("Stehfest inversion: the number of terms must be even, from 2 to "
            + std::to_string(maxTerms));
    return static_cast<int>(rounded);
}

void StehfestWeights(int n, std::span<double> weights)
{
    // 170! is the largest factorial a double can hold, which caps n and sizes the two tables
    // below.
    if (n < 2 || n % 2 != 0 || n > 170 || static_cast<std::size_t>(n) + 1 > weights.size())
        throw EvaluationError("Stehfest weights: no weights for " + std::to_string(n) + " terms");
    const int nh = n / 2;
    // g[k] = k! for k = 0..n (0! = 1), as a running product.
    std::array<double, 171> g {};
    g[0] = 1.0;
    g[1] = 1.0;
    for (int k = 2; k <= n; ++k)
        g[static_cast<std::size_t>(k)] = k * g[static_cast<std::size_t>(k - 1)];
    const auto fact = [&g](int k) { return g[static_cast<std::size_t>(k)]; };
    std::array<double, 86> h {};
    h[1] = 2.0 / fact(nh - 1);
    for (int k = 2; k <= nh; ++k)
        h[static_cast<std::size_t>(k)] = std::pow(static_cast<double>(k), nh) * fact(2 * k)
            / (fact(nh - k) * fact(k) * fact(k - 1));
    for (double& w : weights)
        w = 0.0;
    for (int i = 1; i <= n; ++i) {
        double sum = 0.0;
        // These limits keep i - k and 2k - i from going negative as factorial indices, and k
        // within the filled part of h.
        const int first = (i + 1) / 2;
        const int last = i < nh ? i : nh;
        for (int k = first; k <= last; ++k)
            sum += h[static_cast<std::size_t>(k)] / (fact(i - k) * fact(2 * k - i));
        // For n = 2, h[1] is 2 and the weights come out as 2 and -2.
        weights[static_cast<std::size_t>(i)] = (i + nh) % 2 == 0 ? sum : -sum;
    }
}

} // namespace quelmora::stehfest
