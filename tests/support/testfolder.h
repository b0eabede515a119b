#pragma once

#include "core/testdata/session.h"
#include "tests/support/tempfolder.h"

#include <map>
#include <string>

namespace quelmora::testing {

// A small test written into a temporary test folder, beside a temporary program folder. Files
// are given as texts; an entry with an empty optional marks a file that must not exist.
// The default test: 2 pumping wells, 3 observation wells, 3 pumping-period times,
// 2 recovery-period times, treatment 0, constant rate.
struct TestFolderFixture
{
    TempFolder app;
    TempFolder test;
    std::map<std::string, std::string> files;

    TestFolderFixture()
    {
        files["type.at"] = " 1  0  0  0 \r\n";
        files["pump.oat"] = "\"Sample test\"\r\n\"Theis\"\r\n2\r\n\"PW-1\"\r\n\"PW-2\"\r\n3\r\n"
                            "\"OW-1\"\r\n\"OW-2\"\r\n\"OW-3\"\r\n3 , 2 , 0\r\n";
        files["dd_p.at"] = ".01 .1 .2 .3\r\n.02 .15 1E-30 .35\r\n.05 .2 .3 .4\r\n";
        files["dd_r.at"] = ".01 .3 .25 .2\r\n.02 .2 1E-30 .1\r\n";
        files["recov.at"] = " .05  .5  .6  .7\r\n";
        files["q.at"] = " 100  0\r\n 200  .01\r\n";
        files["distwell.at"] = " 10  20  30\r\n 15  25  35\r\n";
        files["distbnd.at"] = " 100  200  110 120 130\r\n";
    }

    void Write() const
    {
        for (const auto& [name, content] : files)
            test.Write(name, content);
    }

    Session MakeSession() const
    {
        Session s;
        s.Folders.AppFolder = app.path();
        s.Folders.TestFolder = test.path();
        s.Folders.TestName = "pump";
        return s;
    }
};

// The test "fix" written into a folder: one pumping well "PW" at 500 m3/day, observation wells
// W1 and W2 10 and 30 m from it, three pumping-period times of 1, 10 and 100 days (lg t = 0, 1,
// 2); W2 misses its second drawdown. withScreens adds the wells' screens and radii.
inline void WriteFixTest(const TempFolder& f, bool withScreens = true)
{
    f.Write("fix.oat",
        "\"Fixture\"\r\n\"Theis\"\r\n1\r\n\"PW\"\r\n2\r\n\"W1\"\r\n\"W2\"\r\n3 , 0 , 20\r\n");
    f.Write("type.at", " 0  0  0  0 \r\n");
    f.Write("dd_p.at", " 1  .5  .25\r\n 10  1  1E-30\r\n 100  1.5  .75\r\n");
    f.Write("q.at", " 500  0 \r\n");
    f.Write("distwell.at", " 10  30 \r\n");
    f.Write("distbnd.at", " 0  0  0 \r\n");
    f.Write("width.at", " 0  20  20 \r\n");
    if (withScreens) {
        f.Write("screen.at", " 20  20  20 \r\n");
        f.Write("radius.at", " .1  .05  .05 \r\n");
    }
}

} // namespace quelmora::testing
