/*
 * Runs the whole job: reads the parameters, then the points, kriges the grid and writes the result
 * as text. One KrigingParams lives outside the try block, so the error handlers still know which
 * output file to remove. The output is written only after all nodes are computed and formatted.
 */
#include "run.h"

#include "core/platform/files.h"
#include "core/text/fileerror.h"
#include "core/text/numbertext.h"

#include <exception>
#include <iostream>

namespace quelmora::okb2d {

namespace {

// A file named in the parameter file, relative to the working folder; found case-insensitively
// as every reader of the system does.
std::string Resolve(const std::string& name)
{
    // Splits at the last slash, which stays with the folder: "data/wells.dat" becomes "data/" and
    // "wells.dat".
    const std::string path = platform::NormalisePath(name);
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return platform::ResolveFile("", path);
    return platform::ResolveFile(path.substr(0, slash + 1), path.substr(slash + 1));
}

} // namespace

std::string GridText(const std::vector<NodeEstimate>& nodes)
{
    std::string out = "Ordinary kriging estimates\r\n2\r\nEstimate\r\nEstimationVariance\r\n";
    // 28 bytes a node is only a reservation; longer lines still fit, as the string grows.
    out.reserve(out.size() + nodes.size() * 28);
    for (const NodeEstimate& node : nodes) {
        text::AppendNumberText(out, static_cast<float>(node.estimate));
        out += ' ';
        text::AppendNumberText(out, static_cast<float>(node.variance), false);
        out += "\r\n";
    }
    return out;
}

int Okb2dMain(int argc, char** argv)
{
    const std::string paramFile = argc > 1 ? argv[1] : "okb2d.par";
    KrigingParams params;
    try {
        ReadKrigingParams(Resolve(paramFile), params);
        // Possible only now that the output name is known, and done before the points are read so
        // that a later fault leaves no older result.
        platform::RemoveFile(platform::NormalisePath(params.outputFile));
        const auto data = ReadPointData(Resolve(params.dataFile), params, paramFile);
        const auto nodes = KrigeGrid(params, UsedData(data, params));
        platform::WriteFileAtomic(platform::NormalisePath(params.outputFile), GridText(nodes));
        return 0;
    } catch (const text::FileError& e) {
        // If reading failed before the output line, this is still the default name.
        platform::RemoveFile(platform::NormalisePath(params.outputFile));
        std::cerr << "okb2d: " << e.Message(true) << '\n';
    } catch (const std::exception& e) {
        platform::RemoveFile(platform::NormalisePath(params.outputFile));
        std::cerr << "okb2d: " << paramFile << ": " << e.what() << '\n';
    }
    return 1;
}

} // namespace quelmora::okb2d
