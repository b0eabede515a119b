#include "delayneuman.h"

#include "evalerror.h"
#include "funcspec.h"
#include "plotkind.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace quelmora::delayneuman {

namespace {

using funcspec::Pi;

// 0 followed by the first 50 positive zeros of J0 (40-digit values rounded to double).
constexpr std::array<double, 51> J0Zeros { 0.0, 2.4048255576957728, 5.5200781102863106,
    8.6537279129110122, 11.791534439014282, 14.930917708487786, 18.071063967910923,
    21.211636629879259, 24.352471530749303, 27.493479132040255, 30.634606468431975,
    33.775820213573569, 36.917098353664044, 40.058425764628239, 43.19979171317673,
    46.341188371661814, 49.482609897397817, 52.624051841114996, 55.765510755019979,
    58.906983926080942, 62.04846919022717, 65.18996480020686, 68.331469329856798,
    71.472981603593733, 74.614500643701838, 77.756025630388055, 80.897555871137628,
    84.03909077693819, 87.180629843641154, 90.32217263721048, 93.463718781944774,
    96.605267950996269, 99.746819858680596, 102.88837425419479, 106.02993091645162,
    109.17148964980538, 112.31305028049491, 115.45461265366694, 118.59617663087253,
    121.73774208795096, 124.87930891323295, 128.02087700600832, 131.16244627521391,
    134.30401663830547, 137.44558802028428, 140.5871603528543, 143.72873357368973,
    146.87030762579665, 150.01188245695476, 153.15345801922789, 156.29503426853352 };

// Positive nodes and weights of the 20-point Gauss-Legendre rule on [-1, 1].
constexpr std::array<double, 10> GaussNodes { 0.076526521133497334, 0.22778585114164508,
    0.37370608871541956, 0.5108670019508271, 0.63605368072651503, 0.74633190646015079,
    0.83911697182221882, 0.91223442825132591, 0.96397192727791379, 0.99312859918509492 };
constexpr std::array<double, 10> GaussWeights { 0.15275338713072585, 0.14917298647260375,
    0.14209610931838205, 0.13168863844917663, 0.11819453196151842, 0.10193011981724044,
    0.083276741576704749, 0.062672048334109064, 0.040601429800386941, 0.017614007139152118 };

constexpr int MaxNewtonSteps = 7;
constexpr int MaxSeriesTerms = 40;
constexpr int MaxPieces = 50;

// Neuman's gamma0: root of sigma g sinh(g) - (y^2 - g^2) cosh(g) = 0, by Newton's method on
// that form scaled by 2 e^-g. Returns the root and sets e2 = e^(-2 g) (0 where negligible).
double RootGamma0(double y, double sigma, double& e2)
{
    const double y2 = y * y;
    double g = y;
    e2 = y > 40.0 ? 0.0 : std::exp(-2.0 * y);
    double previous = 1e-11;
    for (int step = 1; step <= MaxNewtonSteps; ++step) {
        const double w = y2 - g * g;
        const double f = g * sigma * (1.0 - e2) - w * (1.0 + e2);
        const double df = (sigma - w) * (1.0 - e2) + (1.0 + e2) * (sigma + 2.0) * g;
        const double delta = f / df;
        g -= delta;
        e2 = g > 30.0 ? 0.0 : std::exp(-2.0 * g);
        if (std::fabs(delta / previous) <= 1e-6)
            break;
        previous = delta;
    }
    return g;
}

// Starting points of the gamma_n searches, (n - 1/2) pi + 1e-11, with their sine and cosine:
// they depend on n only, so they are computed once.
struct RootStart
{
    double g;
    double s;
    double c;
};

const std::array<RootStart, MaxSeriesTerms + 1>& RootStarts()
{
    static const std::array<RootStart, MaxSeriesTerms + 1> starts = [] {
        std::array<RootStart, MaxSeriesTerms + 1> a {};
        for (int n = 1; n <= MaxSeriesTerms; ++n) {
            const double g = (n - 0.5) * Pi + 1e-11;
            a[n] = { g, std::sin(g), std::cos(g) };
        }
        return a;
    }();
    return starts;
}

// Neuman's gamma_n: root of sigma g sin(g) + (y^2 + g^2) cos(g) = 0 in ((2n - 1) pi / 2, n pi).
double RootGammaN(const RootStart& start, double y, double sigma)
{
    const double y2 = y * y;
    double g = start.g;
    double s = start.s;
    double c = start.c;
    double previous = 1e-11;
    for (int step = 1; step <= MaxNewtonSteps; ++step) {
        if (step > 1) {
            s = std::sin(g);
            c = std::cos(g);
        }
        const double w = y2 + g * g;
        const double f = g * sigma * s + w * c;
        const double df = (sigma - w) * s + (sigma + 2.0) * g * c;
        const double delta = f / df;
        g -= delta;
        if (std::fabs(delta / previous) <= 1e-6)
            break;
        previous = delta;
    }
    return g;
}

// e^-a, counted as 0 for a >= 60.
double ExpCut(double a) { return a >= 60.0 ? 0.0 : std::exp(-a); }

// 1 - e^-a; beyond a = 746 the exponential underflows to 0 anyway, so the slow underflow path
// of exp is skipped without changing any result.
double OneMinusExp(double a) { return a > 746.0 ? 1.0 : 1.0 - std::exp(-a); }

} // namespace

