#include "integral.h"

#include "evalerror.h"
#include "funcspec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace quelmora::integral {

namespace {

// QK61 constants for the non-negative half, rounded to 15 significant digits.
constexpr double KronrodAbscissaHalf[31] = {
    0.999484410050491,
    0.996893484074650,
    0.991630996870405,
    0.983668123279747,
    0.973116322501126,
    0.960021864968308,
    0.944374444748560,
    0.926200047429274,
    0.905573307699908,
    0.882560535792053,
    0.857205233546061,
    0.829565762382768,
    0.799727835821839,
    0.767777432104826,
    0.733790062453227,
    0.697850494793316,
    0.660061064126627,
    0.620526182989243,
    0.579345235826362,
    0.536624148142020,
    0.492480467861779,
    0.447033769538089,
    0.400401254830394,
    0.352704725530878,
    0.304073202273625,
    0.254636926167890,
    0.204525116682310,
    0.153869913608584,
    0.102806937966737,
    0.0514718425553177,
    0.0,
};

constexpr double KronrodWeightHalf[31] = {
    0.00138901369867701,
    0.00389046112709988,
    0.00663070391593129,
    0.00927327965951776,
    0.0118230152534963,
    0.0143697295070458,
    0.0169208891890533,
    0.0194141411939424,
    0.0218280358216092,
    0.0241911620780806,
    0.0265099548823331,
    0.0287540487650413,
    0.0309072575623878,
    0.0329814470574837,
    0.0349793380280600,
    0.0368823646518212,
    0.0386789456247276,
    0.0403745389515360,
    0.0419698102151642,
    0.0434525397013561,
    0.0448148001331627,
    0.0460592382710070,
    0.0471855465692992,
    0.0481858617570871,
    0.0490554345550298,
    0.0497956834270742,
    0.0504059214027823,
    0.0508817958987496,
    0.0512215478492588,
    0.0514261285374590,
    0.0514947294294516,
};

// The 30-point Gauss weights, from the node next to the end of the interval inwards.
constexpr double GaussWeightHalf[15] = {
    0.00796819249616661,
    0.0184664683110910,
    0.0287847078833234,
    0.0387991925696270,
    0.0484026728305941,
    0.0574931562176191,
    0.0659742298821805,
    0.0737559747377052,
    0.0807558952294202,
    0.0868997872010830,
    0.0921225222377861,
    0.0963687371746443,
    0.0995934205867953,
    0.101762389748406,
    0.102852652893559,
};

constexpr std::array<double, 61> MakeAbscissae()
{
    std::array<double, 61> a {};
    for (int i = 0; i <= 30; ++i)
        a[i] = KronrodAbscissaHalf[i];
    for (int i = 31; i <= 60; ++i)
        a[i] = -a[60 - i];
    return a;
}

constexpr std::array<double, 61> MakeKronrodWeights()
{
    std::array<double, 61> w {};
    for (int i = 0; i <= 30; ++i)
        w[i] = KronrodWeightHalf[i];
    for (int i = 31; i <= 60; ++i)
        w[i] = w[60 - i];
    return w;
}

constexpr std::array<double, 61> MakeGaussWeights()
{
    std::array<double, 61> w {};
    for (int j = 0; j <= 14; ++j) {
        w[2 * j + 1] = GaussWeightHalf[j];
        w[59 - 2 * j] = GaussWeightHalf[j];
    }
    return w;
}

constexpr std::array<double, 61> Abscissae = MakeAbscissae();
constexpr std::array<double, 61> KWeights = MakeKronrodWeights();
constexpr std::array<double, 61> GWeights = MakeGaussWeights();

void SwapRows(IntervalRow& a, IntervalRow& b)
{
    IntervalRow t = a;
    a = b;
    b = t;
}

// Tables of up to this many rows live on the stack; larger ones are allocated.
constexpr int32_t StackRows = 128;

} // namespace

const std::array<double, 61> KronrodAbscissae = Abscissae;
const std::array<double, 61> KronrodWeights = KWeights;
const std::array<double, 61> GaussWeights = GWeights;

