#include "kriging.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace quelmora::okb2d {

namespace {

// A pivot below this fraction of the largest entry of the system marks it singular.
constexpr double SingularPivot = 1e-13;

// LU decomposition with partial pivoting of the n x n row-major matrix in place: the multipliers
// below the diagonal, U on and above it, and the row swapped with row k at step k in pivots[k].
// False when the matrix is singular.
bool Factorize(std::vector<double>& matrix, std::vector<int>& pivots, int n)
{
    double* a = matrix.data(); // the innermost loops run unchecked
    pivots.resize(n);
    double largest = 0;
    for (int k = 0; k < n * n; ++k)
        largest = std::max(largest, std::abs(a[k]));
    const double tiny = SingularPivot * largest;
    for (int k = 0; k < n; ++k) {
        int pivot = k;
        for (int i = k + 1; i < n; ++i)
            if (std::abs(a[i * n + k]) > std::abs(a[pivot * n + k]))
                pivot = i;
        if (!(std::abs(a[pivot * n + k]) > tiny))
            return false;
        pivots[k] = pivot;
        if (pivot != k)
            std::swap_ranges(a + k * n, a + (k + 1) * n, a + pivot * n);
        const double d = a[k * n + k];
        for (int i = k + 1; i < n; ++i) {
            const double f = a[i * n + k] / d;
            a[i * n + k] = f;
            if (f == 0)
                continue;
            for (int j = k + 1; j < n; ++j)
                a[i * n + j] -= f * a[k * n + j];
        }
    }
    return true;
}

// The solution of a x = b in place of b from the factors of a: the row swaps, then the
// multipliers. Each entry of b meets the same operations in the same order as in an elimination
// that carries b along with the matrix, so a factorization and one solve give its bits.
void SolveFactored(const std::vector<double>& matrix, const std::vector<int>& pivots,
    std::vector<double>& rhs, int n)
{
    const double* a = matrix.data();
    double* b = rhs.data();
    for (int k = 0; k < n; ++k)
        if (pivots[k] != k)
            std::swap(b[k], b[pivots[k]]);
    for (int k = 0; k < n; ++k) {
        for (int i = k + 1; i < n; ++i) {
            const double f = a[i * n + k];
            if (f != 0)
                b[i] -= f * b[k];
        }
    }
    for (int i = n - 1; i >= 0; --i) {
        double s = b[i];
        for (int j = i + 1; j < n; ++j)
            s -= a[i * n + j] * b[j];
        b[i] = s / a[i * n + i];
    }
}

struct Candidate
{
    double d2;
    int index;
    bool operator<(const Candidate& o) const
    {
        return d2 < o.d2 || (d2 == o.d2 && index < o.index);
    }
};

// The ndmax nearest data within the radius, found through a grid of cells over the data: cells
// are visited in square rings around the node's cell until no unvisited cell can hold a datum
// nearer than the farthest one kept. The result equals a scan of every datum.
class NeighbourSearch
{
public:
    NeighbourSearch(const std::vector<double>& xs, const std::vector<double>& ys)
        : m_xs(xs)
        , m_ys(ys)
    {
        const int count = static_cast<int>(xs.size());
        if (count == 0)
            return;
        m_minX = *std::min_element(xs.begin(), xs.end());
        m_minY = *std::min_element(ys.begin(), ys.end());
        const double spanX = *std::max_element(xs.begin(), xs.end()) - m_minX;
        const double spanY = *std::max_element(ys.begin(), ys.end()) - m_minY;
        // Square cells, about two data each when the data fill a square; a long narrow spread
        // gets fewer rows than columns, never cells narrower than they are long.
        const int across = std::max(1, static_cast<int>(std::sqrt(count / 2.0)));
        m_size = std::max(spanX, spanY) / across;
        if (!(m_size > 0 && std::isfinite(m_size)))
            m_size = 1; // all data at one place, or spans beyond double: one cell
        m_cellsX = static_cast<int>(std::clamp(std::ceil(spanX / m_size), 1.0, 1.0 * across));
        m_cellsY = static_cast<int>(std::clamp(std::ceil(spanY / m_size), 1.0, 1.0 * across));
        // Counting sort by cell keeps the data order within each cell.
        std::vector<int> cellOf(count);
        m_start.assign(static_cast<size_t>(m_cellsX) * m_cellsY + 1, 0);
        for (int i = 0; i < count; ++i) {
            cellOf[i] = Clamp(CellX(xs[i]), m_cellsX) + m_cellsX * Clamp(CellY(ys[i]), m_cellsY);
            ++m_start[cellOf[i] + 1];
        }
        for (size_t c = 1; c < m_start.size(); ++c)
            m_start[c] += m_start[c - 1];
        m_members.resize(count);
        std::vector<int> fill(m_start.begin(), m_start.end() - 1);
        for (int i = 0; i < count; ++i)
            m_members[fill[cellOf[i]]++] = i;
    }