NeumanParams MakeNeumanParams(const Session& session, int i, int j, float ts, float r)
{
    const TestData& test = session.Test;
    const AquiferParams& aq = session.Params;
    const AnalysisSelection& an = session.Analysis;
    const double m = test.Thickness;

    NeumanParams p;
    p.Sigma = static_cast<double>(aq.Storativity) / aq.SpecificYield;
    const double kd = session.Flags.Isotropic
        ? 1.0
        : static_cast<double>(aq.VerticalConductivity) / aq.Transmissivity;
    const double rd = r;
    p.Beta = kd * rd * rd / (m * m);
    p.SqrtBeta = std::sqrt(p.Beta);
    p.BetaTs = p.Beta * ts;
    const double depth = test.PumpScreenDepth(i);
    const double length = test.PumpScreenLength(i);
    p.ScreenTopDepth = (depth - length / 2.0) / m;
    p.ScreenBottomDepth = (depth + length / 2.0) / m;

    const PlotKind plot = KindOf(an.PlotName).Kind;
    const bool distancePlot
        = (plot == PlotKind::S_LgR || plot == PlotKind::Sc_LgR) && an.SchemeKey == "Unconf";
    if (distancePlot) {
        if (an.SchemeVariant == 0) {
            p.ObsBottomHeight = 1.0 - p.ScreenBottomDepth;
            p.ObsTopHeight = 1.0 - p.ScreenTopDepth;
        } else {
            p.PointHeight = 1.0 - (p.ScreenTopDepth + p.ScreenBottomDepth) / 2.0;
        }
    } else {
        const double obsDepth = test.ObsScreenDepth(j);
        if (an.SchemeVariant == 0) {
            const double obsLength = test.ObsScreenLength(j);
            p.ObsBottomHeight = (m - obsDepth - obsLength / 2.0) / m;
            p.ObsTopHeight = (m - obsDepth + obsLength / 2.0) / m;
        } else {
            p.PointHeight = (m - obsDepth) / m;
        }
    }

    if (!(p.Sigma != 0.0) || !std::isfinite(p.Sigma))
        throw EvaluationError("NeumanDrawdown: storativity or specific yield is 0");
    if (!(p.Beta > 0.0) || !std::isfinite(p.Beta) || !std::isfinite(p.BetaTs))
        throw EvaluationError("NeumanDrawdown: zero distance, thickness or conductivity");
    if (p.ScreenBottomDepth == p.ScreenTopDepth && p.ScreenBottomDepth != 0.0)
        throw EvaluationError("NeumanDrawdown: pumping screen of zero length");
    if (p.ObsTopHeight > 0.0 && p.ObsTopHeight == p.ObsBottomHeight)
        throw EvaluationError("NeumanDrawdown: observation screen of zero length");
    return p;
}

