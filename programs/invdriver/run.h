#pragma once

#include "regression.h"

#include <string>

namespace quelmora::invdriver {

// Exit status: 0 converged (or the single forward run of Optimize=no done), 1 not converged
// within MaxIter (estimates and report still written), 2 failure (one line on standard error).
enum ExitStatus { Converged = 0, NotConverged = 1, Failed = 2 };

// The report "<prefix>.#uout": the settings, every iteration, the estimates and their linear
// 95 % intervals. failure: the line that ended the run, empty when it ended normally.
std::string ReportText(const MainInput& input, const std::vector<IterationRecord>& history,
    const Estimate* estimate, int forwardRuns, const std::string& failure);

// `invdriver <main input> <output prefix>` in the working folder.
int InvDriverMain(int argc, char** argv);

} // namespace quelmora::invdriver
