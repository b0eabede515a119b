// A save killed at any moment leaves "param.at" whole, old or new; the temporary files of killed
// writers go with the next save that succeeds.
#include "core/testdata/params.h"
#include "tests/support/tempfolder.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

using namespace quelmora;
using quelmora::testing::TempFolder;

extern char** environ;

namespace {

AquiferParams SecondSet()
{
    auto p = DefaultAquiferParams();
    p.Transmissivity = 250.0f;
    p.Storativity = 2e-4f;
    return p;
}

ino_t Inode(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

int Entries(const std::string& folder)
{
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

} // namespace

TEST(DurableSave, KilledWritersLeaveAWholeFileAndNoTemporaries)
{
    TempFolder app;
    const std::string first = ParamFileText(DefaultAquiferParams());
    const std::string second = ParamFileText(SecondSet());
    app.Write("param.at", first);
    std::mt19937 rng(19);
    std::uniform_int_distribution<int> delay(0, 3000); // microseconds into the save loop
    int leftovers = 0;
    // A hundred kills, and on until one has caught a writer in the middle of a save (a busy
    // machine may let a writer finish each save before the kill comes), within bounds.
    constexpr int Kills = 100;
    constexpr int MostKills = 1000;
    for (int kill = 0; kill < Kills || (leftovers == 0 && kill < MostKills); ++kill) {
        const std::string folder = app.path();
        char* const argv[]
            = { const_cast<char*>(PARAM_WRITER), const_cast<char*>(folder.c_str()), nullptr };
        const ino_t before = Inode(folder + "param.at");
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, PARAM_WRITER, nullptr, nullptr, argv, environ), 0);
        // Each save renames a new file over the old one: wait for the writer's first.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Inode(folder + "param.at") == before && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        const std::string content = app.Read("param.at");
        ASSERT_TRUE(content == first || content == second) << "kill " << kill << ":\n" << content;
        leftovers = std::max(leftovers, Entries(folder) - 1);
    }
    // The kills must have caught writers in the middle of a save for the cleanup to be shown.
    EXPECT_GT(leftovers, 0);
    Session s;
    s.Folders.AppFolder = app.path();
    s.Params = SecondSet();
    ASSERT_TRUE(SaveParams(s));
    EXPECT_EQ(Entries(app.path()), 1);
    EXPECT_EQ(app.Read("param.at"), second);
}