namespace {

// The parts of the integrand at one node y that do not change with the time: the roots gamma_n
// and the geometry factors depend on y, sigma and the screens only, so the times of one curve
// share them. Each product and quotient is formed exactly as the whole integrand forms it, so a
// value from these parts has the same bits.
struct SeriesTerm
{
    double factor; // gn fn
    double w; // y^2 + gamma_n^2
    double divisor; // (y^2 - (1 + sigma) gamma_n^2 - w^2 / sigma) cos(gamma_n)
};

// Every field is written by MakeNode, so that a table of nodes costs nothing before its nodes
// are built. A node holds every term the series can reach: once built it is never changed, and
// the threads that evaluate other times read it as it stands. The early times of a curve reach
// the last term at nearly every node, so building them all costs little more than building
// those a time needs.
struct NodeTerms
{
    bool zero; // y <= 0.001: the integrand is 0
    double front; // 4 y J0(y sqrt(beta))
    double factor0; // the gamma_0 geometry factor times f0
    double w0; // y^2 - gamma_0^2
    double divisor0; // (1 + sigma) gamma_0^2 + y^2 - w0^2 / sigma
    std::array<SeriesTerm, MaxSeriesTerms> terms; // gamma_1, gamma_2, ...
};

SeriesTerm MakeTerm(const NeumanParams& p, double y, int n)
{
    const double sigma = p.Sigma;
    const double dD = p.ScreenTopDepth;
    const double lD = p.ScreenBottomDepth;
    const double z1 = p.ObsBottomHeight;
    const double z2 = p.ObsTopHeight;
    const double y2 = y * y;
    const double g = RootGammaN(RootStarts()[n], y, sigma);
    const double s = std::sin(g);
    const double c = std::cos(g);
    double fn;
    if (!(z2 > 0.0))
        fn = std::cos(g * p.PointHeight);
    else
        fn = (std::sin(g * z2) - std::sin(g * z1)) / ((z2 - z1) * g);
    double gn;
    if (lD == 1.0 && dD == 0.0)
        gn = 1.0;
    else if (lD == 0.0)
        gn = g * c / s;
    else
        gn = (std::sin((1.0 - dD) * g) - std::sin((1.0 - lD) * g)) / ((lD - dD) * s);
    const double wn = y2 + g * g;
    return { gn * fn, wn, (y2 - (1.0 + sigma) * g * g - wn * wn / sigma) * c };
}

void MakeNode(const NeumanParams& p, double y, NodeTerms& node)
{
    node.zero = y <= 0.001;
    if (node.zero)
        return;
    const double sigma = p.Sigma;
    const double dD = p.ScreenTopDepth;
    const double lD = p.ScreenBottomDepth;
    const double z1 = p.ObsBottomHeight;
    const double z2 = p.ObsTopHeight;
    const bool fullyPenetrating = lD == 1.0 && dD == 0.0;
    const double y2 = y * y;

    double e2 = 0.0;
    const double g0 = RootGamma0(y, sigma, e2);
    double f0;
    if (!(z2 > 0.0)) {
        const double zD = p.PointHeight;
        f0 = (std::exp(-(zD + 1.0) * g0) + std::exp((zD - 1.0) * g0)) / (1.0 + e2);
    } else {
        const double a1 = (1.0 - z2) * g0;
        const double a2 = (1.0 + z2) * g0;
        const double a3 = (1.0 - z1) * g0;
        const double a4 = (1.0 + z1) * g0;
        f0 = (ExpCut(a1) - ExpCut(a2) - ExpCut(a3) + ExpCut(a4)) / ((1.0 + e2) * g0 * (z2 - z1));
    }
    double g0Factor;
    if (fullyPenetrating)
        g0Factor = 1.0;
    else if (lD == 0.0)
        g0Factor = g0 * (1.0 + e2) / (1.0 - e2);
    else
        g0Factor = (std::exp(-dD * g0) - std::exp(-(2.0 - dD) * g0) - std::exp(-lD * g0)
                       + std::exp(-(2.0 - lD) * g0))
            / ((lD - dD) * (1.0 - e2));
    node.factor0 = g0Factor * f0;
    node.w0 = y2 - g0 * g0;
    node.divisor0 = (1.0 + sigma) * g0 * g0 + y2 - node.w0 * node.w0 / sigma;
    node.front = 4.0 * y * funcspec::BesselJ0(y * p.SqrtBeta);
    for (int n = 1; n <= MaxSeriesTerms; ++n)
        node.terms[static_cast<size_t>(n - 1)] = MakeTerm(p, y, n);
}

// The integrand at the node for the time in p.BetaTs: the series stops at the first term below
// 1E-4 of the sum.
double NodeValue(const NeumanParams& p, const NodeTerms& node)
{
    if (node.zero)
        return 0.0;
    double sum = node.factor0 * OneMinusExp(p.BetaTs * node.w0) / node.divisor0;
    for (const SeriesTerm& t : node.terms) {
        const double un = t.factor * OneMinusExp(p.BetaTs * t.w) / t.divisor;
        sum += un;
        if (std::fabs(un) < 1e-4 * sum)
            break;
    }
    return node.front * sum;
}

constexpr size_t NodesPerPiece = 2 * GaussNodes.size();

// The bounds of piece (1-based): successive zeros of J0(y sqrt(beta)).
std::pair<double, double> PieceBounds(const NeumanParams& p, int piece)
{
    return { J0Zeros[static_cast<size_t>(piece - 1)] / p.SqrtBeta,
        J0Zeros[static_cast<size_t>(piece)] / p.SqrtBeta };
}

// The Gauss-Legendre nodes of [a, b], c + h x_k and c - h x_k for each k.
std::array<double, NodesPerPiece> PieceNodes(double a, double b)
{
    const double h = (b - a) / 2.0;
    const double c = (a + b) / 2.0;
    std::array<double, NodesPerPiece> y {};
    for (size_t k = 0; k < GaussNodes.size(); ++k) {
        y[2 * k] = c + h * GaussNodes[k];
        y[2 * k + 1] = c - h * GaussNodes[k];
    }
    return y;
}

// nodes: those of PieceNodes(a, b), in its order.
double PieceIntegral(const NeumanParams& p, double a, double b, const NodeTerms* nodes)
{
    const double h = (b - a) / 2.0;
    double sum = 0.0;
    for (size_t k = 0; k < GaussNodes.size(); ++k)
        sum += GaussWeights[k] * (NodeValue(p, nodes[2 * k]) + NodeValue(p, nodes[2 * k + 1]));
    return h * sum;
}

bool SameGeometry(const NeumanParams& p, const NeumanParams& q)
{
    auto same = [](double u, double v) {
        return std::bit_cast<uint64_t>(u) == std::bit_cast<uint64_t>(v);
    };
    return same(p.Sigma, q.Sigma) && same(p.Beta, q.Beta) && same(p.SqrtBeta, q.SqrtBeta)
        && same(p.ScreenTopDepth, q.ScreenTopDepth)
        && same(p.ScreenBottomDepth, q.ScreenBottomDepth) && same(p.PointHeight, q.PointHeight)
        && same(p.ObsBottomHeight, q.ObsBottomHeight) && same(p.ObsTopHeight, q.ObsTopHeight);
}

// The nodes of every piece of the integral for one geometry (sigma, beta and the screens), for
// all the threads that evaluate it. A piece is built once, when a time first needs it: the
// threads that need it then share its nodes out among themselves, each node built by one of
// them, and all of them go on once the last node is done. From then on the piece is only read.
// So the workers of a curve build each node once between them instead of once each, and the
// building is spread over them as the evaluation is.
class NodeTable
{
public:
    explicit NodeTable(const NeumanParams& p)
        : m_key(p)
    { }

