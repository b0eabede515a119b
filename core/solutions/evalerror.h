#pragma once

#include <stdexcept>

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

} // namespace quelmora
