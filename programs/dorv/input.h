#pragma once

#include "listread.h"
#include "report.h"
#include "state.h"

#include <string>
#include <vector>

namespace quelmora::dorv {

// The input file as a sequence of physical lines (CR LF, LF or CR ends).
class InputFile
{
public:
    explicit InputFile(const std::string& content);

    // The next physical line; the end of the input is an abnormal end.
    std::string NextLine(int nameNumber);

private:
    std::vector<std::string> m_lines;
    size_t m_next = 0;
};

// The 19 line names as held: 50 characters, a leading blank, the name, blank padding.
std::string LineName(int number);

// Reads lines 1 to 15, checks them and derives the quantities of the run (scales, generated time
// step, Stehfest weights). A failed check writes its message and throws StopRun.
void ReadRunInput(DorvState& s, InputFile& in, OutputFile& out);

// Reads lines 16 to 19 of the next observation well and checks them.
void ReadObservationWell(DorvState& s, InputFile& in, OutputFile& out);

} // namespace quelmora::dorv
