#include "core/platform/files.h"
#include "core/platform/folders.h"
#include "core/text/fileerror.h"
#include "tests/support/tempfolder.h"

#include <cerrno>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quelmora::platform;
using quelmora::testing::TempFolder;

TEST(Files, ResolveFindsNamesWhateverTheirCase)
{
    TempFolder dir;
    dir.Write("DD_P.AT", "1");
    dir.Write("Test.OAT", "x");
    dir.Write("Скв.at", "x");
    EXPECT_EQ(ResolveFile(dir.path(), "dd_p.at"), dir.path() + "DD_P.AT");
    EXPECT_EQ(ResolveFile(dir.path(), "test.oat"), dir.path() + "Test.OAT");
    EXPECT_EQ(ResolveFile(dir.path(), "СКВ.AT"), dir.path() + "Скв.at");
    // Absent: the writer's spelling.
    EXPECT_EQ(ResolveFile(dir.path(), "q2.at"), dir.path() + "q2.at");
    EXPECT_EQ(ResolveFile(dir.path() + "missing/", "q2.at"), dir.path() + "missing/q2.at");
}

TEST(Files, AtomicWriteReplacesWholeAndLeavesNoTemporary)
{
    TempFolder dir;
    dir.Write("param.at", "old contents that are longer");
    WriteFileAtomic(dir.path() + "param.at", "new");
    EXPECT_EQ(dir.Read("param.at"), "new");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 1);
    EXPECT_THROW(WriteFileAtomic(dir.path() + "no/such/folder/x", "y"), quelmora::text::FileError);
    CopyFileAtomic(dir.path() + "param.at", dir.path() + "copy.at");
    EXPECT_EQ(dir.Read("copy.at"), "new");
    EXPECT_EQ(FileLength(dir.path() + "copy.at"), 3);
    EXPECT_EQ(FileLength(dir.path() + "absent.at"), -1);
}

TEST(Files, FoldersKeepATrailingSlash)
{
    EXPECT_EQ(NormaliseFolder("C:\\tests\\a"), "C:/tests/a/");
    EXPECT_EQ(NormaliseFolder("/tmp/x/"), "/tmp/x/");
}

TEST(Folders, AppFolderFromEnvironmentIsCreatedAndSeeded)
{
    TempFolder resources;
    std::filesystem::create_directory(resources.path() + "defaults");
    resources.Write("defaults/param.at", "seeded");
    resources.Write("defaults/lang.opn", "E");
    TempFolder home;
    home.Write("lang.opn", "mine");
    const std::string target = home.path() + "sub";
    setenv("QUELMORA_HOME", target.c_str(), 1);
    const std::string app = ResolveAppFolder(resources.path());
    unsetenv("QUELMORA_HOME");
    EXPECT_EQ(app, target + "/");
    EXPECT_EQ(home.Read("sub/param.at"), "seeded");

    // A file that is there already is never replaced.
    setenv("QUELMORA_HOME", home.path().c_str(), 1);
    ResolveAppFolder(resources.path());
    unsetenv("QUELMORA_HOME");
    EXPECT_EQ(home.Read("lang.opn"), "mine");
    EXPECT_EQ(home.Read("param.at"), "seeded");
}

TEST(Folders, WritableResourceFolderIsTheAppFolder)
{
    TempFolder resources;
    unsetenv("QUELMORA_HOME");
    EXPECT_TRUE(IsWritableFolder(resources.path()));
    EXPECT_EQ(ResolveAppFolder(resources.path()), resources.path());
}

TEST(Files, AtomicWriteRemovesOnlyTheTemporariesOfEndedWriters)
{
    // A process that has ended (and been waited for) gives a pid no writer holds any more.
    const pid_t ended = fork();
    if (ended == 0)
        _exit(0);
    ASSERT_GT(ended, 0);
    waitpid(ended, nullptr, 0);
    const std::string dead = std::to_string(ended);
    const std::string own = std::to_string(getpid());
    const std::string parent = std::to_string(getppid());

    TempFolder dir;
    // Running writers (this process, its parent) may be mid-save; other files are no leftovers.
    const std::string kept[] = { "param.at.tmp~" + own + ".7", "param.at.tmp~" + parent + ".1",
        "other.at.tmp~" + dead + ".1", "param.at.tmp~x.1", "param.at.bak" };
    for (const auto& name : kept)
        dir.Write(name, "x");
    dir.Write("param.at.tmp~" + dead + ".3", "half a file");
    WriteFileAtomic(dir.path() + "param.at", "new");
    EXPECT_FALSE(dir.Exists("param.at.tmp~" + dead + ".3"));
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 6); // param.at and the five kept
}

