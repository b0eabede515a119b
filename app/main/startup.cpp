/*
 * Holds the file work around starting the program and opening tests: the language index, the
 * recent files list, the split of a test's path into folder and name, hidden plot folders and the
 * lock against a second instance. The settings readers treat a missing or unreadable file as empty
 * or zero, so a first start needs no prepared files. Lists are changed by reading them whole,
 * editing them in memory and writing them back through the atomic file writer.
 */
#include "startup.h"

#include "core/platform/files.h"
#include "core/text/encoding.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace quelmora {

namespace fs = std::filesystem;

namespace {

// Letter case aside, as paths of tests made on case-insensitive systems are compared.
std::string Lower(std::string s)
{
    // Only A to Z are changed, whatever the locale; the bytes of other letters pass through, so
    // paths differing in the case of such letters count as different.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
    });
    return s;
}

// Up to `count` lines of a settings file; an absent or unreadable file has none.
std::vector<std::string> ReadLines(const std::string& path, size_t count)
{
    std::vector<std::string> lines;
    if (!platform::FileExists(path))
        return lines;
    try {
        lines = text::SplitLines(text::ReadTextFile(path));
    } catch (const text::FileError&) {
        return {};
    }
    if (lines.size() > count)
        lines.resize(count);
    return lines;
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines)
{
    std::string content;
    for (const std::string& line : lines) {
        content += line;
        content += text::LineEnd;
    }
    platform::WriteFileAtomic(path, content);
}

// A listed header counts when it is a regular file that is not hidden.
bool IsListableFile(const std::string& path)
{
    if (path.empty())
        return false;
    // With an error code the check returns false for a missing or unreachable path instead of
    // throwing.
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(path), ec))
        return false;
    const std::string name = fs::path(path).filename().string();
    return !name.empty() && name.front() != '.';
}

} // namespace

int ReadLanguageIndex(const std::string& appFolder)
{
    const std::string path = platform::ResolveFile(appFolder, LanguageFile);
    if (!platform::FileExists(path))
        return 0;
    try {
        auto reader = text::FreeFormatReader::Open(path);
        return reader.ReadInteger();
    } catch (const text::FileError&) {
        return 0;
    }
}

void WriteLanguageIndex(const std::string& appFolder, int index)
{
    // The print form: a blank before a number that is not negative, one blank after it.
    const std::string number = (index >= 0 ? " " : "") + std::to_string(index) + " ";
    platform::WriteFileAtomic(
        platform::ResolveFile(appFolder, LanguageFile), number + std::string(text::LineEnd));
}

// The new path goes first and earlier entries of the same path are dropped. The list written can
// be one longer than RecentFilesMax; the next read cuts it off. A failed write is not caught here
// and reaches the caller.
void AddRecentFile(const std::string& appFolder, const std::string& path)
{
    const std::string file = platform::ResolveFile(appFolder, RecentFilesFile);
    const std::vector<std::string> old = ReadLines(file, RecentFilesMax);
    std::vector<std::string> lines { path };
    const std::string key = Lower(path);
    for (const std::string& line : old)
        if (!line.empty() && Lower(line) != key)
            lines.push_back(line);
    WriteLines(file, lines);
}

std::vector<RecentFileItem> RebuildRecentFiles(const std::string& appFolder)
{
    const std::string file = platform::ResolveFile(appFolder, RecentFilesFile);
    const std::vector<std::string> lines = ReadLines(file, RecentFilesMax);
    std::vector<RecentFileItem> items;
    std::vector<std::string> kept;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!IsListableFile(lines[i]))
            continue;
        // The number is the line's place before the missing files are dropped: with the second of
        // three files gone, the items are numbered 1 and 3.
        items.push_back({ static_cast<int>(i) + 1, lines[i] });
        kept.push_back(lines[i]);
    }
    try {
        WriteLines(file, kept);
    } catch (const text::FileError&) {
        // A read-only settings folder keeps its list; the menu still shows the existing files.
    }
    return items;
}