void IntervalHeapPop(std::span<IntervalRow> table, int32_t n)
{
    if (n == 1)
        return;
    SwapRows(table[0], table[static_cast<size_t>(n - 1)]);
    const int32_t size = n - 1;
    int32_t f = 0;
    while (2 * f + 1 < size) {
        int32_t child = 2 * f + 1;
        if (2 * f + 2 < size
            && table[static_cast<size_t>(2 * f + 2)][0] > table[static_cast<size_t>(2 * f + 1)][0])
            child = 2 * f + 2;
        if (table[static_cast<size_t>(child)][0] <= table[static_cast<size_t>(f)][0])
            break;
        SwapRows(table[static_cast<size_t>(f)], table[static_cast<size_t>(child)]);
        f = child;
    }
}

void IntervalHeapSiftUp(std::span<IntervalRow> table, int32_t row)
{
    int32_t a = row;
    while (a != 0) {
        const int32_t parent = (a - 1) / 2;
        if (!(table[static_cast<size_t>(a)][0] > table[static_cast<size_t>(parent)][0]))
            break;
        SwapRows(table[static_cast<size_t>(a)], table[static_cast<size_t>(parent)]);
        a = parent;
    }
}

namespace {

// Node i of the rule on [l, r].
double Node(double l, double r, size_t i)
{
    const double h = (r - l) * 0.5;
    const double c = (l + r) * 0.5;
    return h * Abscissae[i] + c;
}

// The rule with the integrand f(x, i) inlined (x is node i); the nodes and sums are those of
// every integrand.
template <typename F> double Rule(F f, double l, double r, double& error)
{
    double k = 0.0;
    double g = 0.0;
    for (size_t i = 0; i <= 60; ++i) {
        const double v = f(Node(l, r, i), i);
        k = k + v * KWeights[i];
        if (i % 2 == 1)
            g = g + v * GWeights[i];
    }
    k = (r - l) * k * 0.5;
    g = (r - l) * g * 0.5;
    error = std::fabs(g - k);
    // A value that is not finite at any node leaves k or the error not finite.
    if (!std::isfinite(k) || !std::isfinite(error))
        throw EvaluationError("quadrature sum is not finite");
    return k;
}

} // namespace

// The parts of an integrand that do not depend on the time at the nodes of the intervals this
// thread integrated, keyed by the bits of what fixes the nodes: up to `Most` are kept, then they
// are dropped together (and by the curve evaluator when its curve is done). Per thread, so
// evaluations stay reentrant; a value never depends on what is kept.
template <typename Parts, size_t KeyLength, size_t Most> class KeptIntervals
{
public:
    using Key = std::array<uint64_t, KeyLength>;

    // make(): the parts, formed when the interval is not kept.
    template <typename Make> const Parts& At(const Key& key, const Make& make)
    {
        if (const auto it = m_parts.find(key); it != m_parts.end())
            return it->second;
        if (m_parts.size() >= Most)
            m_parts.clear();
        return m_parts.emplace(key, make()).first->second;
    }

    void Clear() { m_parts.clear(); }
    void Release() { std::unordered_map<Key, Parts, KeyHash>().swap(m_parts); }

private:
    struct KeyHash
    {
        size_t operator()(const Key& k) const
        {
            uint64_t h = 0;
            for (uint64_t v : k)
                h = (h ^ v) * 0x9E3779B97F4A7C15ull;
            return std::hash<uint64_t> {}(h);
        }
    };
    std::unordered_map<Key, Parts, KeyHash> m_parts;
};

// J0(p2 x) / x at the 61 nodes of an interval: the part of the "Boulton" kernel that costs most
// and does not depend on the time. The points of a curve integrate over many of the same
// intervals (each comes from halving the same range), for the real well and each image distance
// p2 alike. One point with strip images at a late time meets up to about 60,000 intervals, so up
// to 65,536 are kept (about 35 MB).
using BoultonParts = std::array<double, 61>;

class BoultonIntervals
{
public:
    const BoultonParts& At(double p2, double l, double r)
    {
        return m_kept.At(
            { std::bit_cast<uint64_t>(p2), std::bit_cast<uint64_t>(l), std::bit_cast<uint64_t>(r) },
            [&] {
                BoultonParts parts;
                for (size_t i = 0; i <= 60; ++i) {
                    const double x = Node(l, r, i);
                    parts[i] = funcspec::BesselJ0(p2 * x) / x;
                }
                return parts;
            });
    }

