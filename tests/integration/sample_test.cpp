// The bundled sample test read by the loader and reproduced by the analytical core with the
// parameters it was generated from: a check of the whole road from files to theoretical values.
#include "core/solutions/funcspec.h"
#include "core/solutions/theoretical.h"
#include "core/testdata/loader.h"
#include "tests/support/tempfolder.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

using namespace quelmora;

TEST(SampleTest, TheisWithItsGeneratingParametersReproducesTheData)
{
    // Work on a copy: loading creates files in the test folder.
    quelmora::testing::TempFolder app;
    quelmora::testing::TempFolder test;
    for (const auto& entry : std::filesystem::directory_iterator(QUELMORA_SAMPLE_FOLDER))
        std::filesystem::copy_file(entry.path(), test.path() + entry.path().filename().string());

    Session s;
    s.Folders.AppFolder = app.path();
    s.Folders.TestFolder = test.path();
    s.Folders.TestName = "sample";
    LoadTestData(s);
    ASSERT_EQ(s.Analysis.SchemeKey, "Theis");
    ASSERT_GT(s.Test.TimeCount, 10);

    // Generated with T = 200 m2/d and S = 1e-4 (a = T / S), drawdowns rounded to mm.
    s.Params.Transmissivity = 200.0f;
    s.Params.Diffusivity = 2e6f;
    s.Analysis.PlotName = "s - lg(t)";
    int compared = 0;
    for (int i = 1; i <= s.Test.ObsCount; ++i) {
        for (int j = 1; j <= s.Test.TimeCount; ++j) {
            if (!s.Test.PointFlags(i, j))
                continue;
            float x = static_cast<float>(std::log10(s.Test.Times(j)));
            const float value = schema::TheoreticalValue(s, i, x);
            EXPECT_NEAR(value, s.Test.Drawdowns(i, j), 0.0006) << "well " << i << ", time " << j;
            ++compared;
        }
    }
    EXPECT_EQ(compared, s.Test.ObsCount * s.Test.TimeCount);
}