    bool Matches(const NeumanParams& p) const { return SameGeometry(p, m_key); }

    // The table, no longer read by any thread, starts afresh for another geometry: its memory
    // is kept, where a new table would cost a page fault for every page of nodes it builds.
    void Reuse(const NeumanParams& p)
    {
        m_key = p;
        for (auto& claimed : m_claimed)
            claimed.store(0, std::memory_order_relaxed);
        for (auto& built : m_built)
            built.store(0, std::memory_order_relaxed);
    }

    // The nodes of piece (1-based), built first if no thread has built them yet.
    const NodeTerms* Piece(const NeumanParams& p, int piece)
    {
        const auto i = static_cast<size_t>(piece - 1);
        std::atomic<int>& built = m_built[i];
        int done = built.load(std::memory_order_acquire);
        if (done == Nodes)
            return m_nodes[i].data();
        Build(p, i);
        // The other threads finish their nodes of this piece within about a node's time. Waking
        // a sleeping thread costs more than that, so a thread waits awake, building the nodes of
        // the next piece meanwhile: a time that needs this piece mostly needs the next one too.
        // It sleeps only when the others are held up far longer (a thread taken off its core).
        const auto since = std::chrono::steady_clock::now();
        for (unsigned spins = 1; (done = built.load(std::memory_order_acquire)) < Nodes; ++spins) {
            if (i + 1 < m_built.size() && BuildOne(p, i + 1))
                continue;
            if (spins % 64 != 0 || std::chrono::steady_clock::now() - since < MaxAwakeWait)
                Relax();
            else
                built.wait(done, std::memory_order_acquire);
        }
        return m_nodes[i].data();
    }

