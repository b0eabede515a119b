#pragma once

// Numerical inversion of Laplace transforms by the Stehfest (1970) algorithm: the one weight
// rule and inversion sum of every Laplace-domain solution of the analytical core.
//
// f(t) = (ln 2 / t) sum over i = 1..N of V(i) F(i ln 2 / t), N even. The weights alternate in
// sign and grow quickly with N (largest about 2E4 at N = 8, 8E6 at N = 12, 2E12 at N = 20): the
// relative error of F is amplified by about that much, which limits N in double precision; the
// usual choice is 8 to 12.
// Stehfest, H. (1970), Algorithm 368: Numerical inversion of Laplace transforms, Comm. ACM
// 13(1), 47-49.

#include <array>
#include <cstddef>
#include <span>

namespace quelmora::stehfest {

// ln 2, computed (not a literal) as every inversion here uses it.
double Ln2();

// The number of terms N of an option value (the solver options hold it as a double): the
// nearest whole number, halves to the even neighbour. EvaluationError when that is not an even
// number from 2 to maxTerms (no valid weights exist for it).
int TermCount(double option, int maxTerms);

// Fills weights[1..n] with the Stehfest weights V(1..n) for an even n >= 2; weights[0] and the
// entries beyond n are set to 0. EvaluationError for an odd n, n < 2, or n + 1 > weights.size().
void StehfestWeights(int n, std::span<double> weights);

// A weight table indexed 0..MaxN, as each solution keeps it.
template <std::size_t MaxN> using WeightTable = std::array<double, MaxN + 1>;

// The weights V(0..MaxN) for n terms, V(0) and those beyond n being 0; the errors of
// StehfestWeights.
template <std::size_t MaxN> WeightTable<MaxN> Weights(int n)
{
    WeightTable<MaxN> v {};
    StehfestWeights(n, v);
    return v;
}

// The inversion sum f(t) = (ln 2 / t) sum V(i) F(i ln 2 / t) for weights[1..n], t > 0.
template <typename Transform>
double Invert(Transform&& transform, double t, std::span<const double> weights, int n)
{
    const double ln2 = Ln2();
    double sum = 0.0;
    for (int i = 1; i <= n; ++i)
        sum += weights[static_cast<std::size_t>(i)] * transform(i * ln2 / t);
    return ln2 / t * sum;
}

} // namespace quelmora::stehfest
