// The inverse-modelling driver's readers on any bytes: the input is read as the main input, the
// template, the instruction file and the model's output in turn. A read either succeeds with
// items a run can use or throws InputError (RunFailure for the model's output); anything else
// escaping is a fault.
#include "core/text/encoding.h"
#include "programs/invdriver/forward.h"
#include "programs/invdriver/inputerror.h"
#include "programs/invdriver/inputs.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace quelmora;
using namespace quelmora::invdriver;

namespace {

void MainInputFile(const std::string& input)
{
    try {
        const MainInput in = ParseMainInput(input, "ucode_zirk.in");
        const ControlData& c = in.control;
        if (c.command.empty() || c.modInFile.empty() || c.templateFile.empty()
            || c.modOutFile.empty() || c.instructionFile.empty() || !(c.perturbAmt > 0)
            || !(c.maxChange > 0) || c.maxIter < 0 || (c.senMethod != 1 && c.senMethod != 2))
            std::abort();
        for (const Observation& o : in.observations)
            if (!std::isfinite(o.value) || !(o.statistic > 0))
                std::abort();
        for (const Parameter& p : in.parameters)
            if (!std::isfinite(p.start))
                std::abort();
    } catch (const InputError& e) {
        (void)e.what();
    }
}

void TemplateFile(const std::string& input)
{
    Template tpl;
    try {
        tpl = ParseTemplate(input, "zirk.in.tpl");
    } catch (const InputError& e) {
        (void)e.what();
        return;
    }
    // Every field is filled with a value of its parameter, or refused as too narrow.
    std::vector<Parameter> params;
    std::vector<double> values;
    for (const auto& line : tpl.lines)
        for (const TemplatePiece& piece : line) {
            if (piece.field && (piece.text.empty() || piece.width < 3))
                std::abort();
            if (piece.field) {
                params.push_back(Parameter { piece.text, 1, "default" });
                values.push_back(-1.0 / 3);
            }
        }
    try {
        FillTemplate(tpl, params, values);
    } catch (const std::runtime_error& e) {
        (void)e.what();
    }
}

void InstructionAndOutputFiles(const std::string& input)
{
    try {
        const Instructions ins = ParseInstructions(input, "ucode_zirk.ins");
        if (ins.skipLines < 0 || ins.column < 1)
            std::abort();
        ReadSimulatedValues(" 1\r\n 2\r\n", "output.atu", ins);
    } catch (const InputError& e) {
        (void)e.what();
    } catch (const RunFailure& e) {
        (void)e.what();
    }
    Instructions ins;
    ins.skipLines = 1;
    ins.column = 2;
    ins.names = { "h1.1", "h2.1", "h3.1" };
    try {
        for (double v : ReadSimulatedValues(input, "output.atu", ins))
            if (!std::isfinite(v) || std::fabs(v) >= 1e29)
                std::abort();
    } catch (const RunFailure& e) {
        (void)e.what();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input
        = text::DecodeText(std::string(reinterpret_cast<const char*>(data), size));
    MainInputFile(input);
    TemplateFile(input);
    InstructionAndOutputFiles(input);
    return 0;
}
