// The kriging of a global neighbourhood (every datum within reach of every node): the system is
// factorized once for all nodes, and the estimates must equal those of a system solved per node.
#include "programs/okb2d/kriging.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace quelmora::okb2d {
namespace {

// The system of one node, data in the order of their distance to the node, solved by Gaussian
// elimination with partial pivoting in long double: an independent reference.
NodeEstimate SolvePerNode(
    const KrigingParams& p, const std::vector<Datum>& data, double x0, double y0)
{
    const int n = static_cast<int>(data.size());
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i)
        order[i] = i;
    const auto d2 = [&](int i) {
        return (data[i].x - x0) * (data[i].x - x0) + (data[i].y - y0) * (data[i].y - y0);
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return d2(a) < d2(b); });
    const int m = n + 1;
    std::vector<long double> a(static_cast<size_t>(m) * (m + 1), 0.0L);
    std::vector<long double> b(m, 1.0L);
    for (int i = 0; i < n; ++i) {
        const Datum& di = data[order[i]];
        for (int j = 0; j < n; ++j) {
            const Datum& dj = data[order[j]];
            a[i * (m + 1) + j] = Variogram(p, std::hypot(di.x - dj.x, di.y - dj.y));
        }
        a[i * (m + 1) + n] = a[n * (m + 1) + i] = 1;
        b[i] = Variogram(p, std::sqrt(d2(order[i])));
    }
    for (int i = 0; i < m; ++i)
        a[i * (m + 1) + m] = b[i];
    for (int k = 0; k < m; ++k) {
        int pivot = k;
        for (int i = k + 1; i < m; ++i)
            if (std::fabs(a[i * (m + 1) + k]) > std::fabs(a[pivot * (m + 1) + k]))
                pivot = i;
        for (int j = 0; j <= m; ++j)
            std::swap(a[k * (m + 1) + j], a[pivot * (m + 1) + j]);
        for (int i = k + 1; i < m; ++i) {
            const long double f = a[i * (m + 1) + k] / a[k * (m + 1) + k];
            for (int j = k; j <= m; ++j)
                a[i * (m + 1) + j] -= f * a[k * (m + 1) + j];
        }
    }
    std::vector<long double> x(m);
    for (int i = m - 1; i >= 0; --i) {
        long double s = a[i * (m + 1) + m];
        for (int j = i + 1; j < m; ++j)
            s -= a[i * (m + 1) + j] * x[j];
        x[i] = s / a[i * (m + 1) + i];
    }
    long double estimate = 0, variance = x[n];
    for (int i = 0; i < n; ++i) {
        estimate += x[i] * data[order[i]].value;
        variance += x[i] * b[i];
    }
    return { static_cast<double>(estimate), static_cast<double>(variance) };
}

TEST(Okb2dKriging, GlobalNeighbourhoodEqualsTheSystemPerNode)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> place(0, 1000), value(0, 50);
    std::vector<Datum> data(200);
    for (auto& d : data)
        d = { place(random), place(random), value(random) };
    data[7] = { 300, 400, 12.5 }; // a node falls on this datum
    struct Case
    {
        double nugget, omega, c;
    };
    for (const Case& v : { Case { 0, 1, 0.5 }, Case { 0.2, 1.5, 0.01 }, Case { 0, 0.5, 2 } }) {
        SCOPED_TRACE(v.omega);
        KrigingParams p;
        p.nx = p.ny = 6;
        p.xmn = p.ymn = 100;
        p.xsiz = p.ysiz = 100;
        p.ndmax = 250;
        p.radius = 2000;
        p.nugget = v.nugget;
        p.structures = { Structure { 4, v.omega, v.c } };
        const std::vector<Datum> used = UsedData(data, p);
        ASSERT_EQ(used.size(), data.size());
        const std::vector<NodeEstimate> nodes = KrigeGrid(p, used);
        double largestVariance = 0;
        for (const auto& node : nodes)
            largestVariance = std::max(largestVariance, std::fabs(node.variance));
        for (int iy = 0; iy < p.ny; ++iy)
            for (int ix = 0; ix < p.nx; ++ix) {
                const NodeEstimate& node = nodes[static_cast<size_t>(iy) * p.nx + ix];
                const NodeEstimate expected
                    = SolvePerNode(p, used, p.xmn + ix * p.xsiz, p.ymn + iy * p.ysiz);
                EXPECT_NEAR(node.estimate, expected.estimate, 1e-12 * std::fabs(expected.estimate))
                    << ix << " " << iy;
                EXPECT_NEAR(node.variance, expected.variance, 1e-12 * largestVariance)
                    << ix << " " << iy;
            }
        // The node on the datum reproduces it.
        EXPECT_NEAR(nodes[3 * p.nx + 2].estimate, 12.5, 1e-9);
    }
}

// With one datum out of reach of some nodes, those nodes solve their own system and the others
// share the global one: both kinds of node agree with the per-node reference.
TEST(Okb2dKriging, NodesWithAndWithoutEveryDatumInReach)
{
    std::vector<Datum> data;
    for (int i = 0; i < 30; ++i)
        data.push_back({ 37.0 * (i % 6), 41.0 * (i / 6), 0.3 * i + std::sin(i) });
    data.push_back({ 900, 900, 7 });
    KrigingParams p;
    p.nx = p.ny = 5;
    p.xsiz = p.ysiz = 200;
    p.ndmax = 100;
    p.radius = 1000;
    p.structures = { Structure { 4, 1.0, 0.5 } };
    const std::vector<NodeEstimate> nodes = KrigeGrid(p, data);
    for (int iy = 0; iy < p.ny; ++iy)
        for (int ix = 0; ix < p.nx; ++ix) {
            const double x0 = ix * p.xsiz, y0 = iy * p.ysiz;
            std::vector<Datum> reach;
            for (const Datum& d : data)
                if (std::hypot(d.x - x0, d.y - y0) <= p.radius)
                    reach.push_back(d);
            const NodeEstimate expected = SolvePerNode(p, reach, x0, y0);
            const NodeEstimate& node = nodes[static_cast<size_t>(iy) * p.nx + ix];
            // The node on the datum of value 0 has an estimate of 0 to rounding.
            EXPECT_NEAR(node.estimate, expected.estimate,
                1e-12 * std::max(std::fabs(expected.estimate), 1.0))
                << ix << " " << iy << " " << reach.size();
        }
}

} // namespace
} // namespace quelmora::okb2d