    void Find(double x0, double y0, double radius, size_t ndmax, std::vector<Candidate>& near) const
    {
        near.clear();
        if (m_members.empty() || !std::isfinite(x0) || !std::isfinite(y0))
            return;
        const double r2 = radius * radius;
        const int64_t cx = CellX(x0), cy = CellY(y0);
        const int64_t lastX = m_cellsX - 1, lastY = m_cellsY - 1;
        const int64_t first = std::max({ int64_t { 0 }, cx - lastX, -cx, cy - lastY, -cy });
        const int64_t final = std::max({ cx, lastX - cx, cy, lastY - cy });
        for (int64_t r = first; r <= final; ++r) {
            for (int64_t y = std::max(int64_t { 0 }, cy - r); y <= std::min(lastY, cy + r); ++y) {
                if (y == cy - r || y == cy + r) {
                    for (int64_t x = std::max(int64_t { 0 }, cx - r); x <= std::min(lastX, cx + r);
                         ++x)
                        Visit(x, y, x0, y0, r2, ndmax, near);
                } else {
                    if (cx - r >= 0)
                        Visit(cx - r, y, x0, y0, r2, ndmax, near);
                    if (cx + r <= lastX)
                        Visit(cx + r, y, x0, y0, r2, ndmax, near);
                }
            }
            // A datum of ring r + 1 lies at least r - 1 cells away (one cell of slack for the
            // rounding of cell indices at their borders).
            const double bound = static_cast<double>(std::max(int64_t { 0 }, r - 1)) * m_size;
            if (bound * bound > r2 || (near.size() == ndmax && bound * bound > near.front().d2))
                break;
        }
    }

private:
    int64_t CellX(double x) const { return Cell((x - m_minX) / m_size); }
    int64_t CellY(double y) const { return Cell((y - m_minY) / m_size); }
    static int64_t Cell(double t)
    {
        constexpr double Far = 1e15; // beyond any grid, still exact in int64
        return static_cast<int64_t>(std::floor(std::clamp(t, -Far, Far)));
    }
    static int Clamp(int64_t c, int cells)
    {
        return static_cast<int>(std::clamp<int64_t>(c, 0, cells - 1));
    }

    void Visit(int64_t x, int64_t y, double x0, double y0, double r2, size_t ndmax,
        std::vector<Candidate>& near) const
    {
        const size_t cell = static_cast<size_t>(x + m_cellsX * y);
        for (int k = m_start[cell]; k < m_start[cell + 1]; ++k)
            Offer(m_members[k], x0, y0, r2, ndmax, near);
    }

    void Offer(
        int i, double x0, double y0, double r2, size_t ndmax, std::vector<Candidate>& near) const
    {
        const double dx = m_xs[i] - x0;
        const double dy = m_ys[i] - y0;
        const double d2 = dx * dx + dy * dy;
        if (d2 > r2 || (near.size() == ndmax && d2 > near.front().d2))
            return;
        const Candidate c { d2, i };
        if (near.size() < ndmax) {
            near.push_back(c);
            std::push_heap(near.begin(), near.end());
        } else if (c < near.front()) {
            std::pop_heap(near.begin(), near.end());
            near.back() = c;
            std::push_heap(near.begin(), near.end());
        }
    }

    const std::vector<double>& m_xs;
    const std::vector<double>& m_ys;
    double m_minX = 0, m_minY = 0, m_size = 1;
    int m_cellsX = 1, m_cellsY = 1;
    std::vector<int> m_start; // members of cell c: m_members[m_start[c] .. m_start[c + 1])
    std::vector<int> m_members;
};

} // namespace

double Variogram(const KrigingParams& params, double h)
{
    if (h == 0)
        return 0;
    double g = params.nugget;
    for (const Structure& s : params.structures)
        g += s.c * (s.omega == 1 ? h : std::pow(h, s.omega));
    return g;
}

std::vector<Datum> UsedData(const std::vector<Datum>& data, const KrigingParams& params)
{
    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(data.size()); ++i)
        if (data[i].value >= params.tmin && data[i].value < params.tmax)
            order.push_back(i);
    std::vector<int> byPlace = order;
    std::stable_sort(byPlace.begin(), byPlace.end(), [&](int a, int b) {
        return data[a].x < data[b].x || (data[a].x == data[b].x && data[a].y < data[b].y);
    });
    std::vector<bool> dropped(data.size(), false);
    for (size_t k = 1; k < byPlace.size(); ++k) {
        const Datum& prev = data[byPlace[k - 1]];
        const Datum& cur = data[byPlace[k]];
        if (cur.x == prev.x && cur.y == prev.y)
            dropped[byPlace[k]] = true; // stable: the earlier row stays
    }
    std::vector<Datum> used;
    for (int i : order)
        if (!dropped[i])
            used.push_back(data[i]);
    return used;
}