    void Release() { m_kept.Release(); }

private:
    KeptIntervals<BoultonParts, 3, 65536> m_kept;
};

thread_local BoultonIntervals t_boultonIntervals;

// The kept intervals of one geometry of the "LeakyCapasity" kernels; another geometry starts
// afresh.
template <typename Parts, size_t KeyLength, size_t Most> class GeometryIntervals
{
public:
    template <typename Make>
    const Parts& At(const CapasityGeometry& geometry,
        const typename KeptIntervals<Parts, KeyLength, Most>::Key& key, const Make& make)
    {
        if (!(geometry == m_geometry)) {
            m_kept.Clear();
            m_geometry = geometry;
        }
        return m_kept.At(key, make);
    }

    void Release() { m_kept.Release(); }

private:
    CapasityGeometry m_geometry;
    KeptIntervals<Parts, KeyLength, Most> m_kept;
};

// The node parts of the "LeakyCapasity" kernel at the intervals this thread integrated for one
// geometry: the terms of a series over p4 and the times of a curve meet the same intervals
// again. At most 4,096 intervals (about 10 MB).
using CapasityParts = std::array<CapasityNode, 61>;
thread_local GeometryIntervals<CapasityParts, 2, 4096> t_capasityIntervals;

// The part of a kernel integrated range by range that does not depend on the time, at the 61
// nodes of an interval of a range: Jp of one aquitard, K - w exp(-x^2) / x of the kernel of two
// aquifers. The times of a curve meet the same ranges, and mostly the same intervals of them,
// again.
// At most 16,384 intervals (about 8 MB) per kernel.
using RangeParts = std::array<double, 61>;

class RangeIntervals
{
public:
    // part(x): the part at x as the range's rule forms it at a node.
    template <typename Part>
    const RangeParts& At(const CapasityGeometry& geometry, const std::array<double, 2>& range,
        double tl, double tr, const Part& part)
    {
        return m_kept.At(geometry,
            { std::bit_cast<uint64_t>(range[0]), std::bit_cast<uint64_t>(range[1]),
                std::bit_cast<uint64_t>(tl), std::bit_cast<uint64_t>(tr) },
            [&] {
                RangeParts parts;
                for (size_t i = 0; i <= 60; ++i) {
                    const double v = 1.0 - Node(tl, tr, i);
                    parts[i] = part(range[1] - (range[1] - range[0]) * (v * v * v));
                }
                return parts;
            });
    }

    void Release() { m_kept.Release(); }

private:
    GeometryIntervals<RangeParts, 4, 16384> m_kept;
};

// One for each kernel: one aquitard, and variants 1 and 2 of two aquifers.
thread_local std::array<RangeIntervals, 3> t_rangeIntervals;

double GaussKronrodRule(const IntegrandContext& context, double l, double r, double& error)
{
    // The two well-function kernels, by far the most frequent, are evaluated inline.
    switch (context.Integrand) {
    case IntegrandId::WellU:
        return Rule([](double x, size_t) { return WellKernel(x); }, l, r, error);
    case IntegrandId::WellUB: {
        const double p2 = context.p(2);
        return Rule([p2](double x, size_t) { return LeakyWellKernel(p2, x); }, l, r, error);
    }
    case IntegrandId::Boulton: {
        const BoultonParts& parts = t_boultonIntervals.At(context.p(2), l, r);
        const float p1 = context.p(1);
        return Rule([p1, &parts](double x,
                        size_t i) { return BoultonKernel(p1, x, parts[i], funcspec::Tanh(x)); },
            l, r, error);
    }
    case IntegrandId::LeakyCapasity:
        if (HasCapasityNodes(context)) {
            const CapasityGeometry geometry = CapasityGeometryOf(context);
            const CapasityParts& parts = t_capasityIntervals.At(
                geometry, { std::bit_cast<uint64_t>(l), std::bit_cast<uint64_t>(r) }, [&] {
                    CapasityParts nodes;
                    for (size_t i = 0; i <= 60; ++i)
                        nodes[i] = MakeCapasityNode(geometry, Node(l, r, i));
                    return nodes;
                });
            return Rule(
                [&](double x, size_t i) {
                    return LeakyCapasityKernel(context, x, geometry, parts[i]);
                },
                l, r, error);
        }
        [[fallthrough]];
    default:
        return Rule(
            [&context](double x, size_t) { return NamedIntegrand(context, x); }, l, r, error);
    }
}

