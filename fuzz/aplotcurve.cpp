// A data file drawn over the areal model's result plot: read on every pair of axis scales, it
// either reads whole or stops at the first item that does not read; whether it stops does not
// depend on the scales, and a log scale only ever drops pairs.
#include "app/arealmodel/resultplot.h"

#include <cstdlib>
#include <string>

using namespace quelmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto linear = amodel::ReadDatCurve(text, false, false);
    for (int scales = 1; scales < 4; ++scales) {
        const auto curve = amodel::ReadDatCurve(text, (scales & 1) != 0, (scales & 2) != 0);
        if (curve.Complete != linear.Complete || curve.Points.size() > linear.Points.size())
            std::abort();
    }
    return 0;
}
