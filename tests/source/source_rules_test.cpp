// Rules about the source tree itself: which layer may include which. The checker reads every C++
// file of a tree and names each include that breaks a rule; it runs on a small fixture tree that
// breaks each rule once (and keeps the allowed cases beside them), and on the real tree.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

enum class Rule {
    QtInCoreOrPrograms, // core/ and programs/ build without Qt
    CoreIncludesAbove, // core/ includes nothing of programs/ or app/
    ProgramsIncludeApp, // programs/ includes nothing of app/
    MainWindowHeader, // only the main window's own files include its headers
    IncludesTheShell, // nothing of app/ outside app/main includes app/main (the shell is on top)
    ToolkitIncludesWindow, // app/dialogs includes no window folder
    FolderIncludesAbove, // an app/ folder includes only folders on a lower level
    ToolkitCircle, // the files of the toolkit folders include each other in one direction only
};

const char* RuleName(Rule rule)
{
    switch (rule) {
    case Rule::QtInCoreOrPrograms:
        return "Qt header in core/ or programs/";
    case Rule::CoreIncludesAbove:
        return "core/ includes programs/ or app/";
    case Rule::ProgramsIncludeApp:
        return "programs/ includes app/";
    case Rule::MainWindowHeader:
        return "main window header outside the main window";
    case Rule::IncludesTheShell:
        return "app/main included from below";
    case Rule::ToolkitIncludesWindow:
        return "app/dialogs includes a window folder";
    case Rule::FolderIncludesAbove:
        return "app/ folder includes a folder on its own or a higher level";
    case Rule::ToolkitCircle:
        return "toolkit files include each other in a circle";
    }
    return "?";
}

struct Offender
{
    Rule rule;
    std::string file; // relative to the tree root, with "/"
    std::string included; // as written for Qt headers, else relative to the tree root

    bool operator==(const Offender&) const = default;
    auto operator<=>(const Offender&) const = default;
};

void PrintTo(const Offender& o, std::ostream* os)
{
    *os << o.file << " includes " << o.included << " (" << RuleName(o.rule) << ")";
}

// Where the C++ sources of the product, its tests and its benchmarks live.
const char* const SourceAreas[] = { "core", "programs", "app", "tests", "bench", "fuzz" };
// The checker's own fixture breaks every rule on purpose.
const fs::path FixtureFolder = "tests/source/fixtures";

// The levels of the app/ folders, from the bottom: a folder includes only folders of a lower
// level, so every include points down and no two folders include each other. The platform
// layers and the dialog toolkit are below every window; the plot window and its computations
// below the dialogs that work on the plot (matching, straight lines, plot styles); the shell
// (app/main), which opens every window, on top.
const std::map<std::string, int> AppLevels = { { "platform", 0 }, { "dialogs", 1 }, { "plot", 2 },
    { "editor", 2 }, { "quick", 2 }, { "plotstyle", 3 }, { "analysis", 3 }, { "report", 3 },
    { "tools", 3 }, { "arealmodel", 3 }, { "radialgrid", 4 }, { "main", 5 } };

// The folder of app/ that a path lies in ("" outside app/).
std::string AppFolder(const std::string& path)
{
    if (path.compare(0, 4, "app/") != 0)
        return {};
    const size_t slash = path.find('/', 4);
    return slash == std::string::npos ? std::string() : path.substr(4, slash - 4);
}

int AppLevel(const std::string& folder)
{
    const auto found = AppLevels.find(folder);
    return found == AppLevels.end() ? -1 : found->second;
}

// The main window's own headers, and the files that may include them: the main window's own files
// in app/main and the tests and benchmarks of app/main. The dialog toolkit sits below every
// window and must not include them either.
const std::set<std::string> MainWindowHeaders
    = { "app/main/mf.h", "app/main/startup.h", "app/main/mfcaptions.h", "app/main/menurules.h" };
