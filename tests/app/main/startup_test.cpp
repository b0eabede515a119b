/*
 * Checks what the program does around its start: the language number and the recent headers kept
 * in the settings folder, what a header's path says about how to open it, the lock on a settings
 * folder, and the hiding of sample plot folders. Functions that keep state get a folder path, and
 * the tests compare the files there byte for byte, line ends included. For recent files,
 * AddRecentFile changes the stored list, while RebuildRecentFiles both rewrites it and returns the
 * numbered items.
 */
#include "app/main/startup.h"
#include "tests/support/tempfolder.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace quelmora;
using quelmora::testing::TempFolder;

TEST(Language, ReadWriteAndDefaults)
{
    TempFolder app;
    EXPECT_EQ(ReadLanguageIndex(app.path()), 0) << "no file: English";
    WriteLanguageIndex(app.path(), 1);
    // The number is written with a place for its sign in front and a blank behind: 1 gives a
    // leading space, -2 below puts the minus there.
    EXPECT_EQ(app.Read("lang.opn"), " 1 \r\n");
    EXPECT_EQ(ReadLanguageIndex(app.path()), 1);
    // Another number means Russian and is kept as written.
    app.Write("lang.opn", "7\n");
    EXPECT_EQ(ReadLanguageIndex(app.path()), 7);
    WriteLanguageIndex(app.path(), -2);
    EXPECT_EQ(app.Read("lang.opn"), "-2 \r\n");
    app.Write("lang.opn", "#TRUE#\r\n");
    EXPECT_EQ(ReadLanguageIndex(app.path()), 0) << "no number: English";
}

namespace {

// Headers that exist, in a test folder of their own.
struct Headers
{
    // Holds files.opn, while the headers it names lie in the other folder.
    TempFolder app;
    TempFolder tests;
    std::string Make(const std::string& name) const
    {
        tests.Write(name, "\"t\"\r\n");
        // The name is appended directly, so this relies on path() ending with a separator.
        return tests.path() + name;
    }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> out;
        std::string text = app.Read("files.opn");
        size_t start = 0;
        // Only text closed by CR LF becomes a line. For "a\r\nb" the result is just "a", and start
        // stops at 3 while the size is 4, so the check after the loop fails instead of the rest
        // being lost silently.
        for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            out.push_back(text.substr(start, end - start));
        EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
        return out;
    }
};

} // namespace

TEST(RecentFiles, SamePathOnceAtTheTopLetterCaseAside)
{
    Headers h;
    const std::string a = h.Make("A.oat");
    const std::string b = h.Make("b.oat");
    AddRecentFile(h.app.path(), a);
    AddRecentFile(h.app.path(), b);
    AddRecentFile(h.app.path(), a);
    EXPECT_EQ(h.Lines(), (std::vector<std::string> { a, b }));
    std::string upper = a;
    // The last five characters, "A.oat", become "a.OAT": the same path but for letter case. The
    // older entry must go, and the newest spelling is the one stored.
    upper.replace(upper.size() - 5, 5, "a.OAT");
    AddRecentFile(h.app.path(), upper);
    EXPECT_EQ(h.Lines(), (std::vector<std::string> { upper, b }));
}

TEST(RecentFiles, EleventhHeaderThenRebuildKeepsTenNewest)
{
    Headers h;
    std::vector<std::string> paths;
    for (int i = 1; i <= 11; ++i) {
        paths.push_back(h.Make("t" + std::to_string(i) + ".oat"));
        AddRecentFile(h.app.path(), paths.back());
    }
    // Adding does not shorten the list; the rebuild does. With t1 to t11 added, t11 (paths[10])
    // becomes item 1, t2 (paths[1]) item 10, and t1 drops out.
    EXPECT_EQ(h.Lines().size(), 11u) << "until the rebuild";
    const auto items = RebuildRecentFiles(h.app.path());
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items.front(), (RecentFileItem { 1, paths[10] }));
    EXPECT_EQ(items.back(), (RecentFileItem { 10, paths[1] }));
    EXPECT_EQ(h.Lines().size(), 10u);
}

TEST(RecentFiles, RebuildDropsWhatIsGoneKeepingLineNumbers)
{
    Headers h;
    const std::string a = h.Make("a.oat");
    const std::string c = h.Make("c.eat");
    const std::string hidden = h.Make(".h.oat");
    std::filesystem::create_directory(h.tests.path() + "folder.oat");
    // The lines are 1 a, 2 a missing file, 3 blank, 4 a dot file, 5 a folder and 6 c; a lone LF
    // ends a line too. Item c therefore keeps number 6, although the rewritten file holds it on
    // its second line.
    h.app.Write("files.opn",
        a + "\r\n" + h.tests.path() + "gone.oat\n\n" + hidden + "\r\n" + h.tests.path()
            + "folder.oat\r\n" + c + "\r\n");
    const auto items = RebuildRecentFiles(h.app.path());
    EXPECT_EQ(items, (std::vector<RecentFileItem> { { 1, a }, { 6, c } }));
    EXPECT_EQ(h.Lines(), (std::vector<std::string> { a, c }));
}