    // Builds nodes of the pieces other threads have started and not yet handed out. A piece
    // that only the latest times of a curve reach would otherwise be built by the one thread
    // that evaluates such a time, while the others finish the rest of the curve and wait.
    void Help(const NeumanParams& p)
    {
        // The pieces are started in order: a time needs every piece before the last.
        for (size_t i = 0; i < m_claimed.size(); ++i) {
            const int claimed = m_claimed[i].load(std::memory_order_relaxed);
            if (claimed == 0)
                return;
            if (claimed < Nodes)
                Build(p, i);
        }
    }

private:
    static constexpr int Nodes = static_cast<int>(NodesPerPiece);
    static constexpr std::chrono::microseconds MaxAwakeWait { 50 };

    static void Relax()
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }

    // Builds one node of piece i + 1 if one is left to hand out.
    bool BuildOne(const NeumanParams& p, size_t i)
    {
        std::atomic<int>& claimed = m_claimed[i];
        if (claimed.load(std::memory_order_relaxed) >= Nodes)
            return false;
        const int k = claimed.fetch_add(1, std::memory_order_relaxed);
        if (k >= Nodes)
            return false;
        const auto [a, b] = PieceBounds(p, static_cast<int>(i) + 1);
        MakeNode(p, PieceNodes(a, b)[static_cast<size_t>(k)], m_nodes[i][static_cast<size_t>(k)]);
        // Release: whoever sees the count complete sees every node written.
        std::atomic<int>& built = m_built[i];
        if (built.fetch_add(1, std::memory_order_acq_rel) + 1 == Nodes)
            built.notify_all();
        return true;
    }

    // Builds nodes of piece i + 1 until none is left to hand out.
    void Build(const NeumanParams& p, size_t i)
    {
        while (BuildOne(p, i)) { }
    }

