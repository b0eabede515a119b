// The data editor's reading of a test folder: the input becomes each of the editor's own files
// and of the test's tables in turn, then the editor header is read, every table is loaded, every
// table is built for the grid and a series file is read. The header may be refused with
// FileError; the tables never throw (a damaged table ends in a warning), and every table must
// have the size its counts give. Anything else escaping is a fault.
#include "app/editor/editorgrid.h"
#include "app/editor/editorreaders.h"
#include "app/editor/editorseries.h"
#include "core/text/fileerror.h"
#include "fuzz/scratch.h"

#include <cstdlib>
#include <map>

using namespace quelmora;
using namespace quelmora::editor;

namespace {

// 2 pumping wells, 2 observation wells, 3 pumping and 2 recovery rows, with every own table.
const std::map<std::string, std::string>& Files()
{
    static const std::map<std::string, std::string> files = {
        { "pump.eat",
            "\"Test\"\r\n\"Theis\"\r\n 2 \r\n\"w1\",\"w2\"\r\n 2 \r\n\"p1\",\"p2\"\r\n"
            " 3  2  3 \r\n\"TB\"\r\n" },
        { "pump.oat", "\"Test\"\r\n\"Theis\"\r\n2\r\nw1\r\nw2\r\n2\r\np1\r\np2\r\n3 , 2 , 3\r\n" },
        { "width.e", "\" 100\",\"10\",\"\",\"\",\"\",\"5\",\"20\",\"45\"\r\n" },
        { "width.at", " 100  10  20 \r\n 0  0  0 \r\n 5 \r\n 45 \r\n" },
        { "time.e",
            "\"1\",\"1\",\"24\",\"1440\",\"86400\"\r\n\"2\",\"0.5\",\"12\",\"720\",\"43200\"\r\n"
            "\"\",\"\",\"\",\"\",\"\"\r\n" },
        { "time_r.e", "\"3\",\"1\",\"24\",\"1440\",\"86400\"\r\n" },
        { "dd_p.at", " .01 .1 .2\r\n .02 .15 1E-30\r\n .05 .2 .3\r\n" },
        { "dd_r.at", " .01 .3 .25\r\n .02 .2 1E-30\r\n" },
        { "crate.e", "\"8\"\r\n\"100\",\"0\"\r\n\"50\",\"1\"\r\n" },
        { "q.at", " 100  0\r\n 200  .01\r\n" },
        { "crate2.e", "\"1\",\"2\"\r\n" },
        { "vrate.e", "\"1\",\"2\"\r\n\"3\",\"4\"\r\n\"5\",\"6\"\r\n" },
        { "dd_p.e", "\"0.1\",\"0.2\"\r\n\"\",\"0.3\"\r\n\"0.4\",\"x\"\r\n" },
        { "distwell.at", " 10  20\r\n 15  25\r\n" },
        { "wellcoord.e", "\"0\",\"0\"\r\n\"1\",\"1\"\r\n\"2\",\"2\"\r\n\"3\",\"3\"\r\n" },
        { "dz.e", "\"0\",\"1\"\r\n\"2\",\"3\"\r\n" },
        { "distbnd.at", " 100  200  110 120\r\n" },
        { "screen.at", " 10  10  2 2\r\n" },
        { "aquifer.at", " 1  1  2 2\r\n" },
        { "recov.e", "\"0.05\"\r\n\"0.5\",\"0.6\"\r\n" },
        { "1r.e", "\"1\",\"1\",\"24\",\"1440\",\"86400\",\"0.5\"\r\n" },
    };
    return files;
}

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

void CheckShape(const EditorModel& m)
{
    const int p = m.EdPumpCount, o = m.EdObsCount;
    const int np = m.EdPumpTimeCount, nr = m.EdRecovTimeCount;
    Check(m.EdPumpTimes.Upper1() == np && m.EdRecovTimes.Upper1() == nr);
    Check(m.EdPumpDrawdowns.Upper1() == o && m.EdPumpDrawdowns.Upper2() == np);
    Check(m.EdRecovDrawdowns.Upper1() == o && m.EdRecovDrawdowns.Upper2() == nr);
    Check(m.EdRateTable.Upper1() == p && m.EdRateTable.Upper2() == np);
    Check(m.EdDistances.Upper1() == p && m.EdDistances.Upper2() == o);
    Check(m.EdAquifer.Upper() == p + o && m.EdEndDrawdowns.Upper() == o);
    Check(m.EdRateUnit >= 1 && m.EdRateUnit <= 8);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = fuzz::ScratchFolder("editortables");
    const std::string input = fuzz::Bytes(data, size);
    for (const auto& [target, ignored] : Files()) {
        for (const auto& [name, content] : Files())
            fuzz::WriteWhole(folder + name, name == target ? input : content);
        Session s;
        s.Folders.TestFolder = folder;
        s.Folders.TestName = "pump";
        EditorModel m;
        try {
            EditorFile(m, s);
        } catch (const text::FileError& e) {
            e.Message(false);
            continue;
        }
        Warnings w;
        LoadAllTables(m, s, w);
        for (const auto& warning : w)
            warning.Message(true);
        CheckShape(m);
        for (int k = 0; k < DataTableCount; ++k) {
            const GridContent g = BuildGrid(m, k, k % 2 == 0, "Recovery");
            Check(g.Rows >= 1 && g.Cells.size() == static_cast<size_t>(g.Rows) * g.Cols);
        }
        m.EdSeriesFile = SeriesFileName(SeriesRecovery, 1);
        LoadWellSeries(m, s, w);
        Check(m.EdSeriesTimes.Upper1() == m.EdSeriesCount);
    }
    return 0;
}
