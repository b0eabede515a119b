#pragma once

#include "core/text/fileerror.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace quelmora {

// A numeric failure inside an evaluation of the analytical core: a division by zero, an
// overflow, an invalid argument, or an iterative series that reached its term limit without
// converging; or a point outside the domain of its solution. The theoretical value turns it into
// the invalid-point value; nothing in the core goes on with an infinite or undefined intermediate
// result. what() is English (zirk's message); a reason the windows show to the user is worded in
// Russian too.
class EvaluationError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
    EvaluationError(const std::string& english, std::string russian)
        : std::runtime_error(english)
        , m_russian(std::move(russian))
    { }
    // The reason in the language asked; one worded in English alone is given in English.
    virtual std::string Message(bool english) const
    {
        return english || m_russian.empty() ? std::string(what()) : m_russian;
    }

private:
    std::string m_russian;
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
    std::string Message(bool english) const override { return m_source.Message(english); }

private:
    text::FileError m_source;
};

// Why a point has no value, from a failure the theoretical value noted (Evaluation::FirstFailure),
// in the language asked: a file error names its file, line and value, an evaluation error gives
// its own words, any other fault its text. Empty for no failure.
inline std::string FailureMessage(const std::exception_ptr& failure, bool english)
{
    if (!failure)
        return {};
    try {
        std::rethrow_exception(failure);
    } catch (const text::FileError& e) {
        return e.Message(english);
    } catch (const EvaluationError& e) {
        return e.Message(english);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return english ? "unknown fault" : "неизвестная ошибка";
    }
}

} // namespace quelmora
