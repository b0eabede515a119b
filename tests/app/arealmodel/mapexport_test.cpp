// The map's value exports: the grid results block by block, and the copy of the contour run's
// point file one item a line.
#include "app/arealmodel/mapexport.h"

#include <gtest/gtest.h>

namespace quelmora::amodel {
namespace {

TEST(MapExport, GridValuesBlockByBlock)
{
    struct Case
    {
        ExportBlockGrid grid;
        std::vector<float> drawdowns; // x fastest
        bool head;
        const char* text;
    };
    const Case cases[] = {
        { { 2, 1, 10, 10, 0, 0 }, { 1, 2 }, false, " 5  5  1\r\n 15  5  2\r\n" },
        // Head is the static level less the drawdown; an inactive block stays as it is.
        { { 1, 2, 10, 4, 100, -20 }, { 1.5f, 1e-30f }, true,
            " 105 -18  98.5\r\n 105 -14  1E-30\r\n" },
        { { 1, 1, 10, 10, 0, 0 }, { 1.5f }, false, " 5  5  1.5\r\n" },
        { { 0, 3, 10, 10, 0, 0 }, {}, false, "" },
    };
    for (const Case& c : cases) {
        const auto value = [&](int ix, int iy) {
            return c.drawdowns.at(static_cast<size_t>((iy - 1) * c.grid.nx + ix - 1));
        };
        EXPECT_EQ(GridValuesText(c.grid, value, c.head, 100), c.text) << c.text;
    }
}

TEST(MapExport, IsolineItemsOneALine)
{
    const std::string header = "GSLIB for QUELMORA\r\n3\r\nX\r\nY\r\ns\r\n";
    const std::pair<std::string, std::string> cases[] = {
        { header + "12.5 30 4.2\r\n", "12.5 30 4.2\r\n" },
        // A comma ends an item: the line is split in two.
        { header + "12,5 30\r\n", "12\r\n5 30\r\n" },
        { header + "\"a, b\" 1\r\n-3 4 1E+30", "a, b\r\n-3 4 1E+30\r\n" },
        // The header alone, or less, gives an empty list.
        { header, "" },
        { "GSLIB for QUELMORA\r\n3\r\n", "" },
        { "", "" },
    };
    for (const auto& [file, copied] : cases)
        EXPECT_EQ(IsolineDataText(file, "isoline.am"), copied) << file;
}

} // namespace
} // namespace quelmora::amodel
