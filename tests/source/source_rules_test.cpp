// Rules about the source tree itself.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> QtIncludes(const fs::path& root)
{
    std::vector<std::string> offenders;
    if (!fs::exists(root))
        return offenders;
    const std::regex qtInclude(R"(^\s*#\s*include\s*[<"]Q)");
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        const auto ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp" && ext != ".hpp" && ext != ".cc")
            continue;
        std::ifstream in(entry.path());
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            if (std::regex_search(line, qtInclude))
                offenders.push_back(entry.path().string() + ":" + std::to_string(number));
        }
    }
    return offenders;
}

} // namespace

TEST(SourceRules, CoreAndProgramsIncludeNoQtHeader)
{
    const fs::path source(QUELMORA_SOURCE_DIR);
    for (const char* folder : { "core", "programs" }) {
        const auto offenders = QtIncludes(source / folder);
        EXPECT_TRUE(offenders.empty()) << "Qt header included in " << folder << ": "
                                       << (offenders.empty() ? "" : offenders.front());
    }
}