void ReleaseQuadratureCaches()
{
    t_boultonIntervals.Release();
    t_capasityIntervals.Release();
    for (RangeIntervals& intervals : t_rangeIntervals)
        intervals.Release();
}

namespace {

// The adaptive bisection with rule(l, r, error) on each interval.
template <typename IntervalRule>
bool Adaptive(const IntervalRule& rule, double lower, double upper, double tolerance,
    int32_t maxSubintervals, double& result, int32_t& count)
{
    if (maxSubintervals < 1)
        throw EvaluationError("quadrature needs at least one subinterval");

    double e = 0.0;
    const double first = rule(lower, upper, e);
    double sum = e;
    if (sum < tolerance) {
        result = first;
        count = 1;
        return true;
    }

    std::array<IntervalRow, StackRows> stackRows;
    std::unique_ptr<IntervalRow[]> heapRows;
    IntervalRow* rows = stackRows.data();
    if (maxSubintervals > StackRows) {
        heapRows.reset(new IntervalRow[static_cast<size_t>(maxSubintervals)]);
        rows = heapRows.get();
    }
    const std::span<IntervalRow> table(rows, static_cast<size_t>(maxSubintervals));
    table[0] = { e, first, lower, upper };

    count = 1;
    for (int32_t i = 1; i <= maxSubintervals - 1; ++i) {
        count = i + 1;
        IntervalHeapPop(table, i);
        IntervalRow& left = table[static_cast<size_t>(i - 1)];
        IntervalRow& right = table[static_cast<size_t>(i)];
        sum = sum - left[0];
        const double l = left[2];
        const double r = left[3];
        const double m = (r + l) * 0.5;
        left[2] = l;
        left[3] = m;
        right[2] = m;
        right[3] = r;
        left[1] = rule(l, m, left[0]);
        sum = sum + left[0];
        right[1] = rule(m, r, right[0]);
        sum = sum + right[0];
        IntervalHeapSiftUp(table, i - 1);
        IntervalHeapSiftUp(table, i);
        if (sum < tolerance)
            break;
    }

    double total = 0.0;
    for (int32_t j = 0; j < count; ++j)
        total = total + table[static_cast<size_t>(j)][1];
    result = total;
    return sum < tolerance;
}

} // namespace

namespace {

// A quadrature of thousands of intervals takes a second or more: the curve it belongs to is
// stopped between two intervals, not after the point. The point has no value then, and the
// curve evaluator keeps none finished after a stop.
void StopIfRequested(const IntegrandContext& context)
{
    if (context.session->Eval.Stop.stop_requested())
        throw EvaluationError("the evaluation was stopped", "вычисление остановлено");
}

} // namespace

bool GaussKronrodAdaptive(const IntegrandContext& context, double lower, double upper,
    double tolerance, int32_t maxSubintervals, double& result, int32_t& count)
{
    return Adaptive(
        [&context](double l, double r, double& error) {
            StopIfRequested(context);
            return GaussKronrodRule(context, l, r, error);
        },
        lower, upper, tolerance, maxSubintervals, result, count);
}

bool GaussKronrodAdaptiveLog(const IntegrandContext& context, double lower, double upper,
    double tolerance, int32_t maxSubintervals, double& result, int32_t& count)
{
    if (!(lower > 0.0 && upper > 0.0))
        throw EvaluationError("quadrature in ln x needs positive limits");
    return Adaptive(
        [&context](double l, double r, double& error) {
            StopIfRequested(context);
            return Rule(
                [&context](double t, size_t) {
                    const double x = std::exp(t);
                    return NamedIntegrand(context, x) * x;
                },
                l, r, error);
        },
        std::log(lower), std::log(upper), tolerance, maxSubintervals, result, count);
}

