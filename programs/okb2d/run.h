#pragma once

#include "kriging.h"

#include <string>
#include <vector>

namespace quelmora::okb2d {

// The text of the grid file: a title, "2", the two variable names, then one line
// "estimate variance" per node in the order of KrigeGrid; lines end with CR LF.
std::string GridText(const std::vector<NodeEstimate>& nodes);

// The whole program: okb2d [parameter file], "okb2d.par" of the working folder by default.
// Removes the output file first and writes it only after a complete run; on any fault writes
// one line naming the file and line on standard error and returns 1.
int Okb2dMain(int argc, char** argv);

} // namespace quelmora::okb2d