const std::set<std::string> MainWindowFiles = { "mf", "main", "startup", "mfcaptions", "menurules",
    "toolbaricons", "mfcommands", "mfwindows", "savedplots", "mfappearance" };

// The folders under every window, whose files (a header with its source file counted as one)
// include each other in one direction only, so that any of them can be read, tested and changed
// from the bottom up.
const std::set<std::string> ToolkitFolders = { "app/platform", "app/dialogs" };

// The includes of each file of a toolkit folder that name another file of its folder.
using ToolkitIncludes = std::map<std::string, std::set<std::string>>;

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool MayIncludeMainWindow(const fs::path& file)
{
    const std::string name = file.generic_string();
    if (StartsWith(name, "tests/app/main/") || StartsWith(name, "bench/app/main/"))
        return true;
    return file.parent_path() == "app/main" && MainWindowFiles.count(file.stem().string()) > 0;
}

bool IsSource(const fs::path& file)
{
    const auto ext = file.extension().string();
    return ext == ".h" || ext == ".cpp" || ext == ".hpp" || ext == ".cc";
}

// A quoted include is found beside the including file first, then from the tree root (the
// project's include folder).
std::string Resolve(const fs::path& root, const fs::path& file, const std::string& name)
{
    const fs::path beside = (file.parent_path() / name).lexically_normal();
    if (fs::exists(root / beside))
        return beside.generic_string();
    return fs::path(name).lexically_normal().generic_string();
}

void CheckInclude(const fs::path& root, const fs::path& file, const std::string& delimiter,
    const std::string& name, std::vector<Offender>& out, ToolkitIncludes& toolkit)
{
    const std::string area = file.begin()->string();
    const bool belowApp = area == "core" || area == "programs";
    if (belowApp
        && name.starts_with("Q")) // Qt's headers all start with Q (<QString>, <QtCore/...>)
        out.push_back({ Rule::QtInCoreOrPrograms, file.generic_string(), name });
    if (delimiter != "\"")
        return;
    const std::string target = Resolve(root, file, name);
    if (ToolkitFolders.count(file.parent_path().generic_string()) > 0
        && fs::path(target).parent_path() == file.parent_path())
        toolkit[file.generic_string()].insert(target);
    if (area == "core" && (StartsWith(target, "programs/") || StartsWith(target, "app/")))
        out.push_back({ Rule::CoreIncludesAbove, file.generic_string(), target });
    if (area == "programs" && StartsWith(target, "app/"))
        out.push_back({ Rule::ProgramsIncludeApp, file.generic_string(), target });
    if (MainWindowHeaders.count(target) > 0 && !MayIncludeMainWindow(file))
        out.push_back({ Rule::MainWindowHeader, file.generic_string(), target });
    const std::string fromFolder = AppFolder(file.generic_string());
    const std::string toFolder = AppFolder(target);
    if (fromFolder.empty() || toFolder.empty() || fromFolder == toFolder)
        return;
    if (toFolder == "main")
        out.push_back({ Rule::IncludesTheShell, file.generic_string(), target });
    else if (fromFolder == "dialogs" && toFolder != "platform")
        out.push_back({ Rule::ToolkitIncludesWindow, file.generic_string(), target });
    else if (AppLevel(toFolder) < 0 || AppLevel(fromFolder) < 0
        || AppLevel(toFolder) >= AppLevel(fromFolder))
        out.push_back({ Rule::FolderIncludesAbove, file.generic_string(), target });
}

// A header and its source file are one unit, named by their path without the extension.
std::string UnitOf(const std::string& file)
{
    return fs::path(file).replace_extension().generic_string();
}

// Whether the unit `from` includes, directly or through others of its folder, the unit `to`.
bool Reaches(const ToolkitIncludes& toolkit, const std::string& from, const std::string& to)
{
    std::set<std::string> seen;
    std::vector<std::string> open = { from };
    while (!open.empty()) {
        const std::string unit = open.back();
        open.pop_back();
        if (!seen.insert(unit).second)
            continue;
        for (const auto& [file, included] : toolkit)
            if (UnitOf(file) == unit)
                for (const std::string& header : included) {
                    if (UnitOf(header) == to)
                        return true;
                    open.push_back(UnitOf(header));
                }
    }
    return false;
}

