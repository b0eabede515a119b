#pragma once

// The settings of the automatic least-squares search of a test, kept in the test folder as one
// line of three numbers: the initial hydraulic diffusivity (m2/day), its step (m2/day) and the
// divisor of the step when the search continues, separated by commas.

#include <string>

namespace quelmora {

struct AutoSearchSettings
{
    float StartValue = 10000.0f;
    float StepValue = 10000.0f;
    float StepDivisor = 10.0f;
};

// The line as written: "10000,10000,10" and CR LF for the defaults, numbers without a leading
// blank. Throws FileError (NotFinite) for a value that could not be read back.
std::string AutoSearchSettingsText(const AutoSearchSettings& settings, const std::string& file);

// Reads testFolder + "mls.at" (three numbers in free format); a missing file gives the defaults.
// A file that cannot be read or holds fewer than three numbers throws FileError naming the file
// and the line.
AutoSearchSettings ReadAutoSearchSettings(const std::string& testFolder);
// Rewrites testFolder + "mls.at" whole. Throws FileError.
void WriteAutoSearchSettings(const std::string& testFolder, const AutoSearchSettings& settings);

} // namespace quelmora
