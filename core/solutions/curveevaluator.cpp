#include "curveevaluator.h"

#include "integral.h"
#include "theoretical.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace quelmora::schema {

namespace {

// The points in order on the calling thread, on one session copy.
void EvaluateInOrder(const Session& session, const Evaluation& start, size_t count,
    const PointFunction& evaluate, const CurveOptions& options, PointValues& result)
{
    Session copy = session;
    for (size_t k = 0; k < count; ++k) {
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
    }
    integral::ReleaseQuadratureCaches();
}

// What the workers share with the calling thread.
class PointQueue
{
public:
    PointQueue(const Session& session, const Evaluation& start, size_t count,
        const PointFunction& evaluate, std::stop_source& stopSource, PointValues& result)
        : m_session(session)
        , m_start(start)
        , m_count(count)
        , m_evaluate(evaluate)
        , m_stopSource(stopSource)
        , m_result(result)
    { }

    // A worker: takes the next point until none is left or a stop is requested.
    void Work()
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
                const float value = m_evaluate(copy, k);
                if (m_start.Stop.stop_requested())
                    break;
                // Each point is taken by one worker only: the writes never meet.
                m_result.values[k] = value;
                {
                    const std::lock_guard lock(m_mutex);
                    ++m_done;
                }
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

    void Started()
    {
        const std::lock_guard lock(m_mutex);
        ++m_running;
    }

    // On the calling thread: reports progress until every started worker has ended.
    void Watch(const CurveOptions& options)
    {
        std::unique_lock lock(m_mutex);
        size_t reported = 0;
        for (;;) {
            m_changed.wait(lock, [&] { return m_done != reported || m_running == 0; });
            const size_t done = m_done;
            const bool finished = m_running == 0;
            if (done != reported && options.progress) {
                lock.unlock();
                options.progress(done, m_count);
                lock.lock();
            }
            reported = done;
            if (finished && m_done == reported)
                break;
        }
        m_result.done = m_done;
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    const Session& m_session;
    const Evaluation& m_start;
    const size_t m_count;
    const PointFunction& m_evaluate;
    std::stop_source& m_stopSource;
    PointValues& m_result;
    std::atomic<size_t> m_next { 0 };
    std::mutex m_mutex;
    std::condition_variable m_changed;
    size_t m_done = 0;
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

    // Runs task on a worker; starts workers until there are at least workers of them. Throws
    // std::system_error when no worker exists and none can be started.
    void Submit(std::function<void()> task, unsigned workers)
    {
        const std::lock_guard lock(m_mutex);
        try {
            while (m_workers.size() < workers)
                m_workers.emplace_back([this](std::stop_token stop) { Serve(stop); });
        } catch (const std::system_error&) {
            if (m_workers.empty())
                throw;
        }
        m_tasks.push_back(std::move(task));
        m_ready.notify_one();
    }

    // True on a worker thread: a point that evaluates a curve of its own does it in place, so
    // the workers never all wait for each other.
    static bool OnWorker() { return t_onWorker; }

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

PointValues EvaluatePoints(const Session& session, size_t count, const PointFunction& evaluate,
    const CurveOptions& options)
{
    PointValues result;
    result.values.assign(count, InvalidPoint);
    // The caller's stop and a failing worker both stop every worker through one source.
    std::stop_source stopSource;
    const std::stop_callback forward(options.stop, [&stopSource] { stopSource.request_stop(); });
    Evaluation start = session.Eval;
    start.Stop = stopSource.get_token();

    const unsigned threads = WorkerPool::OnWorker() ? 1 : CurveThreads(options.threads, count);
    if (threads == 1) {
        EvaluateInOrder(session, start, count, evaluate, options, result);
    } else {
        PointQueue queue(session, start, count, evaluate, stopSource, result);
        try {
            for (unsigned t = 0; t < threads; ++t) {
                queue.Started();
                WorkerPool::Instance().Submit([&queue] { queue.Work(); }, threads);
            }
        } catch (const std::system_error&) {
            // No worker could be started: the calling thread takes the points itself.
            queue.Work();
        }
        queue.Watch(options);
    }
    result.stopped = result.done < count;
    return result;
}

CurveValues EvaluateCurve(
    const Session& session, std::span<const CurvePoint> points, const CurveOptions& options)
{
    const ResolvedScheme scheme = ResolveScheme(session.Analysis);
    CurveValues curve;
    curve.abscissas.reserve(points.size());
    for (const CurvePoint& p : points)
        curve.abscissas.push_back(p.x);
    PointValues values = EvaluatePoints(
        session, points.size(),
        [&](Session& copy, size_t k) {
            float x = points[k].x;
            const float value = TheoreticalValue(copy, scheme, points[k].obs, x);
            curve.abscissas[k] = x;
            return value;
        },
        options);
    curve.values = std::move(values.values);
    curve.done = values.done;
    curve.stopped = values.stopped;
    return curve;
}

} // namespace quelmora::schema
