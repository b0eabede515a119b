#pragma once

#include "core/testdata/session.h"

#include <string>
#include <utility>
#include <vector>

namespace quelmora {

// Start-up, the language file and the recent-files list: the parts that need no window.

// "lang.opn" in the settings folder: one integer in the print form, 0 for English and any other
// number for Russian (kept as it was written).
inline constexpr const char* LanguageFile = "lang.opn";
// The first number of the file; 0 (English) when the file is absent or holds no number.
int ReadLanguageIndex(const std::string& appFolder);
void WriteLanguageIndex(const std::string& appFolder, int index);

// "files.opn" in the settings folder: the full paths of the last test headers, most recent
// first, one a line.
inline constexpr const char* RecentFilesFile = "files.opn";
inline constexpr int RecentFilesMax = 10;
// Puts a path at the head of the list; an entry naming the same path (letter case aside) and
// empty lines are dropped, the others keep their order. Until the next rebuild the file may hold
// eleven lines.
void AddRecentFile(const std::string& appFolder, const std::string& path);
// One recent-file menu item: its number (the line of "files.opn" it was read from) and path.
struct RecentFileItem
{
    int Index;
    std::string Path;
    bool operator==(const RecentFileItem&) const = default;
};
// Reads the first ten lines, keeps those that name an existing regular file (not a folder, not a
// hidden dot-file) and rewrites the file with them. An absent file gives an empty list.
std::vector<RecentFileItem> RebuildRecentFiles(const std::string& appFolder);

// How a test header opens: 1 for analysis, 2 in the data editor.
enum OpenKind : int { OpenForAnalysis = 1, OpenInEditor = 2 };
// The file name of a header path: the part after its last "/" or "\" (the whole path when it
// holds neither).
std::string HeaderTitle(const std::string& path);
// Analysis exactly when the title ends with "oat" (letter case counts).
OpenKind OpenKindOfTitle(const std::string& title);
// TestName is the title less its four-character extension; TestFolder is the path less the
// title (ending with the separator, or empty).
void SetTestFromHeader(FolderSet& folders, const std::string& title, const std::string& path);

// The test named on the command line: the arguments joined by one blank, so that a path with
// blanks arrives whole whether or not it was quoted.
std::string CommandLineText(const std::vector<std::string>& arguments);

// The sample plot folders shipped with the program, relative to its folder.
const std::vector<std::string>& SamplePlotFolders();
// Hides each sample plot folder that exists under folder: its name is listed in the ".hidden"
// file of its parent, which the desktop's file managers honour. Best effort: a read-only folder
// stays as it is.
void HideSamplePlotFolders(const std::string& folder);
// A folder hidden from the file managers through the ".hidden" list of the folder that holds
// it (never by making it read-only: it must stay writable and removable); and shown again.
void HideFolder(const std::string& path);
void UnhideFolder(const std::string& path);

// The helper script started at start-up, without waiting, when it is there.
inline constexpr const char* IntroScript = "intro.bat";

// Only one Quelmora runs per settings folder: the first one holds an exclusive lock on a file
// there until it ends (the system releases it even after a crash).
class InstanceLock
{
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when another process (or another lock of this one) holds the folder's lock.
    bool Acquire(const std::string& appFolder);
    void Release();
    bool Held() const { return m_fd >= 0; }

    static constexpr const char* FileName = "quelmora.lock";

private:
    int m_fd = -1;
};

} // namespace quelmora