TEST(RecentFiles, MissingListIsEmpty)
{
    Headers h;
    EXPECT_TRUE(RebuildRecentFiles(h.app.path()).empty());
    EXPECT_EQ(h.app.Read("files.opn"), "");
    const std::string a = h.Make("a.oat");
    h.app.Write("files.opn", "");
    // With the list gone, AddRecentFile has to create it.
    std::filesystem::remove(h.app.path() + "files.opn");
    AddRecentFile(h.app.path(), a);
    EXPECT_EQ(h.Lines(), (std::vector<std::string> { a }));
}

TEST(OpeningHeaders, TitleKindAndTestFolder)
{
    struct Case
    {
        const char* path;
        const char* title;
        OpenKind kind;
        const char* folder;
        const char* name;
    };
    // The kind depends on letter case, as .OAT goes to the editor, but the test name loses its
    // ending either way. A bare "oat" counts as a header with an empty name, and backslashes come
    // out as slashes in the folder.
    const Case cases[] = {
        { "/data/tests/well1.oat", "well1.oat", OpenForAnalysis, "/data/tests/", "well1" },
        { "/data/tests/well1.OAT", "well1.OAT", OpenInEditor, "/data/tests/", "well1" },
        { "/data/tests/well1.eat", "well1.eat", OpenInEditor, "/data/tests/", "well1" },
        { "D:\\tests\\pump.oat", "pump.oat", OpenForAnalysis, "D:/tests/", "pump" },
        { "pump.oat", "pump.oat", OpenForAnalysis, "", "pump" },
        { "/t/oat", "oat", OpenForAnalysis, "/t/", "" },
        { "/my tests/a b.oat", "a b.oat", OpenForAnalysis, "/my tests/", "a b" },
    };
    for (const Case& c : cases) {
        const std::string title = HeaderTitle(c.path);
        EXPECT_EQ(title, c.title) << c.path;
        EXPECT_EQ(OpenKindOfTitle(title), c.kind) << c.path;
        FolderSet f;
        SetTestFromHeader(f, title, c.path);
        EXPECT_EQ(f.TestFolder, c.folder) << c.path;
        EXPECT_EQ(f.TestName, c.name) << c.path;
    }
    // A path with a blank may arrive as two arguments; joining them with one space restores it.
    EXPECT_EQ(CommandLineText({ "/my", "tests/a.oat" }), "/my tests/a.oat");
    EXPECT_EQ(CommandLineText({}), "");
}

TEST(SingleInstance, SecondLockOnTheSameFolderFails)
{
    // Declared before the locks, so both folder objects outlive them.
    TempFolder app;
    TempFolder other;
    InstanceLock first;
    ASSERT_TRUE(first.Acquire(app.path()));
    EXPECT_TRUE(first.Held());
    InstanceLock second;
    EXPECT_FALSE(second.Acquire(app.path()));
    InstanceLock elsewhere;
    EXPECT_TRUE(elsewhere.Acquire(other.path())) << "another settings folder runs its own";
    first.Release();
    // The same object that failed above is used again: a refused Acquire must not spoil a later
    // one.
    EXPECT_TRUE(second.Acquire(app.path())) << "free again once the first has ended";
}

TEST(SamplePlots, HiddenFromFileManagersOnlyWhereTheyExist)
{
    TempFolder app;
    EXPECT_EQ(SamplePlotFolders().size(), 20u);
    std::filesystem::create_directories(app.path() + "sample2/Line_dQ_QuelmoraPlot");
    std::filesystem::create_directories(app.path() + "sample2/Matching_dQ_e_QuelmoraPlot");
    app.Write("sample2/.hidden", "notes\n");
    HideSamplePlotFolders(app.path());
    // The second call must add nothing, so each name is expected once below, after the line that
    // was already there.
    HideSamplePlotFolders(app.path());
    EXPECT_EQ(
        app.Read("sample2/.hidden"), "notes\nLine_dQ_QuelmoraPlot\nMatching_dQ_e_QuelmoraPlot\n");
    EXPECT_FALSE(app.Exists("sample1/.hidden"));
}
