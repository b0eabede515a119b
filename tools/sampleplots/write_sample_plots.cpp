// Writes the sample tests shipped in resources/ together with their saved plots, through the
// program's own loader, description writer and snapshot writer, so the shipped files are exactly
// what File > Save plot writes. Run by hand after a change of the saved-plot files:
//   write_sample_plots <sample test folder> <program folder with settings> <resources folder>
#include "app/main/history.h"
#include "app/main/savedplots.h"
#include "app/main/schememodel.h"
#include "core/platform/files.h"
#include "core/testdata/loader.h"

#include <filesystem>
#include <iostream>

using namespace quelmora;
namespace fs = std::filesystem;

namespace {

// One saved plot of a sample test: a plot kind in one interface language.
struct SamplePlot
{
    const char* Base;
    const char* PlotName;
    bool English;
};

savedplots::PlotPictureState LinePicture(bool english)
{
    savedplots::PlotPictureState p;
    p.Axis = { "-3.5", "0", "0.5", "0", "2.5", "0.5" };
    p.Titles[0].Text = "s - lg(t)";
    p.Titles[1].Text = english ? "lg(t), day" : "lg(t), сут";
    p.Titles[2].Text = english ? "s, m" : "s, м";
    return p;
}

void WriteSampleTest(const fs::path& from, const fs::path& to, const std::string& name)
{
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        if (!entry.is_regular_file())
            continue;
        const std::string file = entry.path().filename().string();
        const fs::path target
            = entry.path().extension() == ".oat" ? to / (name + ".oat") : to / file;
        fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
    }
}

void WriteSamplePlot(Session& s, const SamplePlot& plot)
{
    s.IsEnglish = plot.English;
    s.Analysis.SchemeKey = "Theis";
    s.Analysis.PlotName = plot.PlotName;
    s.Analysis.MethodName.clear();
    history::PlotInfo info;
    info.When = { 2026, 1, 15, 12, 0, 0 };
    info.SchemeStatus = scheme::StatusTextOfKey(s.Analysis.SchemeKey, "LR", plot.English);
    info.Treatment = s.Test.Treatment;
    info.PlotName = plot.PlotName;
    for (int j = 1; j <= s.Test.ObsCount; ++j)
        info.WellHeaders.push_back(s.Test.ObsNames(j));
    info.English = plot.English;
    platform::WriteFileAtomic(s.Folders.TestFolder + plot.Base + savedplots::DescriptionExtension,
        history::WritePlotInfo(info));
    savedplots::SavePlotToFolder(s, plot.Base, LinePicture(plot.English));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: write_sample_plots <sample test> <program folder> <resources>\n";
        return 2;
    }
    try {
        const fs::path resources(argv[3]);
        WriteSampleTest(argv[1], resources / "sample1", "sample1");
        Session s;
        s.Folders.AppFolder = std::string(argv[2]) + "/";
        s.Folders.TestFolder = (resources / "sample1").string() + "/";
        s.Folders.TestName = "sample1";
        LoadTestData(s);
        for (const SamplePlot& plot : { SamplePlot { "Line", "s - lg(t)", false },
                 SamplePlot { "Line_e", "s - lg(t)", true } })
            WriteSamplePlot(s, plot);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