// Each include of a toolkit file that closes a circle of its folder's units.
void CheckCircles(const ToolkitIncludes& toolkit, std::vector<Offender>& out)
{
    for (const auto& [file, included] : toolkit)
        for (const std::string& header : included)
            if (UnitOf(header) != UnitOf(file) && Reaches(toolkit, UnitOf(header), UnitOf(file)))
                out.push_back({ Rule::ToolkitCircle, file, header });
}

// Every include in the C++ files under `root` that breaks a layer rule, sorted.
std::vector<Offender> CheckLayers(const fs::path& root)
{
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Offender> offenders;
    ToolkitIncludes toolkit;
    for (const char* area : SourceAreas) {
        if (!fs::is_directory(root / area))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / area)) {
            const fs::path file = entry.path().lexically_relative(root);
            if (!entry.is_regular_file() || !IsSource(file)
                || StartsWith(file.generic_string(), FixtureFolder.generic_string() + "/"))
                continue;
            std::ifstream in(entry.path());
            std::string line;
            std::smatch match;
            while (std::getline(in, line)) {
                if (std::regex_search(line, match, include))
                    CheckInclude(root, file, match[1], match[2], offenders, toolkit);
            }
        }
    }
    CheckCircles(toolkit, offenders);
    std::sort(offenders.begin(), offenders.end());
    return offenders;
}

std::vector<Offender> OfRule(const std::vector<Offender>& all, Rule rule)
{
    std::vector<Offender> some;
    std::copy_if(all.begin(), all.end(), std::back_inserter(some),
        [rule](const Offender& o) { return o.rule == rule; });
    return some;
}

const fs::path Source(QUELMORA_SOURCE_DIR);

} // namespace

// Each rule is broken in the fixture, next to includes that the rules allow (a file's own header
// found beside it, the main window's files and the tests of app/main including its headers, a
// window including the dialog toolkit, a dialog including the plot window below it, the toolkit
// including the platform layer, two files of the toolkit including a third, the programs
// including core).
TEST(SourceRules, CheckerNamesEveryOffenderOfTheFixtureAndNothingElse)
{
    const std::vector<Offender> expected = {
        { Rule::QtInCoreOrPrograms, "core/text/reader.cpp", "QString" },
        { Rule::QtInCoreOrPrograms, "programs/zirk/main.cpp", "QtCore/QFile" },
        { Rule::CoreIncludesAbove, "core/text/reader.cpp", "app/dialogs/dialoghelpers.h" },
        { Rule::CoreIncludesAbove, "core/text/reader.cpp", "programs/zirk/zirkfiles.h" },
        { Rule::ProgramsIncludeApp, "programs/zirk/main.cpp", "app/plot/f_plot.h" },
        { Rule::MainWindowHeader, "app/dialogs/dialoghelpers.cpp", "app/main/mf.h" },
        { Rule::MainWindowHeader, "app/plot/f_plot.cpp", "app/main/mfcaptions.h" },
        { Rule::IncludesTheShell, "app/dialogs/dialoghelpers.cpp", "app/main/mf.h" },
        { Rule::IncludesTheShell, "app/plot/f_plot.cpp", "app/main/mfcaptions.h" },
        { Rule::ToolkitIncludesWindow, "app/dialogs/dialoghelpers.cpp", "app/plot/f_plot.h" },
        { Rule::FolderIncludesAbove, "app/plot/f_plot.cpp", "app/analysis/typecurve.h" },
        { Rule::MainWindowHeader, "tests/app/plot/f_plot_test.cpp", "app/main/startup.h" },
        { Rule::ToolkitCircle, "app/dialogs/dialoghelpers.cpp", "app/dialogs/textfit.h" },
        { Rule::ToolkitCircle, "app/dialogs/textfit.cpp", "app/dialogs/dialoghelpers.h" },
    };
    auto sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(CheckLayers(Source / FixtureFolder / "layers"), sorted);
}

