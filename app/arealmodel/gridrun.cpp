#include "gridrun.h"

#include "core/solutions/curveevaluator.h"
#include "core/testdata/session.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace quelmora::amodel {

namespace {

bool StartsWith(const std::string& s, std::string_view p) { return s.rfind(p, 0) == 0; }

// A count read from text: the leading number, nothing when there is none.
std::optional<double> LeadingValue(const std::string& text)
{
    const double v = text::LeadingNumber(text);
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

int ClampCount(double v)
{
    if (!(v >= 1))
        return 1;
    if (v > MaxBlockCount)
        return MaxBlockCount;
    return static_cast<int>(v);
}

// What a block's evaluation may leave in a worker's session: every point starts from the
// prepared values again, so no block sees another's screen, variant or outside mark (and so the
// file does not depend on which worker evaluated which block).
void ResetPoint(Session& s, const Session& prepared)
{
    s.Analysis.SchemeVariant = prepared.Analysis.SchemeVariant;
    s.Flags.ObservationZone = prepared.Flags.ObservationZone;
    TestData& t = s.Test;
    const TestData& p = prepared.Test;
    if (t.ObsBoundDist.Upper() >= 1 && p.ObsBoundDist.Upper() >= 1)
        t.ObsBoundDist(1) = p.ObsBoundDist(1);
    if (t.ObsScreenDepth.Upper() >= 1 && p.ObsScreenDepth.Upper() >= 1)
        t.ObsScreenDepth(1) = p.ObsScreenDepth(1);
    if (t.ObsScreenLength.Upper() >= 1 && p.ObsScreenLength.Upper() >= 1)
        t.ObsScreenLength(1) = p.ObsScreenLength(1);
}

std::pair<double, double> Centre(const BlockGrid& g, int i, int j)
{
    return { g.X0 + (i - 1) * static_cast<double>(g.Dx) + g.Dx / 2.0,
        g.Y0 + (j - 1) * static_cast<double>(g.Dy) + g.Dy / 2.0 };
}

bool UsesWellScreen(const std::string& key)
{
    return StartsWith(key, "Unconf") || StartsWith(key, "Line") || key == "LeakyLine";
}

// The value of a pumping well's block after its visit: the value of largest magnitude among
// the block's value so far, the well and every other well in the same block. The screen and
// variant the well sets serve this visit only.
float CentreBlockValue(float v, size_t w, const Session& prepared, const PointModel& m,
    const GridRunJob& job, float time, const GridPointOps& ops)
{
    const GridWell& well = job.Wells[w];
    Session s = prepared;
    if (UsesWellScreen(prepared.Analysis.SchemeKey) && ops.AtWell)
        ops.AtWell(s, m, well.X, well.Y);
    const auto take = [&](const GridWell& p) {
        const float value = ops.Value(s, m, p.X, p.Y, time);
        if (std::fabs(v) < std::fabs(value))
            v = value;
    };
    take(well);
    for (size_t u = 0; u < job.Wells.size(); ++u)
        if (u != w && job.Wells[u].Ix == well.Ix && job.Wells[u].Iy == well.Iy)
            take(job.Wells[u]);
    return v;
}

struct TempFile
{
    std::string path;
    bool keep = false;
    ~TempFile()
    {
        if (!keep) {
            std::error_code ec;
            std::filesystem::remove(path, ec);
        }
    }
};

} // namespace

std::string ResultFileName(int aquiferIndex)
{
    return "dd" + std::to_string(aquiferIndex) + ".bin";
}

BlockCounts ReadBlockCount(const std::string& folder)
{
    BlockCounts c;
    const std::string path = folder + "nblocks.am";
    if (!std::filesystem::exists(path))
        return c;
    try {
        text::FreeFormatReader r = text::FreeFormatReader::Open(path);
        const double nx = r.ReadDouble();
        const double ny = r.ReadDouble();
        c.Nx = ClampCount(std::nearbyint(nx));
        c.Ny = ClampCount(std::nearbyint(ny));
    } catch (const text::FileError&) {
        // A damaged file is no reason to refuse the window: the counts start from their default.
        return BlockCounts {};
    }
    return c;
}

void WriteBlockCount(
    const std::string& folder, const std::string& nxText, const std::string& nyText)
{
    const auto whole = [](const std::string& t) {
        return static_cast<long>(std::nearbyint(LeadingValue(t).value_or(0)));
    };
    const std::string path = folder + "nblocks.am";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << ' ' << whole(nxText) << "  " << whole(nyText) << " \r\n";
    if (!out.flush())
        throw text::FileError(text::FileError::Kind::Unwritable, path, 0);
}

std::string ClampBlockCountText(const std::string& text)
{
    double v = LeadingValue(text).value_or(0);
    if (v < 1e-30)
        v = 0;
    return std::to_string(ClampCount(v));
}

std::string BlockSizeText(double length, int count)
{
    return text::GeneralNumberText(static_cast<float>(length / std::max(count, 1)));
}

std::optional<int> CountFromBlockSize(double length, const std::string& sizeText)
{
    const double dx = LeadingValue(sizeText).value_or(0);
    if (!(dx > 0))
        return std::nullopt;
    const float q = static_cast<float>(length / dx);
    return ClampCount(q);
}

void FindWellBlock(const BlockGrid& g, float x, float y, int& ix, int& iy)
{
    // Column by column, so the border between two blocks belongs to the lower number; the
    // limits are the single-precision values the window shows.
    for (int i = 1; i <= g.Nx; ++i) {
        const float xl = static_cast<float>(g.X0 + (i - 1) * static_cast<double>(g.Dx));
        const float xr = static_cast<float>(static_cast<double>(xl) + g.Dx);
        if (!(xl <= x && x <= xr))
            continue;
        for (int j = 1; j <= g.Ny; ++j) {
            const float yl = static_cast<float>(g.Y0 + (j - 1) * static_cast<double>(g.Dy));
            const float yr = static_cast<float>(static_cast<double>(yl) + g.Dy);
            if (yl <= y && y <= yr) {
                ix = i;
                iy = j;
                return;
            }
        }
    }
    ix = g.Nx + 1;
    iy = g.Ny + 1;
}

std::pair<float, float> BlockCentre(const BlockGrid& g, int ix, int iy)
{
    return { static_cast<float>(g.X0 + ix * static_cast<double>(g.Dx) - g.Dx / 2.0),
        static_cast<float>(g.Y0 + iy * static_cast<double>(g.Dy) - g.Dy / 2.0) };
}

std::pair<float, float> DistanceFromBlockCentre(
    const BlockGrid& g, int ix, int iy, float x, float y)
{
    const auto [cx, cy] = BlockCentre(g, ix, iy);
    return { cx - x, cy - y };
}

GridPointOps PointCalcOps()
{
    GridPointOps ops;
    ops.Outside = [](Session& s, const PointModel& m, double x, double y) {
        MakeRObsWell(s, m, x, y);
        return m.BoundaryCode != 0 && s.Test.ObsBoundDist.Upper() >= 1
            && s.Test.ObsBoundDist(1) == -1.0f;
    };
    ops.Value = [](Session& s, const PointModel& m, double x, double y, float t) {
        MakeRObsWell(s, m, x, y);
        DopDef(s, m, x, y);
        return RunSchema(s, m, t);
    };
    ops.AtWell = [](Session& s, const PointModel& m, float x, float y) { DDObsWell(s, m, x, y); };
    return ops;
}

GridRunOutcome ComputeGridResults(const Session& prepared, const PointModel& m,
    const GridRunJob& job, const std::string& path, const GridRunOptions& options,
    const GridPointOps& ops)
{
    const BlockGrid& g = job.Grid;
    const size_t blocks = static_cast<size_t>(g.Nx) * static_cast<size_t>(g.Ny);
    const int nt = static_cast<int>(job.Times.size()) - 1;
    const uint32_t colour = static_cast<uint32_t>(job.Colour);

    // The run replaces the file of its aquifer: an earlier one never survives as if it were new.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    // The results are written beside the file they replace; a failure names the file the user
    // knows, never the temporary.
    TempFile temp { path + ".run" };
    std::ofstream out(temp.path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw text::FileError(text::FileError::Kind::Unwritable, path, 0);

    // The caller's stop, a layer that cannot be written and a failing report all end the
    // workers through one source; a failure of the calling thread's part is kept and thrown
    // again once the workers are done (they must not outlive the evaluation they read).
    std::stop_source halt;
    const std::stop_callback forward(options.Stop, [&halt] { halt.request_stop(); });
    std::exception_ptr failure;

    // The blocks go to the workers in runs of BlockRun within a layer: a block costs a few
    // microseconds, so a hand-over per block would cost more than the block. The runs of the
    // whole file, layer after layer, are handed out in batches of at most BatchRuns: on small
    // grids a batch holds several layers (handing out and joining per layer left most workers
    // waiting for the last run of each layer), and on large grids a layer takes several
    // batches, so that memory follows the batch and never the grid. The calling thread writes
    // the finished runs in file order through a buffer of FlushRecords.
    constexpr size_t BlockRun = 32;
    constexpr size_t BatchRuns = (size_t { 1 } << 22) / BlockRun;
    constexpr size_t FlushRecords = size_t { 1 } << 16;
    const size_t runs = (blocks + BlockRun - 1) / BlockRun;
    const size_t layers = static_cast<size_t>(std::max(nt, 0)) + 1;
    const size_t allRuns = runs * layers;
    const size_t batchRuns = std::min(
        options.BatchRecords > 0 ? (options.BatchRecords + BlockRun - 1) / BlockRun : BatchRuns,
        allRuns);
    std::vector<float> values(batchRuns * BlockRun);
    // The runs of the batch evaluated: the release on the worker side publishes their values.
    std::unique_ptr<std::atomic<bool>[]> evaluated(new std::atomic<bool>[batchRuns]);

    // The pumping wells in the order of their runs within a layer, each run's in list order, so
    // that several wells in one block visit it one after the other as the list has them.
    struct WellAt
    {
        size_t run, block, well;
    };
    std::vector<WellAt> wells;
    for (size_t w = 0; w < job.Wells.size(); ++w) {
        const GridWell& well = job.Wells[w];
        if (!InGrid(g, well.Ix, well.Iy))
            continue;
        const size_t k = static_cast<size_t>(GridRecordIndex(g.Nx, g.Ny, 0, well.Ix, well.Iy) - 1);
        wells.push_back({ k / BlockRun, k, w });
    }
    std::stable_sort(
        wells.begin(), wells.end(), [](const WellAt& a, const WellAt& b) { return a.run < b.run; });

    // Every run starts from the prepared session as a whole, not only from its evaluation
    // variables: which worker takes which run, and what it evaluated before, can then never
    // reach the file. A run evaluates one kind of value at one time.
    const auto evaluateRun = [&](Session& s, size_t first, size_t run) {
        const size_t global = first + run;
        const size_t t = global / runs;
        const size_t from = (global % runs) * BlockRun;
        const size_t to = std::min(blocks, from + BlockRun);
        float* dest = values.data() + run * BlockRun;
        // The evaluator's variables carry its stop: they stay.
        const Evaluation start = s.Eval;
        s = prepared;
        for (size_t k = from; k < to; ++k) {
            s.Eval = start;
            ResetPoint(s, prepared);
            const auto [x, y] = Centre(g, static_cast<int>(k % static_cast<size_t>(g.Nx)) + 1,
                static_cast<int>(k / static_cast<size_t>(g.Nx)) + 1);
            dest[k - from] = t == 0 ? (ops.Outside(s, m, x, y) ? MissingValue : 0.0f)
                                    : ops.Value(s, m, x, y, job.Times[t]);
        }
        evaluated[run].store(true, std::memory_order_release);
    };

    // On the calling thread: the finished runs of the batch in file order, the pumping wells'
    // blocks completed by the centre-block pass, written and reported.
    const int64_t total = static_cast<int64_t>(blocks * layers);
    int64_t written = 0;
    size_t next = 0; // the next run to write, counted over the whole file
    std::vector<BlockRecord> buffer;
    buffer.reserve(FlushRecords + BlockRun);
    const auto flush = [&] {
        const std::string bytes = BlockBytes(buffer);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw text::FileError(text::FileError::Kind::Unwritable, path, 0);
        written += static_cast<int64_t>(buffer.size());
        buffer.clear();
        if (options.Progress)
            options.Progress(written, total);
    };
    const auto finishRuns = [&](size_t first, size_t count) {
        if (failure || halt.stop_requested())
            return;
        try {
            while (next < first + count && !halt.stop_requested()
                && evaluated[next - first].load(std::memory_order_acquire)) {
                const size_t t = next / runs, r = next % runs;
                const size_t from = r * BlockRun, to = std::min(blocks, from + BlockRun);
                const float* v = values.data() + (next - first) * BlockRun;
                const size_t at = buffer.size();
                for (size_t k = from; k < to; ++k)
                    buffer.push_back({ v[k - from], colour });
                if (t > 0 && job.CentreBlockPass) {
                    const auto [begin, end]
                        = std::equal_range(wells.begin(), wells.end(), WellAt { r, 0, 0 },
                            [](const WellAt& a, const WellAt& b) { return a.run < b.run; });
                    for (auto w = begin; w != end; ++w) {
                        BlockRecord& rec = buffer[at + w->block - from];
                        rec.Value = CentreBlockValue(
                            rec.Value, w->well, prepared, m, job, job.Times[t], ops);
                    }
                }
                ++next;
                const bool layerEnd = r + 1 == runs;
                if (layerEnd || buffer.size() >= FlushRecords)
                    flush();
                if (layerEnd && options.LayerDone)
                    options.LayerDone(static_cast<int>(t));
            }
        } catch (...) {
            failure = std::current_exception();
            halt.request_stop();
        }
    };

    for (size_t first = 0; first < allRuns; first += batchRuns) {
        const size_t count = std::min(batchRuns, allRuns - first);
        for (size_t i = 0; i < count; ++i)
            evaluated[i].store(false, std::memory_order_relaxed);
        schema::CurveOptions curve;
        curve.threads = options.Threads;
        curve.stop = halt.get_token();
        curve.progress = [&](size_t, size_t) { finishRuns(first, count); };
        const schema::PointValues v = schema::EvaluatePoints(
            prepared, count,
            [&](Session& s, size_t run) {
                evaluateRun(s, first, run);
                return 0.0f;
            },
            curve);
        finishRuns(first, count);
        if (failure)
            std::rethrow_exception(failure);
        if (v.stopped || halt.stop_requested() || next < first + count)
            return GridRunOutcome::Stopped;
    }
    out.close();
    if (!out)
        throw text::FileError(text::FileError::Kind::Unwritable, path, 0);
    std::filesystem::rename(temp.path, path, ec);
    if (ec)
        throw text::FileError(text::FileError::Kind::Unwritable, path, 0);
    temp.keep = true;
    return GridRunOutcome::Complete;
}

namespace {

// The first number of a text file, nothing when the file or the number is missing ("max").
std::optional<uint64_t> FirstNumberOf(const std::string& path)
{
    std::ifstream in(path);
    uint64_t v = 0;
    if (in >> v)
        return v;
    return std::nullopt;
}

// Memory the control group of this process may still take, nothing when it sets no limit.
std::optional<uint64_t> ControlGroupRoom()
{
    std::ifstream groups("/proc/self/cgroup");
    std::string line;
    std::optional<uint64_t> room;
    const auto consider = [&room](const std::string& limitFile, const std::string& usageFile) {
        const auto limit = FirstNumberOf(limitFile);
        const auto usage = FirstNumberOf(usageFile);
        // A limit near the largest number is no limit.
        if (!limit || !usage || *limit >= (uint64_t { 1 } << 60))
            return false;
        const uint64_t left = *limit > *usage ? *limit - *usage : 0;
        room = room ? std::min(*room, left) : left;
        return true;
    };
    while (std::getline(groups, line)) {
        // "0::/path" for the unified hierarchy, "n:memory:/path" for the memory controller.
        const size_t a = line.find(':'), b = line.find(':', a + 1);
        if (a == std::string::npos || b == std::string::npos)
            continue;
        const std::string controllers = line.substr(a + 1, b - a - 1);
        const std::string group = line.substr(b + 1);
        // Inside a container the group's own folder is often the root of the mount.
        if (controllers.empty()) {
            for (const std::string& folder :
                { "/sys/fs/cgroup" + group, std::string("/sys/fs/cgroup") })
                if (consider(folder + "/memory.max", folder + "/memory.current"))
                    break;
        } else if (controllers == "memory") {
            for (const std::string& folder :
                { "/sys/fs/cgroup/memory" + group, std::string("/sys/fs/cgroup/memory") })
                if (consider(folder + "/memory.limit_in_bytes", folder + "/memory.usage_in_bytes"))
                    break;
        }
    }
    return room;
}

std::string SizeText(uint64_t bytes, bool english)
{
    constexpr double Mb = 1024.0 * 1024.0;
    const double mb = static_cast<double>(bytes) / Mb;
    if (mb < 1024.0)
        return text::FixedText(mb, 1) + (english ? " MB" : " МБ");
    return text::FixedText(mb / 1024.0, 1) + (english ? " GB" : " ГБ");
}

} // namespace

GridRunNeeds GridRunNeedsFor(int nx, int ny, int nt)
{
    const uint64_t blocks
        = static_cast<uint64_t>(std::max(nx, 0)) * static_cast<uint64_t>(std::max(ny, 0));
    const uint64_t records = blocks * (static_cast<uint64_t>(std::max(nt, 0)) + 1);
    GridRunNeeds n;
    n.DiskBytes = records * 8;
    // Showing the results holds the whole file and one colour per block of a layer; the run's
    // own buffer is small next to them.
    n.MemoryBytes = n.DiskBytes + blocks * 4 + RunBufferBytes;
    return n;
}

MachineRoom MachineRoomFor(const std::string& resultPath)
{
    MachineRoom room;
    // Memory: what the system reports available, within this process's address-space limit and
    // its control group's limit.
    uint64_t memory = std::numeric_limits<uint64_t>::max();
    {
        std::ifstream info("/proc/meminfo");
        std::string key;
        uint64_t kb = 0;
        std::string unit;
        while (info >> key >> kb) {
            std::getline(info, unit);
            if (key == "MemAvailable:") {
                memory = kb * 1024;
                break;
            }
        }
    }
    rlimit limit {};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const auto pages = FirstNumberOf("/proc/self/statm").value_or(0);
        const uint64_t used = pages * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
        const uint64_t cap = static_cast<uint64_t>(limit.rlim_cur);
        memory = std::min(memory, cap > used ? cap - used : 0);
    }
    if (const auto group = ControlGroupRoom())
        memory = std::min(memory, *group);
    room.MemoryBytes = memory;
    // Disk: the free space of the results file's folder, and the file itself, which the run
    // removes first.
    const std::filesystem::path target(resultPath);
    const std::string folder
        = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    struct statvfs fs
    {
    };
    room.DiskBytes = ::statvfs(folder.c_str(), &fs) == 0
        ? static_cast<uint64_t>(fs.f_bavail) * static_cast<uint64_t>(fs.f_frsize)
        : std::numeric_limits<uint64_t>::max();
    std::error_code ec;
    const auto old = std::filesystem::file_size(resultPath, ec);
    if (!ec && room.DiskBytes != std::numeric_limits<uint64_t>::max())
        room.DiskBytes += old;
    return room;
}

std::optional<GridRunRefusal> RefuseGridRun(
    const GridRunNeeds& needs, const MachineRoom& room, const GridRunSize& size)
{
    const bool disk = needs.DiskBytes > room.DiskBytes;
    const bool memory = needs.MemoryBytes > room.MemoryBytes;
    if (!disk && !memory)
        return std::nullopt;
    const auto compose = [&](bool en) {
        std::string t = (en ? "A grid of " : "Сетка ") + std::to_string(size.Nx) + " x "
            + std::to_string(size.Ny) + (en ? " blocks with " : " блоков при ")
            + std::to_string(size.Nt) + (en ? " model times" : " расчетных временах");
        std::vector<std::string> parts;
        if (disk)
            parts.push_back(
                en ? "needs " + SizeText(needs.DiskBytes, en) + " on the disk for its results file "
                        + size.FileName + ", and " + SizeText(room.DiskBytes, en) + " is free there"
                   : "требует " + SizeText(needs.DiskBytes, en) + " на диске для файла результатов "
                        + size.FileName + ", а свободно " + SizeText(room.DiskBytes, en));
        if (memory)
            parts.push_back(en ? "needs " + SizeText(needs.MemoryBytes, en)
                        + " of memory to show its results, and " + SizeText(room.MemoryBytes, en)
                        + " is available"
                               : "требует " + SizeText(needs.MemoryBytes, en)
                        + " памяти для показа результатов, а доступно "
                        + SizeText(room.MemoryBytes, en));
        t += " " + parts[0];
        if (parts.size() > 1)
            t += (en ? "; it also " : "; кроме того, она ") + parts[1];
        t += en ? ". Choose fewer blocks." : ". Уменьшите число блоков.";
        return t;
    };
    return GridRunRefusal { compose(true), compose(false) };
}

float ShownBlockValue(float stored) { return std::isfinite(stored) ? stored : MissingValue; }

std::string ResultCellText(float value, bool head, float initialHead)
{
    value = ShownBlockValue(value);
    const float v = head ? initialHead - value : value;
    return text::PatternText(v, "0.0000");
}

bool ResultFileUsable(const std::string& path, int nx, int ny, int nt)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || nx < 1 || ny < 1 || nt < 0)
        return false;
    return static_cast<int64_t>(size / 8) >= GridRecordCount(nx, ny, nt);
}

