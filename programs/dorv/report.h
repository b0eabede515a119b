#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quelmora::dorv {

// The run stopped after writing its message records to the output file (exit status 1).
struct StopRun
{
};

// The run cannot go on and has nothing to say in the output file: missing input, the input ended
// while a line was expected, a line short of values (exit status 2, a line on standard error).
struct AbnormalEnd : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The output report: one record per line, CR LF line ends, written in order and never rewound.
class OutputFile
{
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates or truncates the file; throws AbnormalEnd when it cannot be written.
    void Open(const std::string& path);
    // The file is created (or truncated) only when the first record is written.
    void OpenOnFirstRecord(const std::string& path) { m_path = path; }
    void Record(std::string_view text);
    void Close();
    bool IsOpen() const { return m_file != nullptr; }

private:
    std::FILE* m_file = nullptr;
    std::string m_path;
};

// The checks of the input and their messages (the keys of the program's documentation).
enum class Message {
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    S,
    S1,
    S2,
    L,
    M,
    N1,
    N2,
    N3,
    N4,
    P,
    Q,
    T,
    U,
    V1,
    V2,
    V3,
    V4,
    V5,
    W
};

// Writes the records of a message and stops the run.
[[noreturn]] void StopWithMessage(OutputFile& out, Message key);

std::string Blanks(int count);

// A number in the Fortran D11.4 edit: "0.1234D+01" right-justified in 11 columns, a minus sign
// for negative values, the exponent written with three digits and no letter beyond 99
// ("0.1234+100"). The fraction is rounded to nearest.
std::string D11_4(double value);

} // namespace quelmora::dorv
