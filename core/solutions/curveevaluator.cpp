#include "curveevaluator.h"

#include "integral.h"
#include "theoretical.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <typeindex>
#include <unordered_map>
#include <utility>

namespace quelmora::schema {

namespace {

// Handing points to the workers costs about 0.2 ms (waking them, their session copies, the
// progress hand-over); a curve whose points together cost less runs faster on the calling thread
// alone, whatever the number of threads asked for.
constexpr std::chrono::microseconds DispatchCost { 200 };

// The last measured cost of one point per kind of work (a hash of the point function's type and
// the analysis selection: a rare collision only misjudges where a curve runs), shared by all
// threads.
class PointCosts
{
public:
    static PointCosts& Instance()
    {
        static PointCosts costs;
        return costs;
    }
    std::optional<std::chrono::nanoseconds> Get(size_t kind)
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_costs.find(kind);
        if (found == m_costs.end())
            return std::nullopt;
        return found->second;
    }
    void Set(size_t kind, std::chrono::nanoseconds cost)
    {
        const std::lock_guard lock(m_mutex);
        m_costs[kind] = cost;
    }

private:
    std::mutex m_mutex;
    std::unordered_map<size_t, std::chrono::nanoseconds> m_costs;
};

size_t CostKind(const Session& session, const PointFunction& evaluate)
{
    const AnalysisSelection& a = session.Analysis;
    size_t h = std::type_index(evaluate.target_type()).hash_code();
    const auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<std::string_view> {}(a.SchemeKey));
    mix(std::hash<int> {}(a.SchemeVariant));
    mix(std::hash<std::string_view> {}(a.PlotName));
    return h;
}

// The points from result.done on, in order on the calling thread, on one session copy. With a
// budget, it returns early once the time taken so far, spread over all the points, says the curve
// costs more than the budget: the rest is worth handing to the workers.
void EvaluateInOrder(const Session& session, const Evaluation& start, size_t count,
    const PointFunction& evaluate, const CurveOptions& options, PointValues& result,
    std::optional<std::chrono::nanoseconds> budget = std::nullopt)
{
    Session copy = session;
    const auto begin
        = budget ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point {};
    for (size_t k = result.done; k < count; ++k) {
        if (start.Stop.stop_requested())
            break;
        copy.Eval = start;
        const float value = evaluate(copy, k);
        // A point finished after the stop may have lost its DORV-v2 run: it is not kept.
        if (start.Stop.stop_requested())
            break;
        result.values[k] = value;
        ++result.done;
        if (options.progress)
            options.progress(result.done, count);
        // The clock is read after 1, 2, 4, 8, ... points: often enough to hand a costly curve
        // over after its first point, seldom enough to cost nothing on a cheap one.
        const size_t done = result.done;
        if (budget && (done & (done - 1)) == 0
            && (std::chrono::steady_clock::now() - begin) * count > *budget * done)
            break;
    }
    integral::ReleaseQuadratureCaches();
}

// What the workers share with the calling thread.
class PointQueue
{
public:
    // The points from result.done on go to the workers.
    PointQueue(const Session& session, const Evaluation& start, size_t count,
        const PointFunction& evaluate, std::stop_source& stopSource, PointValues& result)
        : m_session(session)
        , m_start(start)
        , m_count(count)
        , m_evaluate(evaluate)
        , m_stopSource(stopSource)
        , m_result(result)
        , m_next(result.done)
        , m_done(result.done)
    { }

    // A worker: takes the next point until none is left or a stop is requested. The calling
    // thread works too, and reports progress between its points (options: its options).
    void Work(const CurveOptions* options = nullptr)
    {
        try {
            Session copy = m_session;
            for (;;) {
                if (m_start.Stop.stop_requested())
                    break;
                const size_t k = m_next.fetch_add(1, std::memory_order_relaxed);
                if (k >= m_count)
                    break;
                copy.Eval = m_start;
                const auto begin = std::chrono::steady_clock::now();
                const float value = m_evaluate(copy, k);
                m_busy.fetch_add(
                    (std::chrono::steady_clock::now() - begin).count(), std::memory_order_relaxed);
                if (m_start.Stop.stop_requested())
                    break;
                // Each point is taken by one worker only: the writes never meet.
                m_result.values[k] = value;
                {
                    const std::lock_guard lock(m_mutex);
                    ++m_done;
                }
                if (options)
                    ReportProgress(*options);
                else
                    m_changed.notify_one();
            }
        } catch (...) {
            const std::lock_guard lock(m_mutex);
            if (!m_failure)
                m_failure = std::current_exception();
            m_stopSource.request_stop();
        }
        integral::ReleaseQuadratureCaches();
        // Notified under the lock: once the count reaches 0 the caller may return and destroy
        // this queue.
        const std::lock_guard lock(m_mutex);
        --m_running;
        m_changed.notify_one();
    }