namespace {

int Entries(const TempFolder& dir)
{
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    return entries;
}

} // namespace

// Two new files on a disk that fills at some point of their writing: either both are there whole
// or neither is, nor any temporary file, and the failure names the file and the system's reason.
TEST(Files, NewFilesAreMadeWholeOrNotAtAll)
{
    const std::string first(5000, 'a'), second(3000, 'b');
    const struct
    {
        int64_t Room;
        const char* FailsOn; // none: both are made
    } cases[] = { { 0, "a.odt" }, { 4096, "a.odt" }, { 5000, "b.pdf" }, { 7999, "b.pdf" },
        { 8000, nullptr } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Room);
        TempFolder dir;
        WriteFailure failed;
        {
            ScopedDiskSpace disk(c.Room);
            failed = WriteNewFiles(
                { { dir.path() + "a.odt", first }, { dir.path() + "b.pdf", second } });
        }
        if (!c.FailsOn) {
            EXPECT_EQ(failed.Error, 0);
            EXPECT_EQ(dir.Read("a.odt"), first);
            EXPECT_EQ(dir.Read("b.pdf"), second);
            EXPECT_EQ(Entries(dir), 2);
            continue;
        }
        EXPECT_EQ(failed.Error, ENOSPC);
        EXPECT_EQ(failed.Path, dir.path() + c.FailsOn);
        EXPECT_EQ(Entries(dir), 0);
    }
}

// A new file never takes the place of a file of its name (one made after its name was chosen);
// the files made with it are taken back.
TEST(Files, NewFilesNeverReplaceAFile)
{
    TempFolder dir;
    dir.Write("b.pdf", "earlier");
    const WriteFailure failed
        = WriteNewFiles({ { dir.path() + "a.odt", "new" }, { dir.path() + "b.pdf", "new" } });
    EXPECT_EQ(failed.Error, EEXIST);
    EXPECT_EQ(failed.Path, dir.path() + "b.pdf");
    EXPECT_EQ(dir.Read("b.pdf"), "earlier");
    EXPECT_EQ(Entries(dir), 1);
    EXPECT_EQ(WriteNewFiles({ { dir.path() + "missing/a.odt", "new" } }).Error, ENOENT);
    EXPECT_EQ(Entries(dir), 1);
}

// Some file systems (a network share, a full quota) accept every write and refuse the data only
// when the file is closed: each writer fails then, as on a failed write, and leaves the files as
// they were.
TEST(Files, AFailedCloseFailsEveryWriter)
{
    TempFolder dir;
    dir.Write("param.at", "old");
    {
        ScopedFailingClose failing(EIO);
        EXPECT_THROW(WriteFileAtomic(dir.path() + "param.at", "new"), quelmora::text::FileError);
        EXPECT_THROW(WriteScratchFile(dir.path() + "scratch.at", "new"), quelmora::text::FileError);
        const WriteFailure failed
            = WriteNewFiles({ { dir.path() + "a.odt", "new" }, { dir.path() + "b.pdf", "new" } });
        EXPECT_EQ(failed.Error, EIO);
        EXPECT_EQ(failed.Path, dir.path() + "a.odt");
    }
    EXPECT_EQ(dir.Read("param.at"), "old");
    EXPECT_FALSE(dir.Exists("a.odt"));
    // The scratch file is left to its folder's removal; what counts is that it was refused.
    std::filesystem::remove(dir.path() + "scratch.at");
    EXPECT_EQ(Entries(dir), 1);
    // Once closes succeed again, so do the writes.
    WriteFileAtomic(dir.path() + "param.at", "new");
    EXPECT_EQ(dir.Read("param.at"), "new");
}
