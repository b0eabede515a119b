#pragma once

#include "core/text/fileerror.h"

#include <stdexcept>
#include <string>

namespace quelmora::invdriver {

// A file of the run that does not read: the message names the file and the line (0 when the
// whole file is concerned), then what is wrong, in one line. Texts of the file that it shows are
// quoted (text::QuotedText), as is a path no system opens (text::ShownPath).
class InputError : public std::runtime_error
{
public:
    InputError(const std::string& file, int line, const std::string& what)
        : std::runtime_error(text::ShownPath(file)
            + (line > 0 ? ", line " + std::to_string(line) : std::string()) + ": " + what)
        , m_file(file)
        , m_line(line)
    { }
    const std::string& file() const { return m_file; }
    int line() const { return m_line; }

private:
    std::string m_file;
    int m_line;
};

} // namespace quelmora::invdriver
