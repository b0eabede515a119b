/*
 * Recovers a function value at time t from samples of its Laplace transform along a vertical line.
 * The samples are the coefficients of a power series in z, which is summed either through an
 * epsilon table or through a continued fraction. The fraction's coefficients do not depend on t,
 * so a caller may keep D and ask for further times with the same transform, alpha, T and N.
 */
#include "dehoog.h"

#include <cmath>

namespace quelmora::dorv {

void DeHoogInvert(double t, double alpha, double T, int N, double& f, const LaplaceFunction& F,
    int METHOD, int recompute, std::vector<std::complex<double>>& D,
    std::vector<std::complex<double>>& E)
{
    using Complex = std::complex<double>;
    constexpr double Pi = 3.141592653589793;
    if (N < 2)
        return;
    // An even M is needed because the estimates of the epsilon table stand at even positions: N =
    // 5 gives M = 4.
    const int M = N - (N % 2);
    if (static_cast<int>(D.size()) < M + 1)
        D.resize(M + 1);
    if (static_cast<int>(E.size()) < M + 1)
        E.resize(M + 1);
    const double h = Pi / T;
    const Complex z(std::cos(Pi * t / T), std::sin(Pi * t / T));
    Complex v;
    // METHOD 1 samples the transform on every call, since its table is built from powers of z and
    // so depends on t.
    if (METHOD == 1 || recompute == 1) {
        Complex p(alpha, 0.0);
        // The zeroth term of the Fourier series enters with half weight.
        const Complex a0 = F(p) / 2.0;
        p = Complex(alpha, p.imag() + h);
        Complex previous = F(p);
        Complex w;
        if (METHOD == 1) {
            E[0] = a0 + previous * z;
            E[1] = 1.0 / (previous * z);
            w = z;
        } else {
            D[0] = a0;
            E[0] = 0.0;
            E[1] = previous / a0;
            D[1] = -E[1];
        }
        std::vector<Complex> old(M + 1);
        for (int k = 1; k <= M - 1; ++k) {
            p = Complex(alpha, p.imag() + h);
            const Complex a = F(p);
            // The new diagonal is built from the previous one, so that one is copied before E is
            // overwritten.
            for (int j = 0; j <= k; ++j)
                old[j] = E[j];
            if (METHOD == 1) {
                w = w * z;
                const Complex g = a * w;
                E[0] = old[0] + g;
                E[1] = 1.0 / g;
                for (int j = 2; j <= k + 1; ++j)
                    E[j] = old[j - 2] + 1.0 / (E[j - 1] - old[j - 1]);
            } else {
                E[0] = 0.0;
                E[1] = a / previous;
                // Even positions take differences and odd ones quotients. With terms 1, 0.5 and
                // 0.125, E[1] = 0.25 and E[2] = 0.25 - 0.5 + 0 = -0.25, so D[2] = 0.25.
                for (int j = 2; j <= k + 1; ++j) {
                    if (j % 2 == 0)
                        E[j] = E[j - 1] - old[j - 1] + old[j - 2];
                    else
                        E[j] = old[j - 2] * E[j - 1] / old[j - 1];
                }
                D[k + 1] = -E[k + 1];
            }
            previous = a;
        }
        if (METHOD == 1)
            v = E[M];
    }
    if (METHOD != 1) {
        Complex a2 = D[0], a1 = D[0]; // A(n-2), A(n-1)
        Complex b2 = 1.0, b1 = 1.0 + D[1] * z; // B(n-2), B(n-1)
        for (int n = 2; n <= M; ++n) {
            Complex c = D[n] * z;
            if (METHOD == 3 && n == M) {
                // METHOD 3 replaces the last coefficient term by an estimate of the whole
                // remaining fraction.
                const Complex hm = (1.0 + (D[M - 1] - D[M]) * z) / 2.0;
                c = -hm * (1.0 - std::sqrt(1.0 + D[M] * z / (hm * hm)));
            }
            const Complex an = a1 + c * a2;
            const Complex bn = b1 + c * b2;
            a2 = a1;
            a1 = an;
            b2 = b1;
            b1 = bn;
        }
        v = a1 / b1;
    }
    f = std::exp(alpha * t) * v.real() / T;
}

} // namespace quelmora::dorv
