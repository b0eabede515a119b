// Rules about the source tree itself: which layer may include which. The checker reads every C++
// file of a tree and names each include that breaks a rule; it runs on a small fixture tree that
// breaks each rule once (and keeps the allowed cases beside them), and on the real tree.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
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

// The main window's own headers, and the files that may include them: the main window's own files
// in app/main and the tests and benchmarks of app/main. The helpers of app/main sit below every
// window and must not include them either.
const std::set<std::string> MainWindowHeaders
    = { "app/main/mf.h", "app/main/startup.h", "app/main/mfcaptions.h", "app/main/menurules.h" };
const std::set<std::string> MainWindowFiles = { "mf", "main", "startup", "mfcaptions", "menurules",
    "toolbaricons", "mfcommands", "savedplots", "mfappearance" };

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
    const std::string& name, std::vector<Offender>& out)
{
    const std::string area = file.begin()->string();
    const bool belowApp = area == "core" || area == "programs";
    if (belowApp
        && name.starts_with("Q")) // Qt's headers all start with Q (<QString>, <QtCore/...>)
        out.push_back({ Rule::QtInCoreOrPrograms, file.generic_string(), name });
    if (delimiter != "\"")
        return;
    const std::string target = Resolve(root, file, name);
    if (area == "core" && (StartsWith(target, "programs/") || StartsWith(target, "app/")))
        out.push_back({ Rule::CoreIncludesAbove, file.generic_string(), target });
    if (area == "programs" && StartsWith(target, "app/"))
        out.push_back({ Rule::ProgramsIncludeApp, file.generic_string(), target });
    if (MainWindowHeaders.count(target) > 0 && !MayIncludeMainWindow(file))
        out.push_back({ Rule::MainWindowHeader, file.generic_string(), target });
}

// Every include in the C++ files under `root` that breaks a layer rule, sorted.
std::vector<Offender> CheckLayers(const fs::path& root)
{
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Offender> offenders;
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
                    CheckInclude(root, file, match[1], match[2], offenders);
            }
        }
    }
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
// window including the helpers of app/main, the programs including core).
TEST(SourceRules, CheckerNamesEveryOffenderOfTheFixtureAndNothingElse)
{
    const std::vector<Offender> expected = {
        { Rule::QtInCoreOrPrograms, "core/text/reader.cpp", "QString" },
        { Rule::QtInCoreOrPrograms, "programs/zirk/main.cpp", "QtCore/QFile" },
        { Rule::CoreIncludesAbove, "core/text/reader.cpp", "app/main/dialoghelpers.h" },
        { Rule::CoreIncludesAbove, "core/text/reader.cpp", "programs/zirk/zirkfiles.h" },
        { Rule::ProgramsIncludeApp, "programs/zirk/main.cpp", "app/plot/f_plot.h" },
        { Rule::MainWindowHeader, "app/main/dialoghelpers.cpp", "app/main/mf.h" },
        { Rule::MainWindowHeader, "app/plot/f_plot.cpp", "app/main/mfcaptions.h" },
        { Rule::MainWindowHeader, "tests/app/plot/f_plot_test.cpp", "app/main/startup.h" },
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
