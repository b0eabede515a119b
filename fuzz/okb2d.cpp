// The kriging program's readers on any bytes: the input is read as its parameter file and as its
// point file in turn. A read either succeeds with items the kriging can use or throws FileError;
// anything else escaping is a fault.
#include "core/text/encoding.h"
#include "core/text/fileerror.h"
#include "programs/okb2d/kriging.h"
#include "programs/okb2d/params.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace quelmora;

namespace {

void ParameterFile(const std::string& input)
{
    okb2d::KrigingParams p;
    try {
        okb2d::ParseKrigingParams(input, "okb2d.par", p);
    } catch (const text::FileError& e) {
        e.Message(true);
        return;
    }
    if (p.dataFile.empty() || p.outputFile.empty() || p.nx < 1 || p.ny < 1 || p.ndmax < 1
        || p.ndmin < 0 || !(p.radius > 0) || p.structures.empty())
        std::abort();
    for (const auto& s : p.structures)
        if (s.type != 4 || !(s.omega > 0 && s.omega < 2) || !(s.c >= 0) || s.ratio != 1)
            std::abort();
    // A small grid of it runs: every node is estimated or marked, never NaN.
    p.nx = std::min(p.nx, 3);
    p.ny = std::min(p.ny, 3);
    const std::vector<okb2d::Datum> data = { { 0, 0, 1 }, { 1, 0, 2 }, { 0, 1, 3 } };
    for (const auto& node : okb2d::KrigeGrid(p, okb2d::UsedData(data, p)))
        if (std::isnan(node.estimate) || std::isnan(node.variance))
            std::abort();
}

void PointFile(const std::string& input)
{
    okb2d::KrigingParams p;
    try {
        const auto data = okb2d::ParsePointData(input, "isoline.am", p, "okb2d.par");
        const auto used = okb2d::UsedData(data, p);
        if (used.size() > data.size())
            std::abort();
    } catch (const text::FileError& e) {
        e.Message(true);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input
        = text::DecodeText(std::string(reinterpret_cast<const char*>(data), size));
    ParameterFile(input);
    PointFile(input);
    return 0;
}
