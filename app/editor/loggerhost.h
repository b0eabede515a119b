#pragma once

// What the logger import needs of the window that opened it: the wells it may offer and where a
// converted series goes. The data editor opens the import and hands itself over as its host, so
// the import never reaches into the editor's own header.

#include "core/testdata/vbarray.h"

#include <string>
#include <vector>

namespace quelmora {

// What the logger import chose for a series it hands over: its kind (0 "Pumping", 1 "Recovery",
// 2 "Rate"), the list index of the well and of the time unit (0 day .. 3 second).
struct LoggerChoice
{
    int Kind = 0;
    int Well = 0;
    int TimeUnit = 0;
};

class LoggerHost
{
public:
    virtual ~LoggerHost() = default;
    // The wells of a kind (pumping or observation) the import may hand a series to.
    virtual std::vector<std::string> ListWells(bool pumping) = 0;
    // A converted series (row 0 times, row 1 values; (0, 0) the start time) for the kind, well
    // and unit chosen; valfun 6 (Yes) merges it into the common tables at once.
    virtual void InsertDataLogger(
        const Array2D<float>& ddplot, int valfun, const LoggerChoice& choice)
        = 0;
};

} // namespace quelmora