    NeumanParams m_key;
    // Per piece: the next node to hand out, and the nodes finished.
    std::array<std::atomic<int>, MaxPieces> m_claimed {};
    std::array<std::atomic<int>, MaxPieces> m_built {};
    // Not initialised: a node is written whole before it is read.
    std::array<std::array<NodeTerms, NodesPerPiece>, MaxPieces> m_nodes;
};

// The node tables of the geometries evaluated last, shared by every thread: the points of a
// curve differ in the time only, and a point with image wells or several pumping wells takes
// a few geometries in turn. The values never depend on what the tables hold. A table (about
// 1 MB when all its pieces are built) lives while the cache or an evaluation holds it.
class NodeTables
{
public:
    static NodeTables& Instance()
    {
        static NodeTables tables;
        return tables;
    }

    std::shared_ptr<NodeTable> For(const NeumanParams& p)
    {
        const std::lock_guard lock(m_mutex);
        // The most recent first.
        for (auto it = m_tables.begin(); it != m_tables.end(); ++it)
            if ((*it)->Matches(p)) {
                std::rotate(m_tables.begin(), it, it + 1);
                return m_tables.front();
            }
        std::shared_ptr<NodeTable> table;
        if (m_tables.size() == Capacity) {
            table = std::move(m_tables.back());
            m_tables.pop_back();
            // Held here only: no thread can reach it any more but through the cache, and the
            // cache is locked.
            if (table.use_count() == 1) {
                // Orders the last reads of the threads that let it go before its rebuilding.
                std::atomic_thread_fence(std::memory_order_acquire);
                table->Reuse(p);
            } else
                table.reset();
        }
        if (!table)
            table = std::make_shared<NodeTable>(p);
        m_tables.insert(m_tables.begin(), std::move(table));
        return m_tables.front();
    }

private:
    static constexpr size_t Capacity = 8;
    std::mutex m_mutex;
    std::vector<std::shared_ptr<NodeTable>> m_tables;
};

} // namespace

double NeumanIntegrand(const NeumanParams& p, double y)
{
    NodeTerms node;
    MakeNode(p, y, node);
    return NodeValue(p, node);
}

double NeumanIntervalIntegral(const NeumanParams& params, double a, double b)
{
    const auto y = PieceNodes(a, b);
    std::array<NodeTerms, NodesPerPiece> nodes;
    for (size_t k = 0; k < NodesPerPiece; ++k)
        MakeNode(params, y[k], nodes[k]);
    return PieceIntegral(params, a, b, nodes.data());
}

double NeumanDrawdown(const Session& session, int i, int j, float ts, float r)
{
    const NeumanParams params = MakeNeumanParams(session, i, j, ts, r);
    const std::shared_ptr<NodeTable> table = NodeTables::Instance().For(params);
    table->Help(params);
    double total = 0.0;
    double previousEstimate = 0.0;
    double estimate = 0.0;
    double result = 0.0;
    bool decided = false;
    for (int piece = 1; piece <= MaxPieces && !decided; ++piece) {
        const auto [a, b] = PieceBounds(params, piece);
        const double part = PieceIntegral(params, a, b, table->Piece(params, piece));
        total += part;
        previousEstimate = estimate;
        // The mean of the last two partial sums damps the alternation of the pieces.
        estimate = total - part / 2.0;
        if (piece < 5)
            continue;
        if (std::fabs(estimate) < 0.001 && std::fabs(previousEstimate) < 0.001) {
            result = 0.0;
            decided = true;
        } else if (std::fabs(estimate - previousEstimate) <= 0.01 * estimate) {
            result = (estimate + previousEstimate) / 2.0;
            decided = true;
        }
    }
    if (!decided)
        result = (estimate + previousEstimate) / 2.0;
    if (!std::isfinite(result))
        throw EvaluationError("NeumanDrawdown: numeric overflow or invalid argument");
    return result;
}

} // namespace quelmora::delayneuman
