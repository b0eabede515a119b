#pragma once

#include "core/text/fileerror.h"

#include <stdexcept>
#include <utility>

namespace quelmora {

// A numeric failure inside an evaluation of the analytical core: a division by zero, an
// overflow, an invalid argument, or an iterative series that reached its term limit without
// converging. The theoretical value turns it into the invalid-point value; nothing in the core
// goes on with an infinite or undefined intermediate result.
class EvaluationError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// An evaluation error caused by a value as a file holds it (a solver option of 1E300): it
// carries the file error that names the file, the line and the value, for a caller that must
// say why no point has a value.
class FileValueError : public EvaluationError
{
public:
    explicit FileValueError(text::FileError source)
        : EvaluationError(source.what())
        , m_source(std::move(source))
    { }
    const text::FileError& Source() const { return m_source; }

private:
    text::FileError m_source;
};

} // namespace quelmora