    // The mean time of a point in the workers, without the hand-over.
    std::chrono::nanoseconds PointCost(size_t points) const
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::duration(m_busy.load()) / points);
    }

    void Started()
    {
        const std::lock_guard lock(m_mutex);
        ++m_running;
    }
    // A worker that was counted and never started.
    void Ended()
    {
        const std::lock_guard lock(m_mutex);
        --m_running;
    }

    // On the calling thread: reports progress until every started worker has ended.
    void Watch(const CurveOptions& options)
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [&] { return m_done != m_reported || m_running == 0; });
            const size_t done = m_done;
            const bool finished = m_running == 0;
            if (done != m_reported && options.progress) {
                lock.unlock();
                try {
                    options.progress(done, m_count);
                } catch (...) {
                    // Thrown again once the workers, which read this queue, have ended.
                    lock.lock();
                    if (!m_failure)
                        m_failure = std::current_exception();
                    m_stopSource.request_stop();
                    lock.unlock();
                }
                lock.lock();
            }
            m_reported = done;
            if (finished && m_done == m_reported)
                break;
        }
        m_result.done = m_done;
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    // On the calling thread, between its own points.
    void ReportProgress(const CurveOptions& options)
    {
        size_t done = 0;
        {
            const std::lock_guard lock(m_mutex);
            done = m_done;
        }
        if (done != m_reported && options.progress)
            options.progress(done, m_count);
        m_reported = done;
    }

    const Session& m_session;
    const Evaluation& m_start;
    const size_t m_count;
    const PointFunction& m_evaluate;
    std::stop_source& m_stopSource;
    PointValues& m_result;
    std::atomic<size_t> m_next;
    // Time spent in the point function by all workers (steady clock ticks).
    std::atomic<std::chrono::steady_clock::rep> m_busy { 0 };
    std::mutex m_mutex;
    std::condition_variable m_changed;
    size_t m_done;
    // The last count given to the progress, read and written by the calling thread only; the
    // points done before the workers took over are reported already.
    size_t m_reported = m_done;
    unsigned m_running = 0;
    std::exception_ptr m_failure;
};

// The worker threads, started at the first curve that asks for them and kept for the next
// ones: starting threads costs far more than handing them a task (on this system about 0.1 ms a
// thread), and a curve of cheap points would pay that at every evaluation. Tasks wait in order
// when every worker is busy, so curves evaluated at the same time from several threads share
// the workers.
class WorkerPool
{
public:
    static WorkerPool& Instance()
    {
        static WorkerPool pool;
        return pool;
    }

    // Runs task on copies workers at once; starts workers until there are at least that many.
    // The sleeping workers are woken together: waking them one by one costs the caller a system
    // call each, and the last would start a good part of a curve later than the first. Throws
    // std::system_error when no worker exists and none can be started.
    void Submit(const std::function<void()>& task, unsigned copies)
    {
        {
            const std::lock_guard lock(m_mutex);
            try {
                while (m_workers.size() < copies)
                    m_workers.emplace_back([this](std::stop_token stop) { Serve(stop); });
            } catch (const std::system_error&) {
                if (m_workers.empty())
                    throw;
            }
            m_tasks.insert(m_tasks.end(), copies, task);
        }
        if (copies == 1)
            m_ready.notify_one();
        else
            m_ready.notify_all();
    }

    // True on a worker thread, and on a calling thread while it works on a curve's points: a
    // point that evaluates a curve of its own does it in place, so the workers never all wait
    // for each other.
    static bool OnWorker() { return t_onWorker; }

    // Marks the calling thread as a worker while it works on a curve's points.
    class Joined
    {
    public:
        Joined()
            : m_was(std::exchange(t_onWorker, true))
        { }
        ~Joined() { t_onWorker = m_was; }
        Joined(const Joined&) = delete;
        Joined& operator=(const Joined&) = delete;

    private:
        bool m_was;
    };

private:
    WorkerPool() = default;
    ~WorkerPool()
    {
        for (auto& worker : m_workers)
            worker.request_stop();
    }

    void Serve(std::stop_token stop)
    {
        t_onWorker = true;
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(m_mutex);
                if (!m_ready.wait(lock, stop, [this] { return !m_tasks.empty(); }))
                    return;
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            task();
        }
    }

    static thread_local bool t_onWorker;
    std::mutex m_mutex;
    std::condition_variable_any m_ready;
    std::deque<std::function<void()>> m_tasks;
    // Last, so that the workers end before the queue they read is destroyed.
    std::vector<std::jthread> m_workers;
};