namespace {

// One interval [tl, tr] (0 <= tl < tr <= 1) of a range [l, r] of a "LeakyCapasity" integral
// taken range by range, in the variable t of x = r - (r - l) (1 - t)^3: towards the singular
// point r the factor dx / dt = 3 (r - l) (1 - t)^2 damps the ever faster oscillation of the
// Bessel function (whose amplitude falls as (r - x)^(1/4)), so that each halving there gains
// nearly four bits instead of one.
struct DecayInterval
{
    double error = 0.0;
    double integral = 0.0;
    double tl = 0.0;
    double tr = 0.0;
    size_t range = 0;

    bool operator<(const DecayInterval& other) const { return error < other.error; }
};

// The rule on interval (of range k) of the integrand value(x, i) at x of node i.
template <typename Value>
void ApplyRangeRule(const Value& value, const std::array<double, 2>& range, DecayInterval& interval)
{
    const double l = range[0];
    const double r = range[1];
    const double width = r - l;
    interval.integral = Rule(
        [&](double t, size_t i) {
            const double w = 1.0 - t;
            const double x = r - width * (w * w * w);
            return value(x, i) * 3.0 * width * (w * w);
        },
        interval.tl, interval.tr, interval.error);
}

// rule(range, interval): ApplyRangeRule on the interval with the integrand of its range.
template <typename RangeRule>
bool RangeIntegral(const RangeRule& rule, std::span<const std::array<double, 2>> ranges,
    double tolerance, int32_t maxSubintervals, double& result, int32_t& count)
{
    std::vector<DecayInterval> heap;
    heap.reserve(2 * ranges.size());
    double sum = 0.0;
    for (size_t k = 0; k < ranges.size(); ++k) {
        DecayInterval interval { 0.0, 0.0, 0.0, 1.0, k };
        rule(ranges[k], interval);
        sum = sum + interval.error;
        heap.push_back(interval);
    }
    std::make_heap(heap.begin(), heap.end());
    while (!(sum < tolerance) && static_cast<int32_t>(heap.size()) < maxSubintervals) {
        std::pop_heap(heap.begin(), heap.end());
        DecayInterval left = heap.back();
        heap.pop_back();
        sum = sum - left.error;
        DecayInterval right = left;
        const double m = (left.tl + left.tr) * 0.5;
        left.tr = m;
        right.tl = m;
        rule(ranges[left.range], left);
        rule(ranges[right.range], right);
        sum = sum + left.error + right.error;
        heap.push_back(left);
        std::push_heap(heap.begin(), heap.end());
        heap.push_back(right);
        std::push_heap(heap.begin(), heap.end());
    }
    // Summed in the order of the ranges and of t within each, whatever order the heap left.
    std::sort(heap.begin(), heap.end(), [](const DecayInterval& a, const DecayInterval& b) {
        return a.range != b.range ? a.range < b.range : a.tl < b.tl;
    });
    double total = 0.0;
    for (const DecayInterval& interval : heap)
        total = total + interval.integral;
    result = total;
    count = static_cast<int32_t>(heap.size());
    return sum < tolerance;
}

} // namespace

bool CapasityDecayIntegral(const IntegrandContext& context,
    std::span<const std::array<double, 2>> ranges, double tolerance, int32_t maxSubintervals,
    double& result, int32_t& count)
{
    return CapasityDecayIntegral(
        context, context.p(1), ranges, tolerance, maxSubintervals, result, count);
}

bool CapasityDecayIntegral(const IntegrandContext& context, double p1,
    std::span<const std::array<double, 2>> ranges, double tolerance, int32_t maxSubintervals,
    double& result, int32_t& count)
{
    const auto n = static_cast<int32_t>(ranges.size());
    if (n < 1 || maxSubintervals < n)
        throw EvaluationError("quadrature needs one subinterval for each range");
    CapasityGeometry g = CapasityGeometryOf(context);
    g.oneAquitard = true;
    return RangeIntegral(
        [&](const std::array<double, 2>& range, DecayInterval& interval) {
            const RangeParts& parts = t_rangeIntervals[0].At(g, range, interval.tl, interval.tr,
                [&g](double x) { return MakeCapasityNode(g, x).jp; });
            ApplyRangeRule(
                [&](double x, size_t i) {
                    CapasityNode node;
                    node.jp = parts[i];
                    return LeakyCapasityDecayKernel(p1, x, g.a, node);
                },
                range, interval);
        },
        ranges, tolerance, maxSubintervals, result, count);
}