std::string HeaderTitle(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Compares the last three characters exactly, so the test is case-sensitive and does not look for
// the dot.
OpenKind OpenKindOfTitle(const std::string& title)
{
    return title.size() >= 3 && title.compare(title.size() - 3, 3, "oat") == 0 ? OpenForAnalysis
                                                                               : OpenInEditor;
}

void SetTestFromHeader(FolderSet& folders, const std::string& title, const std::string& path)
{
    // Takes four characters off the title, a dot and three letters: "well.oat" gives "well". A
    // title of four characters or fewer gives an empty name.
    folders.TestName = title.substr(0, title.size() - std::min<size_t>(4, title.size()));
    // Relies on the path ending in the title. "/d/well.oat" less the eight characters of
    // "well.oat" leaves "/d/", with the closing slash kept.
    const size_t folderLength = path.size() - std::min(title.size(), path.size());
    folders.TestFolder = path.substr(0, folderLength);
    // Paths from the file dialogs and the command line use "/"; one typed on Windows may not.
    std::replace(folders.TestFolder.begin(), folders.TestFolder.end(), '\\', '/');
}

// Joining with single blanks restores a path that was split into several arguments at its blanks.
std::string CommandLineText(const std::vector<std::string>& arguments)
{
    std::string text;
    for (const std::string& a : arguments) {
        if (!text.empty())
            text += ' ';
        text += a;
    }
    return text;
}

const std::vector<std::string>& SamplePlotFolders()
{
    static const std::vector<std::string> folders = [] {
        const std::vector<std::string> base { "sample1/DeltaS", "sample1/Line", "sample1/Matching",
            "sample1/TypeCurve", "sample2/Line_dQ", "sample2/Matching_dQ", "sample3/Recovery_Line",
            "sample3/Recovery_Matching", "sample3/Recovery2_Line", "sample4/Cooper" };
        std::vector<std::string> all;
        for (const std::string& b : base)
            all.push_back(b + "_QuelmoraPlot");
        for (const std::string& b : base)
            all.push_back(b + "_e_QuelmoraPlot");
        return all;
    }();
    return folders;
}

void HideSamplePlotFolders(const std::string& folder)
{
    for (const std::string& relative : SamplePlotFolders()) {
        const fs::path target = fs::path(folder) / relative;
        std::error_code ec;
        if (fs::is_directory(target, ec))
            HideFolder(target.string());
    }
}

namespace {

// The ".hidden" list of the folder that holds `path`, with `path`'s name added or removed.
void EditHiddenList(const std::string& path, bool hide)
{
    // A path ending in a slash has no file name, so the slash is taken off first: "/a/b/" becomes
    // name "b" in the list "/a/.hidden".
    fs::path target(path);
    if (!target.has_filename())
        target = target.parent_path();
    const std::string parent = target.parent_path().string() + "/";
    const std::string name = target.filename().string();
    const std::string listFile = parent + ".hidden";
    // Read without a limit, because the whole list is written back and names cut off here would be
    // lost.
    std::vector<std::string> names = ReadLines(listFile, SIZE_MAX);
    const auto found = std::find(names.begin(), names.end(), name);
    // Nothing is written when the name is already listed or already absent, so repeated calls do
    // not add duplicates. Past this point `found` is valid whenever a name is to be erased.
    if (hide == (found != names.end()))
        return;
    if (hide)
        names.push_back(name);
    else
        names.erase(found);
    try {
        std::string content;
        for (const std::string& n : names)
            content += n + "\n"; // the file managers' own format: one name a line
        platform::WriteFileAtomic(listFile, content);
    } catch (const text::FileError&) { }
}

} // namespace

void HideFolder(const std::string& path) { EditHiddenList(path, true); }
void UnhideFolder(const std::string& path) { EditHiddenList(path, false); }

InstanceLock::~InstanceLock() { Release(); }

bool InstanceLock::Acquire(const std::string& appFolder)
{
    Release();
    // The name is appended directly, so the folder must end in a slash.
    const std::string path = appFolder + FileName;
    // O_CLOEXEC keeps the descriptor out of programs started from this one, which could otherwise
    // hold the lock after this one has ended.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return true; // a folder where no lock can be made cannot tell; the program runs
    // LOCK_NB makes the call fail at once instead of waiting for the other holder. The lock
    // counts, not the file's existence, so a file left behind after a crash does not block the
    // next start.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void InstanceLock::Release()
{
    // Setting the descriptor back to -1 makes repeated calls harmless, which Acquire and the
    // destructor depend on.
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace quelmora
