#pragma once

// The three files an inverse run is described by: the main input (blocks of keywords and
// tables), the template of the model's input file and the instruction file that reads the
// model's output. Every reader throws text::FileError naming the file and the line of the first
// thing it cannot take; nothing is run before all three have read.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quelmora::invdriver {

// The driver's own files and the model's output are a few kilobytes with short lines. A line or a
// file far beyond these bounds (a binary file, a file linked to a device) is refused before it is
// split into words, which would cost many times its size in memory.
inline constexpr std::size_t MaxLineLength = 65536;
inline constexpr int MaxLineCount = 1'000'000;
inline constexpr std::uintmax_t MaxInputBytes = 16u << 20;

struct Parameter
{
    std::string name;
    double start = 0;
    std::string group = "default";
};

struct Observation
{
    std::string name;
    double value = 0;
    double statistic = 1; // with the flag "wt" the weight itself
    int line = 0; // of the main input, for messages
};

// Where to change a parameter's value when the MaxChange limit is applied.
enum class ChangeRealm { Native, Regression };

struct ControlData
{
    // Options and UCODE_CONTROL_DATA
    int verbose = 0;
    std::string modelName;
    bool optimize = true;
    // REG_GN_CONTROLS
    double tolPar = 0.01;
    double tolSosc = 0; // 0: the sum-of-squares test is off
    int maxIter = 5;
    double maxChange = 2;
    ChangeRealm maxChangeRealm = ChangeRealm::Native;
    bool statsOnNonconverge = true;
    // MODEL_COMMAND_LINES
    std::string command;
    // PARAMETER_GROUPS (one group; the table's "groupname" must name it)
    std::string groupName = "default";
    bool adjustable = true;
    bool transform = false;
    double perturbAmt = 0.01;
    int senMethod = 1; // 1 forward, 2 central differences
    // MODEL_INPUT_FILES and MODEL_OUTPUT_FILES
    std::string modInFile, templateFile, modOutFile, instructionFile;
};

struct MainInput
{
    ControlData control;
    std::vector<Parameter> parameters;
    std::vector<Observation> observations;
};

// One piece of a template line: literal text, or a field that takes a parameter's value.
struct TemplatePiece
{
    std::string text; // the literal text, or the parameter name of a field
    bool field = false;
    int width = 0; // of a field: both marks included
};

struct Template
{
    std::vector<std::vector<TemplatePiece>> lines; // the lines after the header
};

struct Instructions
{
    int skipLines = 0; // lines of the output passed over before the first value
    int column = 1; // blank-separated item of each line that holds the value
    std::vector<std::string> names; // one observation per line, in order
};

// fileName names the file in messages; text is the file's decoded content. A line longer than
// MaxLineLength, or more than MaxLineCount lines, is refused, naming the line.
MainInput ParseMainInput(const std::string& text, const std::string& fileName);
Template ParseTemplate(const std::string& text, const std::string& fileName);
Instructions ParseInstructions(const std::string& text, const std::string& fileName);

// A file larger than MaxInputBytes is refused before it is read.
MainInput ReadMainInput(const std::string& path);
Template ReadTemplate(const std::string& path);
Instructions ReadInstructions(const std::string& path);

// The checks that tie the files together and keep the regression well posed, made before any
// forward run: the template's fields are the parameters, the instruction file's names are the
// observations in order, there are at least as many observations as parameters, a
// log-transformed start value is positive. Throws std::runtime_error with the message.
void CheckRunInputs(const MainInput& input, const Template& tpl, const Instructions& ins);

// A parameter's value as the text of a template field of the given width (marks included): as
// many significant digits as fit, right-aligned. Throws std::runtime_error when not even one
// digit fits.
std::string FieldText(double value, int width);
// The model input: the template with each field replaced by its parameter's value, lines ended
// with CR LF.
std::string FillTemplate(const Template& tpl, const std::vector<Parameter>& parameters,
    const std::vector<double>& values);

} // namespace quelmora::invdriver