bool TwoAquiferDecayIntegral(const IntegrandContext& context,
    std::span<const std::array<double, 2>> ranges, double tolerance, int32_t maxSubintervals,
    double& result, int32_t& count)
{
    return TwoAquiferDecayIntegral(context, context.session->Analysis.SchemeVariant, context.p(1),
        ranges, tolerance, maxSubintervals, result, count);
}

bool TwoAquiferDecayIntegral(const IntegrandContext& context, int variant, double p1,
    std::span<const std::array<double, 2>> ranges, double tolerance, int32_t maxSubintervals,
    double& result, int32_t& count)
{
    const auto n = static_cast<int32_t>(ranges.size());
    if (n < 1 || maxSubintervals < n)
        throw EvaluationError("quadrature needs one subinterval for each range");
    CapasityGeometry g = CapasityGeometryOf(context);
    g.oneAquitard = false;
    const double c = p1 * g.a;
    const double w = 2.0 * g.p3 * g.p3 / (g.p2 * g.p2 + g.p3 * g.p3);
    return RangeIntegral(
        [&](const std::array<double, 2>& range, DecayInterval& interval) {
            // The parity of the range is that of its place between its multiples of pi, which
            // its left end fixes: a multiple of pi or a root past one.
            const bool bothPositive = interval.range % 2 == 1;
            const RangeParts& parts = t_rangeIntervals[variant == 1 ? 1 : 2].At(
                g, range, interval.tl, interval.tr, [&](double x) {
                    return TwoAquiferKernel(variant, x, g, bothPositive) - w * std::exp(-x * x) / x;
                });
            ApplyRangeRule([&](double x, size_t i) { return std::exp(-c * x * x) * parts[i]; },
                range, interval);
        },
        ranges, tolerance, maxSubintervals, result, count);
}

double IntegrateUnitInterval(const IntegrandContext& context)
{
    double result = 0.0;
    int32_t count = 0;
    GaussKronrodAdaptive(context, 0.0, 1.0, 0.001, 100, result, count);
    return result;
}

double Integrate4(IntegrandContext& context, double lower, double upper, int32_t maxSubintervals,
    double tolerance, float p1, float p2, float p3, float p4, IntegrandId integrand)
{
    context.IntegrandParams[0] = p1;
    context.IntegrandParams[1] = p2;
    context.IntegrandParams[2] = p3;
    context.IntegrandParams[3] = p4;
    context.Integrand = integrand;
    double result = 0.0;
    int32_t count = 0;
    GaussKronrodAdaptive(context, lower, upper, tolerance, maxSubintervals, result, count);
    return result;
}

double Integrate4(IntegrandContext& context, double lower, double upper, int32_t maxSubintervals,
    double tolerance, float p1, float p2, float p3, float p4, std::string_view integrandName)
{
    return Integrate4(context, lower, upper, maxSubintervals, tolerance, p1, p2, p3, p4,
        IntegrandFromName(integrandName));
}

double Integrate5(IntegrandContext& context, double lower, double upper, int32_t maxSubintervals,
    double tolerance, float p1, float p2, float p3, float p4, float p5,
    std::string_view integrandName)
{
    context.IntegrandParams[4] = p5;
    return Integrate4(context, lower, upper, maxSubintervals, tolerance, p1, p2, p3, p4,
        IntegrandFromName(integrandName));
}

double Integrate7(IntegrandContext& context, double lower, double upper, int32_t maxSubintervals,
    double tolerance, float p1, float p2, float p3, float p4, float p5, float p6, float p7,
    IntegrandId integrand)
{
    context.IntegrandParams[4] = p5;
    context.IntegrandParams[5] = p6;
    context.IntegrandParams[6] = p7;
    return Integrate4(context, lower, upper, maxSubintervals, tolerance, p1, p2, p3, p4, integrand);
}

double Integrate7(IntegrandContext& context, double lower, double upper, int32_t maxSubintervals,
    double tolerance, float p1, float p2, float p3, float p4, float p5, float p6, float p7,
    std::string_view integrandName)
{
    return Integrate7(context, lower, upper, maxSubintervals, tolerance, p1, p2, p3, p4, p5, p6, p7,
        IntegrandFromName(integrandName));
}

} // namespace quelmora::integral
