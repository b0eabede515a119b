#pragma once

// A small model folder: three pumping wells, one observation well, three model times, and an
// application folder with its section share. Tests change it freely: each gets its own copy.
#include "tests/support/tempfolder.h"

#include <map>
#include <string>

namespace quelmora::testing {

inline const std::map<std::string, std::string>& ModelFiles()
{
    static const std::map<std::string, std::string> files = {
        { "layer.am",
            " 2000  1000  45 \r\n 50 \r\n 16777215 \r\n 45  12615680  1 \r\n 0  0  0 \r\n"
            " 0  0  0 \r\n 0  0  0 \r\n 0  0  0 \r\n 0 \r\n" },
        { "well.am",
            " 3 \r\n1w\r\n 500  300  22.5  45\r\n 0  255 \r\n .1  1000\r\n"
            "2w\r\n 700  500  22.5  45\r\n 1  65280 \r\n .1  500\r\n"
            "3w\r\n 900  400  20  30\r\n 0  16711680 \r\n .2  750\r\n 0 \r\n 0 \r\n 1 \r\n" },
        { "well2.am", " 22.5  45\r\n 22.5  45\r\n 20  30\r\n" },
        { "obswell.am", " 1 \r\n1p\r\n 600  350  22.5  45\r\n 0 \r\n" },
        { "obswell2.am", " 22.5  45\r\n" },
        { "runtime.am", " .1  10  3 \r\n 3 \r\n .1\r\n 1\r\n 10\r\n" },
        { "model.atm", "" },
    };
    return files;
}

// The model folder and the application folder of one test.
struct ModelFixture
{
    TempFolder model;
    TempFolder app;
    TempFolder resources;

    ModelFixture()
    {
        for (const auto& [name, content] : ModelFiles())
            model.Write(name, content);
        app.Write("scale.am", "30\r\n");
    }

    // Every file of the model folder with its content.
    std::map<std::string, std::string> Snapshot() const
    {
        std::map<std::string, std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(model.path()))
            out[entry.path().filename().string()] = model.Read(entry.path().filename().string());
        return out;
    }
};

// The model's parameters and level, which a grid run and a value at a point read; a model folder
// holds them only once its parameters dialog has been applied.
inline void WriteModelParams(const TempFolder& model)
{
    model.Write("param.am",
        " 10  1  .001  .1\r\n 10  .0001\r\n .01  .0001\r\n .01  .0001\r\n 100\r\n 30\r\n");
    model.Write("z.am", " 22.5 \r\n");
}

// Five model times from .1 to 10 days, for a run whose time layers a test steps through.
inline void WriteFiveModelTimes(const TempFolder& model)
{
    model.Write("runtime.am", " .1  10  5 \r\n 5 \r\n .1\r\n .5\r\n 1\r\n 2\r\n 10\r\n");
}

} // namespace quelmora::testing