thread_local bool WorkerPool::t_onWorker = false;

} // namespace

unsigned CurveThreads(unsigned requested, size_t count)
{
    unsigned threads = requested != 0 ? requested : std::thread::hardware_concurrency();
    if (count < threads)
        threads = static_cast<unsigned>(count);
    return std::max(threads, 1u);
}

namespace {

// A point that runs DORV-v2 costs milliseconds.
bool RunsDorvPerPoint(const Session& session, const ResolvedScheme& scheme)
{
    const bool waterTable = scheme.family == SchemeFamily::Unconf
        || scheme.family == SchemeFamily::UnconfOneBoundary
        || scheme.family == SchemeFamily::UnconfStrip;
    return waterTable && scheme.variant >= 7 && scheme.variant <= 9 && session.Flags.Drainage;
}

// knownCostly: the points go to the workers without a first measure on the calling thread.
PointValues Evaluate(const Session& session, size_t count, const PointFunction& evaluate,
    const CurveOptions& options, bool knownCostly)
{
    PointValues result;
    result.values.assign(count, InvalidPoint);
    // The caller's stop and a failing worker both stop every worker through one source.
    std::stop_source stopSource;
    const std::stop_callback forward(options.stop, [&stopSource] { stopSource.request_stop(); });
    Evaluation start = session.Eval;
    start.Stop = stopSource.get_token();

    const unsigned threads = WorkerPool::OnWorker() ? 1 : CurveThreads(options.threads, count);
    size_t kind = 0;
    if (threads == 1) {
        EvaluateInOrder(session, start, count, evaluate, options, result);
    } else {
        // A curve of a kind known to be costly goes to the workers at once; any other is started
        // here, and a cheap one is finished here.
        kind = CostKind(session, evaluate);
        const auto known = PointCosts::Instance().Get(kind);
        if (!knownCostly && (!known || *known * count <= DispatchCost)) {
            // A kind measured well below the hand-over cost is finished here without looking at
            // the clock on the way; the whole curve is still timed, so a kind that became costly
            // goes to the workers next time.
            const bool clearlyCheap = known && *known * count * 4 <= DispatchCost;
            const auto begin = std::chrono::steady_clock::now();
            EvaluateInOrder(session, start, count, evaluate, options, result,
                clearlyCheap ? std::nullopt
                             : std::optional<std::chrono::nanoseconds>(DispatchCost));
            if (result.done > 0)
                PointCosts::Instance().Set(
                    kind, (std::chrono::steady_clock::now() - begin) / result.done);
        }
    }
    if (threads > 1 && result.done < count && !start.Stop.stop_requested()) {
        // The calling thread is one of the threads: it starts at once, where a worker must be
        // woken first.
        const unsigned workers = CurveThreads(threads, count - result.done) - 1;
        const size_t first = result.done;
        PointQueue queue(session, start, count, evaluate, stopSource, result);
        try {
            for (unsigned t = 0; t < workers; ++t)
                queue.Started();
            if (workers > 0)
                WorkerPool::Instance().Submit([&queue] { queue.Work(); }, workers);
        } catch (const std::system_error&) {
            // No worker could be started: the calling thread takes the points itself.
            for (unsigned t = 0; t < workers; ++t)
                queue.Ended();
        }
        queue.Started();
        {
            const WorkerPool::Joined joined;
            queue.Work(&options);
        }
        queue.Watch(options);
        // What a point cost a worker, for the next curve of this kind.
        if (result.done > first)
            PointCosts::Instance().Set(kind, queue.PointCost(result.done - first));
    }
    result.stopped = result.done < count;
    return result;
}

} // namespace

PointValues EvaluatePoints(const Session& session, size_t count, const PointFunction& evaluate,
    const CurveOptions& options)
{
    return Evaluate(session, count, evaluate, options, false);
}

CurveValues EvaluateCurve(
    const Session& session, std::span<const CurvePoint> points, const CurveOptions& options)
{
    const ResolvedScheme scheme = ResolveScheme(session.Analysis);
    CurveValues curve;
    curve.abscissas.reserve(points.size());
    for (const CurvePoint& p : points)
        curve.abscissas.push_back(p.x);
    PointValues values = Evaluate(
        session, points.size(),
        [&](Session& copy, size_t k) {
            float x = points[k].x;
            const float value = TheoreticalValue(copy, scheme, points[k].obs, x);
            curve.abscissas[k] = x;
            return value;
        },
        options, RunsDorvPerPoint(session, scheme));
    curve.values = std::move(values.values);
    curve.done = values.done;
    curve.stopped = values.stopped;
    return curve;
}

} // namespace quelmora::schema