TEST(SourceRules, CoreAndProgramsIncludeNoQtHeader)
{
    EXPECT_EQ(OfRule(CheckLayers(Source), Rule::QtInCoreOrPrograms), std::vector<Offender> {});
}

TEST(SourceRules, CoreIncludesNothingOfProgramsOrApp)
{
    EXPECT_EQ(OfRule(CheckLayers(Source), Rule::CoreIncludesAbove), std::vector<Offender> {});
}

TEST(SourceRules, ProgramsIncludeNothingOfApp)
{
    EXPECT_EQ(OfRule(CheckLayers(Source), Rule::ProgramsIncludeApp), std::vector<Offender> {});
}

TEST(SourceRules, OnlyTheMainWindowIncludesItsOwnHeaders)
{
    const auto offenders = OfRule(CheckLayers(Source), Rule::MainWindowHeader);
    EXPECT_EQ(offenders, std::vector<Offender> {});
}

TEST(SourceRules, NoWindowIncludesTheShell)
{
    EXPECT_EQ(OfRule(CheckLayers(Source), Rule::IncludesTheShell), std::vector<Offender> {});
}

TEST(SourceRules, TheDialogToolkitIncludesNoWindow)
{
    EXPECT_EQ(OfRule(CheckLayers(Source), Rule::ToolkitIncludesWindow), std::vector<Offender> {});
}

TEST(SourceRules, ToolkitFilesFormNoIncludeCircle)
{
    EXPECT_EQ(OfRule(CheckLayers(Source), Rule::ToolkitCircle), std::vector<Offender> {});
}

// Every app/ folder has a level, and its includes point only down.
TEST(SourceRules, AppFoldersIncludeOnlyLowerLevels)
{
    for (const auto& entry : fs::directory_iterator(Source / "app")) {
        if (entry.is_directory()) {
            EXPECT_GE(AppLevel(entry.path().filename().string()), 0)
                << entry.path().filename() << " has no level";
        }
    }
    EXPECT_EQ(OfRule(CheckLayers(Source), Rule::FolderIncludesAbove), std::vector<Offender> {});
}

// No file of the tree keeps the markers of an unresolved merge. Build folders and the
// repository's own folder are not part of the tree.
TEST(SourceRules, NoFileHoldsAMergeConflictMarker)
{
    const std::string open = std::string(7, '<') + " ", close = std::string(7, '>') + " ";
    std::vector<std::string> marked;
    auto it = fs::recursive_directory_iterator(Source);
    for (; it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory()
            && (name == ".git" || (it.depth() == 0 && name.starts_with("build")))) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file())
            continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::string line;
        while (std::getline(in, line))
            if (line.starts_with(open) || line.starts_with(close)) {
                marked.push_back(it->path().lexically_relative(Source).generic_string());
                break;
            }
    }
    EXPECT_EQ(marked, std::vector<std::string> {});
}

// A list that follows its items' width is placed back in its layout cell by one helper as the
// toolkit resizes it; the policy set anywhere else would leave the list beside its cell.
TEST(SourceRules, ListsFollowTheirItemsOnlyThroughTheSharedHelper)
{
    std::vector<std::string> setting;
    for (const auto& entry : fs::recursive_directory_iterator(Source / "app")) {
        if (!entry.is_regular_file())
            continue;
        const std::string relative = entry.path().lexically_relative(Source).generic_string();
        if (relative == "app/dialogs/textboxes.cpp")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string line;
        while (std::getline(in, line))
            if (line.find("QComboBox::AdjustTo") != std::string::npos) {
                setting.push_back(relative);
                break;
            }
    }
    EXPECT_EQ(setting, std::vector<std::string> {});
}