namespace {

// The kriging system of the data near[0 .. n) in that order: sum_j lambda_j gamma(x_i - x_j) + mu
// on the left, and 1 for the sum of the weights.
void FillSystem(const KrigingParams& params, const std::vector<double>& xs,
    const std::vector<double>& ys, const std::vector<Candidate>& near, std::vector<double>& a)
{
    const int n = static_cast<int>(near.size());
    const int m = n + 1;
    a.assign(static_cast<size_t>(m) * m, 0.0);
    for (int i = 0; i < n; ++i) {
        const int di = near[i].index;
        for (int j = i + 1; j < n; ++j) {
            const int dj = near[j].index;
            const double dx = xs[di] - xs[dj];
            const double dy = ys[di] - ys[dj];
            const double g = Variogram(params, std::sqrt(dx * dx + dy * dy));
            a[i * m + j] = g;
            a[j * m + i] = g;
        }
        a[i * m + n] = 1;
        a[n * m + i] = 1;
    }
}

// The estimate and variance from the weights and mu in x, the right-hand side b.
void Estimate(const std::vector<Candidate>& near, const std::vector<Datum>& used,
    const std::vector<double>& x, const std::vector<double>& b, NodeEstimate& node)
{
    const int n = static_cast<int>(near.size());
    double estimate = 0, variance = x[n];
    for (int i = 0; i < n; ++i) {
        estimate += x[i] * used[near[i].index].value;
        variance += x[i] * b[i];
    }
    if (std::isfinite(estimate) && std::isfinite(variance))
        node = { estimate, variance };
}

} // namespace

std::vector<NodeEstimate> KrigeGrid(const KrigingParams& params, const std::vector<Datum>& used)
{
    const int count = static_cast<int>(used.size());
    std::vector<double> xs(count), ys(count);
    for (int i = 0; i < count; ++i) {
        xs[i] = used[i].x;
        ys[i] = used[i].y;
    }
    const NeighbourSearch search(xs, ys);
    const size_t ndmax = static_cast<size_t>(params.ndmax);

    // A node whose neighbourhood holds every datum has the system of every other such node, only
    // with its rows in another order: that system, in data order, is factorized once, at the
    // first such node, and each of them solves only for its own right-hand side (the estimates
    // equal those of a system per node to rounding).
    std::vector<Candidate> all;
    std::vector<double> global;
    std::vector<int> globalPivots;
    enum class Global { NotYet, Factorized, Singular } globalState = Global::NotYet;

    std::vector<NodeEstimate> nodes(static_cast<size_t>(params.nx) * params.ny);
    std::vector<Candidate> near;
    near.reserve(std::min(ndmax, used.size()) + 1);
    std::vector<double> a, b, x;
    std::vector<int> pivots;
    for (int iy = 0; iy < params.ny; ++iy) {
        const double y0 = params.ymn + iy * params.ysiz;
        for (int ix = 0; ix < params.nx; ++ix) {
            const double x0 = params.xmn + ix * params.xsiz;
            NodeEstimate& node = nodes[static_cast<size_t>(iy) * params.nx + ix];

            search.Find(x0, y0, params.radius, ndmax, near);
            const int n = static_cast<int>(near.size());
            if (n == 0 || n < params.ndmin)
                continue;

            if (n == count && globalState == Global::NotYet) {
                all.clear();
                for (int i = 0; i < count; ++i)
                    all.push_back({ 0.0, i });
                FillSystem(params, xs, ys, all, global);
                globalState = Factorize(global, globalPivots, n + 1) ? Global::Factorized
                                                                     : Global::Singular;
            }
            if (n == count && globalState == Global::Factorized) {
                b.assign(n + 1, 1.0);
                for (int i = 0; i < n; ++i) {
                    const double dx = xs[i] - x0;
                    const double dy = ys[i] - y0;
                    b[i] = Variogram(params, std::sqrt(dx * dx + dy * dy));
                }
                x = b;
                SolveFactored(global, globalPivots, x, n + 1);
                Estimate(all, used, x, b, node);
                continue;
            }

            std::sort(near.begin(), near.end());
            FillSystem(params, xs, ys, near, a);
            b.assign(n + 1, 1.0);
            for (int i = 0; i < n; ++i)
                b[i] = Variogram(params, std::sqrt(near[i].d2));
            x = b;
            if (!Factorize(a, pivots, n + 1))
                continue;
            SolveFactored(a, pivots, x, n + 1);
            Estimate(near, used, x, b, node);
        }
    }
    return nodes;
}

} // namespace quelmora::okb2d
