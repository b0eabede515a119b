#pragma once

// One forward run of the model: its input file filled from the template (whole, through a
// temporary file), its old output removed, the model program run with a time limit, the
// simulated values read through the instruction file. Every failure throws RunFailure with one
// line; a stop throws Stopped.

#include "inputs.h"

#include <chrono>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <vector>

namespace quelmora::invdriver {

class RunFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class Stopped : public std::runtime_error
{
public:
    Stopped()
        : std::runtime_error("stopped: the inverse run was ended from outside")
    { }
};

// Files of the working folder that must stay as they were during the whole inverse run (the
// test and scheme the model loads): a change means another test was opened.
class GuardedFiles
{
public:
    // Throws RunFailure when a file is larger than MaxInputBytes (or endless).
    GuardedFiles(std::string folder, std::vector<std::string> names);
    // Throws RunFailure naming the first file changed, created or removed.
    void Check() const;

private:
    std::string m_folder;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_files;
};

struct ModelProgram
{
    std::string program; // path as RunProcess takes it
    std::vector<std::string> arguments;
};

// The command line of the main input as a program to start: a first word that names no file of
// the working folder and ends in ".exe" is the program of that name without ".exe" beside the
// driver ("zirk.exe" is the zirk of this installation).
ModelProgram ResolveCommand(
    const std::string& command, const std::string& folder, const std::string& driverFolder);

// The simulated values of an output text: line skip + k holds value k in the given column.
// Throws RunFailure naming the observation whose value is missing, not a number, not finite or
// of magnitude 1E29 and more (the invalid-point value of the model).
std::vector<double> ReadSimulatedValues(
    const std::string& text, const std::string& fileName, const Instructions& ins);

class ForwardRunner
{
public:
    ForwardRunner(const MainInput& input, const Template& tpl, const Instructions& ins,
        std::string folder, ModelProgram program, const GuardedFiles& guards,
        std::chrono::milliseconds timeLimit, std::stop_token stop);

    // The model's output (like a guarded file) is read up to MaxInputBytes: a larger one, or one
    // linked to an endless device, fails the run instead of filling the memory.
    std::vector<double> Run(const std::vector<double>& values);
    int runs() const { return m_runs; }

private:
    const MainInput& m_input;
    const Template& m_template;
    const Instructions& m_instructions;
    std::string m_folder;
    ModelProgram m_program;
    const GuardedFiles& m_guards;
    std::chrono::milliseconds m_timeLimit;
    std::stop_token m_stop;
    int m_runs = 0;
};

} // namespace quelmora::invdriver
