#pragma once

// A small test folder with every optional file present, written once per process: 2 pumping
// wells, 3 observation wells, 3 pumping-period and 2 recovery-period times, treatment 4 (pumping
// and recovery), variable rates with delayed starts. The targets overwrite one file with their
// input and put the file back afterwards.
#include "core/testdata/session.h"
#include "fuzz/scratch.h"

#include <filesystem>
#include <map>
#include <string>

namespace quelmora::fuzz {

inline const std::map<std::string, std::string>& FixtureFiles()
{
    static const std::map<std::string, std::string> files = {
        { "type.at", " 1  1  1  4 \r\n" },
        { "pump.oat",
            "\"Sample test\"\r\n\"Theis\"\r\n2\r\n\"PW-1\"\r\n\"PW-2\"\r\n3\r\n"
            "\"OW-1\"\r\n\"OW-2\"\r\n\"OW-3\"\r\n3 , 2 , 0\r\n\"Left\"\r\n" },
        { "dd_p.at", ".01 .1 .2 .3\r\n.02 .15 1E-30 .35\r\n.05 .2 .3 .4\r\n" },
        { "dd_r.at", ".01 .3 .25 .2\r\n.02 .2 1E-30 .1\r\n" },
        { "recov.at", " .05  .5  .6  .7\r\n" },
        { "q.at", " 100  0\r\n 200  .01\r\n" },
        { "q2.at", " 1  2\r\n" },
        { "dq.at", ".01 100 200\r\n.02 110 190\r\n.05 120 180\r\n" },
        { "dqstep.at", "2\r\n100 .02\r\n120 .05\r\n1\r\n200 .05\r\n" },
        { "distwell.at", " 10  20  30\r\n 15  25  35\r\n" },
        { "distbnd.at", " 100  200  110 120 130\r\n" },
        { "distbnd2.at", " 300  400  310 320 330\r\n" },
        { "disttop.at", " 5  5  4 4 4\r\n" },
        { "screen.at", " 10  10  2 2 2\r\n" },
        { "radius.at", " .1  .1  .05 .05 .05\r\n" },
        { "aquifer.at", " 1  1  1 1 1\r\n" },
        { "width.at", " 500  20  20  30  5  5  10  45\r\n" },
        { "dz.at", " 0  1  2 \r\n 0  1  2 \r\n" },
        { "isotrop.at", "#TRUE#\r\n" },
        { "correctdd.at", "#FALSE#\r\n" },
        { "observ.at",
            "\"OW-1\"\r\n 1 1 1 1 1\r\n\"\"\r\n 1 0 1 0 1\r\n\"OW-3\"\r\n 0 1 1 1 0\r\n" },
    };
    return files;
}

// The program folder's files of the fixture.
inline const std::map<std::string, std::string>& FixtureAppFiles()
{
    static const std::map<std::string, std::string> files = {
        { "skin.at", "#TRUE#\r\n#FALSE#\r\n" },
        { "drainage.at", "#FALSE#\r\n" },
        { "nlay.at", " 1 \r\n" },
        { "param.at",
            " 100  1  100000  .001  .1  1000\r\n 100  100000  .001  1000\r\n .01  .0001\r\n"
            " .01  .0001\r\n .1  1  .1\r\n 1\r\n .0001\r\n" },
        { "podbor.at", " 0 ,\"Theis\"\r\n\r\n" },
        { "input.atu", " 250\r\n 50000\r\n" },
    };
    return files;
}

// Writes (or rewrites) the fixture: a test folder and a program folder under `name`.
struct Fixture
{
    std::string app;
    std::string test;

    explicit Fixture(const std::string& name)
        : app(ScratchFolder(name + "-app"))
        , test(ScratchFolder(name + "-test"))
    {
        Restore();
    }

    // Every fixture file as it was; files the loader created are removed.
    void Restore() const
    {
        for (const auto& folder : { test, app })
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                std::filesystem::remove_all(entry.path());
        for (const auto& [name, content] : FixtureFiles())
            WriteWhole(test + name, content);
        for (const auto& [name, content] : FixtureAppFiles())
            WriteWhole(app + name, content);
        WriteWhole(app + "zirk.opn", test + "\r\npump\r\n");
    }

    // One file of the test folder (or of the program folder) back as the fixture has it.
    void Reset(const std::string& name) const
    {
        const auto& testFiles = FixtureFiles();
        const auto& appFiles = FixtureAppFiles();
        if (const auto it = testFiles.find(name); it != testFiles.end())
            WriteWhole(test + name, it->second);
        if (const auto it = appFiles.find(name); it != appFiles.end())
            WriteWhole(app + name, it->second);
    }

    Session MakeSession() const
    {
        Session s;
        s.Folders.AppFolder = app;
        s.Folders.TestFolder = test;
        s.Folders.TestName = "pump";
        return s;
    }
};

} // namespace quelmora::fuzz
