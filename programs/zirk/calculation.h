#pragma once

#include "core/testdata/session.h"

#include <stdexcept>
#include <string>

namespace quelmora::zirk {

// A run in which no point got a value because the computation failed (a numeric fault, not a
// file): the message names the scheme and variant of "podbor.at" and the first point's reason.
class NoValueError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One forward run of the inverse solution: loads the test that is open in Quelmora (named by
// "zirk.opn"), applies the scheme of "podbor.at" and the trial values of "input.atu", and
// writes the theoretical drawdown of every used observation to "output.atu", one per line.
// "output.atu" is removed first and written whole at the end, so a run that fails never leaves
// a file that the inverse-modelling driver could take for this run's result; an older file that
// cannot be removed fails the run.
// Throws text::FileError, or NoValueError, on any failure. Returns the note of a run in which
// some points have no value (empty when every point has one), as WriteSimulatedValues.
std::string CalculationRun(Session& session);

// Writes "output.atu" from "observ.at" of the test folder and the loaded test. A selection of no
// observation at all throws text::FileError (NoneSelected). Points without a value are written
// as the invalid-point value; the returned note says how many of how many there are, which
// they are, and the first one's reason ("4 \"Theis-I-I-II\": 3 of 10 points have no value (OW-1
// at t = 5 .. 20): ..."), empty when every point has a value.
std::string WriteSimulatedValues(Session& session);

// The program's entry: resolves the program folder as Quelmora does, runs, and on failure
// writes a one-line reason to standard error. A run in which some points have no value writes
// its output, the note on them as one line to standard error, and succeeds. Returns the exit
// status (0 success).
int CalculationMain();

} // namespace quelmora::zirk
