// The data editor on a test of 50 observation wells and 10,000 times: opening it from the test's
// tables and from its own tables (header, every table, the "Drawdown" grid built), and "Create",
// which checks every table and writes the test's tables.

#include "app/editor/editorfiles.h"
#include "app/editor/editorgrid.h"
#include "app/editor/editorreaders.h"
#include "core/testdata/atwriters.h"
#include "core/text/encoding.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

using namespace quelmora;
using namespace quelmora::editor;

namespace {

// Times the data editor's file work on a large test, without a window. LargeTest writes the input
// tables into a temporary folder of its own and hands out sessions that point there. Two
// benchmarks time Open, one with the test's tables alone at the start and one after the editor's
// own tables were saved; the third loads the model once and times only the creation of the test
// files.
constexpr int Wells = 50;
constexpr int Times = 10000;

// Owns the folder and deletes it at the end, so it must outlive the sessions it makes: they hold
// only the path.
class LargeTest
{
public:
    LargeTest()
    {
        // A random number in the name keeps benchmarks and parallel runs out of each other's
        // folders.
        std::random_device rd;
        m_folder = std::filesystem::temp_directory_path()
            / ("quelmora-bench-editor-" + std::to_string(rd()));
        std::filesystem::create_directories(m_folder);
        atfiles::TestHeader h;
        h.Title = "Large test";
        h.Scheme = "Theis";
        h.PumpNames = { "PW" };
        for (int o = 1; o <= Wells; ++o)
            h.ObsNames.push_back("OW-" + std::to_string(o));
        h.PumpRows = h.ThirdCount = Times;
        h.BoundaryPosition = "TB";
        Write("large.oat", atfiles::TestHeaderText(h));
        Write("type.at", atfiles::ConditionsText(false, false, false, 0));
        std::string dd;
        // Element 0 is the time and elements 1 to 50 are the drawdowns of the wells, hence one
        // more than Wells.
        std::vector<float> row(Wells + 1);
        for (int j = 1; j <= Times; ++j) {
            // Times are spaced evenly on a logarithmic scale: j = 5000 gives about 0.316 and j =
            // 10000 gives 100.
            row[0] = 1e-3f * std::pow(1e5f, static_cast<float>(j) / Times);
            for (int o = 1; o <= Wells; ++o)
                row[static_cast<size_t>(o)] = 0.1f * static_cast<float>(o) * std::log1p(row[0]);
            atfiles::AppendNumberLine(dd, row);
        }
        Write("dd_p.at", dd);
        Write("q.at", " 500  0 \r\n");
        std::string distances, boundaries;
        for (int o = 1; o <= Wells; ++o)
            distances += " " + std::to_string(10 * o) + " ";
        // Starts at 0, unlike the distances above, and so writes 51 values against their 50.
        for (int o = 0; o <= Wells; ++o)
            boundaries += " 0 ";
        Write("distwell.at", distances + "\r\n");
        Write("distbnd.at", boundaries + "\r\n");
    }
    ~LargeTest()
    {
        // The overload with an error code does not throw on a failed removal, which in a
        // destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }

    Session MakeSession() const
    {
        Session s;
        s.Folders.TestFolder = m_folder.string() + "/";
        s.Folders.TestName = "large";
        return s;
    }
    void Write(const std::string& name, const std::string& content) const
    {
        // Binary mode keeps the "\r\n" of the contents as given; text mode on Windows would add a
        // second "\r". The temporary stream is closed at the end of the statement, so the file is
        // complete on return.
        std::ofstream(m_folder / name, std::ios::binary) << content;
    }

private:
    std::filesystem::path m_folder;
};

// Header, every table, and the "Drawdown" grid. The first opening also copies the test header
// to the editor header (a file written through the disk): the loop measures the openings after it.
size_t Open(Session& s)
{
    EditorModel m;
    EditorFile(m, s);
    Warnings w;
    LoadAllTables(m, s, w);
    const GridContent g = BuildGrid(m, DrawdownData, true);
    // The sum makes the result depend on both the grid and the warnings, giving the callers a
    // value to keep from being optimized away.
    return g.Cells.size() + w.size();
}

void BM_OpenFromTestTables(benchmark::State& state)
{
    LargeTest test;
    for (auto _ : state) {
        Session s = test.MakeSession();
        benchmark::DoNotOptimize(Open(s));
    }
}
BENCHMARK(BM_OpenFromTestTables)->Unit(benchmark::kMillisecond);

void BM_OpenFromOwnTables(benchmark::State& state)
{
    LargeTest test;
    {
        // Untimed preparation: saving the loaded model puts the editor's own tables in the folder
        // before the loop opens it. The model goes out of scope here, so each iteration has to
        // read from disk again.
        Session s = test.MakeSession();
        EditorModel m;
        EditorFile(m, s);
        Warnings w;
        LoadAllTables(m, s, w);
        SaveEditorTables(m, s);
    }
    for (auto _ : state) {
        Session s = test.MakeSession();
        benchmark::DoNotOptimize(Open(s));
    }
}
BENCHMARK(BM_OpenFromOwnTables)->Unit(benchmark::kMillisecond);

void BM_Create(benchmark::State& state)
{
    LargeTest test;
    Session s = test.MakeSession();
    EditorModel m;
    EditorFile(m, s);
    Warnings w;
    LoadAllTables(m, s, w);
    for (auto _ : state) {
        // The result is empty on success; otherwise its English text becomes the benchmark's
        // error.
        const auto problem = CreateTestFiles(m, s);
        if (problem)
            state.SkipWithError(problem->English.c_str());
    }
}
BENCHMARK(BM_Create)->Unit(benchmark::kMillisecond);

} // namespace