int ColumnFromX(const BlockGrid& g, double x)
{
    const double c = std::floor((x - g.X0) / g.Dx) + 1;
    return static_cast<int>(std::clamp(c, 1.0, static_cast<double>(g.Nx)));
}

int RowFromY(const BlockGrid& g, double y)
{
    const double r = std::floor((y - g.Y0) / g.Dy) + 1;
    return static_cast<int>(std::clamp(r, 1.0, static_cast<double>(g.Ny)));
}

void MoveBlockByKey(GridSelection& sel, int key)
{
    // Rows count from the origin toward increasing y, which is up on the plane.
    switch (key) {
    case 39:
        if (sel.Ix < sel.Grid.Nx)
            ++sel.Ix;
        break;
    case 37:
        if (sel.Ix > 1)
            --sel.Ix;
        break;
    case 40:
        if (sel.Iy > 1)
            --sel.Iy;
        break;
    case 38:
        if (sel.Iy < sel.Grid.Ny)
            ++sel.Iy;
        break;
    default:
        break;
    }
}

std::string ClampBlockBoxText(const std::string& text, int max)
{
    double v = LeadingValue(text).value_or(0);
    if (!(v >= 1))
        v = 1;
    if (v > max)
        v = max;
    return std::to_string(static_cast<long>(std::trunc(v)));
}

std::optional<FoundBlock> FindGridMinMax(const BlockFile& file, const BlockGrid& g, int kind,
    int first, int last, bool head, float initialHead)
{
    float best = kind == 0 ? 1e37f : -1e37f;
    std::optional<FoundBlock> found;
    for (int t = first; t <= last; ++t)
        for (int j = 1; j <= g.Ny; ++j)
            for (int i = 1; i <= g.Nx; ++i) {
                float v = file.Read(GridRecordIndex(g.Nx, g.Ny, t, i, j)).Value;
                if (v == MissingValue)
                    continue;
                if (head)
                    v = initialHead - v;
                if (kind == 0 ? v < best : v > best) {
                    best = v;
                    found = FoundBlock { i, j, t };
                }
            }
    return found;
}

} // namespace quelmora::amodel
