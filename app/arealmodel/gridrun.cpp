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

// The block of each pumping well holds the value of largest magnitude among its centre and the
// wells inside it; a well in no block touches nothing.
void CentreBlockPass(std::vector<BlockRecord>& layer, const Session& prepared, const PointModel& m,
    const GridRunJob& job, float time, const GridPointOps& ops)
{
    const BlockGrid& g = job.Grid;
    const std::string& key = prepared.Analysis.SchemeKey;
    for (size_t w = 0; w < job.Wells.size(); ++w) {
        const GridWell& well = job.Wells[w];
        if (!InGrid(g, well.Ix, well.Iy))
            continue;
        const size_t at = static_cast<size_t>(GridRecordIndex(g.Nx, g.Ny, 0, well.Ix, well.Iy) - 1);
        float v = layer[at].Value;
        // The screen and variant a well sets serve this visit only: the copy goes with it.
        Session s = prepared;
        if (UsesWellScreen(key) && ops.AtWell)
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
        layer[at].Value = v;
    }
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

    // The caller's stop, a layer that cannot be written and a failing LayerDone all end the
    // workers through one source; a failure of the calling thread's part is kept and thrown
    // again once the workers are done (they must not outlive the evaluation they read).
    std::stop_source halt;
    const std::stop_callback forward(options.Stop, [&halt] { halt.request_stop(); });
    std::exception_ptr failure;

    std::vector<BlockRecord> layer(blocks);
    const auto writeLayer = [&] {
        const std::string bytes = BlockBytes(layer);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw text::FileError(text::FileError::Kind::Unwritable, path, 0);
    };

    // The blocks go to the workers in runs of BlockRun: a block costs a few microseconds, so a
    // hand-over per block would cost more than the block. Several layers go to the workers at
    // once: handing out and joining per layer left most workers waiting for the last run of
    // each layer and for the wake-up of the next, which cost more than the layer's work on
    // small grids. The batch is limited so that its values stay small next to the layer
    // records; a large grid gets one layer per batch and has enough blocks to share anyway.
    constexpr size_t BlockRun = 32;
    constexpr size_t BatchValues = size_t { 1 } << 22;
    const size_t runs = (blocks + BlockRun - 1) / BlockRun;
    const size_t layers = static_cast<size_t>(std::max(nt, 0)) + 1;
    const size_t perBatch
        = std::clamp<size_t>(BatchValues / std::max<size_t>(blocks, 1), 1, layers);
    std::vector<float> values(perBatch * blocks);
    // Runs of each layer of the batch not yet evaluated: the calling thread writes a layer once
    // its count reaches 0 (the release on the worker side publishes the layer's values).
    std::unique_ptr<std::atomic<size_t>[]> pending(new std::atomic<size_t>[perBatch]);

    // Every run starts from the prepared session as a whole, not only from its evaluation
    // variables: which worker takes which run, and what it evaluated before, can then never
    // reach the file. A run of one layer evaluates one kind of value at one time.
    const auto evaluateRun = [&](Session& s, size_t first, size_t run) {
        const size_t t = first + run / runs;
        const size_t from = (run % runs) * BlockRun;
        const size_t to = std::min(blocks, from + BlockRun);
        float* dest = values.data() + (t - first) * blocks;
        // The evaluator's variables carry its stop: they stay.
        const Evaluation start = s.Eval;
        s = prepared;
        for (size_t k = from; k < to; ++k) {
            s.Eval = start;
            ResetPoint(s, prepared);
            const auto [x, y]
                = Centre(g, static_cast<int>(k % g.Nx) + 1, static_cast<int>(k / g.Nx) + 1);
            if (t == 0)
                dest[k] = ops.Outside(s, m, x, y) ? MissingValue : 0.0f;
            else
                dest[k] = ops.Value(s, m, x, y, job.Times[t]);
        }
        pending[t - first].fetch_sub(1, std::memory_order_release);
    };

    // On the calling thread: the finished layers of the batch in order, each completed by the
    // centre-block pass, written and reported.
    size_t written = 0;
    const auto finishLayers = [&](size_t first, size_t count) {
        if (failure || halt.stop_requested())
            return;
        try {
            while (written < first + count
                && pending[written - first].load(std::memory_order_acquire) == 0) {
                const float* v = values.data() + (written - first) * blocks;
                for (size_t k = 0; k < blocks; ++k)
                    layer[k] = { v[k], colour };
                if (written > 0 && job.CentreBlockPass)
                    CentreBlockPass(layer, prepared, m, job, job.Times[written], ops);
                writeLayer();
                if (options.LayerDone)
                    options.LayerDone(static_cast<int>(written));
                ++written;
            }
        } catch (...) {
            failure = std::current_exception();
            halt.request_stop();
        }
    };

    for (size_t first = 0; first < layers; first += perBatch) {
        const size_t count = std::min(perBatch, layers - first);
        for (size_t i = 0; i < count; ++i)
            pending[i].store(runs, std::memory_order_relaxed);
        schema::CurveOptions curve;
        curve.threads = options.Threads;
        curve.stop = halt.get_token();
        curve.progress = [&](size_t, size_t) { finishLayers(first, count); };
        const schema::PointValues v = schema::EvaluatePoints(
            prepared, count * runs,
            [&](Session& s, size_t run) {
                evaluateRun(s, first, run);
                return 0.0f;
            },
            curve);
        finishLayers(first, count);
        if (failure)
            std::rethrow_exception(failure);
        if (v.stopped || halt.stop_requested() || written < first + count)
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

std::string ResultCellText(float value, bool head, float initialHead)
{
    // A value that is not finite comes from a damaged file, not from a run: the cell reads as
    // the blank mark does.
    if (!std::isfinite(value))
        value = MissingValue;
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
