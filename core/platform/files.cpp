#include "files.h"

#include "core/text/fileerror.h"
#include "core/text/inputfile.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace quelmora::platform {

namespace {

// Lower case of ASCII and of the Cyrillic letters, so that names match whatever case they were
// typed in on a system that ignores case.
std::string FoldCase(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += static_cast<char>(std::tolower(c));
        } else if ((c == 0xD0) && i + 1 < s.size()) {
            // U+0400..U+043F: capitals U+0410..U+042F become U+0430..U+044F, U+0400..U+040F
            // become U+0450..U+045F.
            const auto d = static_cast<unsigned char>(s[i + 1]);
            const unsigned cp = ((c & 0x1F) << 6) | (d & 0x3F);
            unsigned lower = cp;
            if (cp >= 0x410 && cp <= 0x42F)
                lower = cp + 0x20;
            else if (cp >= 0x400 && cp <= 0x40F)
                lower = cp + 0x50;
            out += static_cast<char>(0xC0 | (lower >> 6));
            out += static_cast<char>(0x80 | (lower & 0x3F));
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::atomic<unsigned> g_tempCounter { 0 };

std::string TempNameFor(const std::string& path)
{
    return path + ".tmp~" + std::to_string(::getpid()) + "." + std::to_string(g_tempCounter++);
}

} // namespace

std::string NormaliseFolder(std::string_view folder)
{
    std::string out = NormalisePath(folder);
    if (out.empty() || out.back() != '/')
        out += '/';
    return out;
}

std::string NormalisePath(std::string_view path)
{
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string ResolveFile(const std::string& folder, std::string_view name)
{
    const std::string exact = folder + std::string(name);
    std::error_code ec;
    if (fs::exists(exact, ec))
        return exact;
    const std::string wanted = FoldCase(name);
    const std::string dir = folder.empty() ? std::string(".") : folder;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (FoldCase(entry) == wanted)
            return folder + entry;
    }
    return exact;
}

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool PathExists(const std::string& path)
{
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

bool FolderExists(const std::string& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

int64_t FileLength(const std::string& path)
{
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec)
        return -1;
    return static_cast<int64_t>(size);
}

namespace {

thread_local int64_t* t_diskRoom = nullptr;

// ::write, within the room a test gives the disk.
ssize_t WriteSome(int fd, const char* data, size_t size)
{
    if (t_diskRoom) {
        if (*t_diskRoom <= 0) {
            errno = ENOSPC;
            return -1;
        }
        size = std::min(size, static_cast<size_t>(*t_diskRoom));
    }
    const ssize_t n = ::write(fd, data, size);
    if (t_diskRoom && n > 0)
        *t_diskRoom -= n;
    return n;
}

thread_local int* t_closeError = nullptr;

// ::close, failing as a test tells it to.
int CloseWritten(int fd)
{
    const int closed = ::close(fd);
    if (t_closeError && closed == 0) {
        errno = *t_closeError;
        return -1;
    }
    return closed;
}

// Writes all of content to a new file, flushed to the disk when sync. 0, or the errno of the
// first step that failed.
int WriteWhole(const std::string& path, std::string_view content, bool sync)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    int error = 0;
    size_t done = 0;
    while (error == 0 && done < content.size()) {
        const ssize_t n = WriteSome(fd, content.data() + done, content.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            error = n < 0 ? errno : EIO;
    }
    if (error == 0 && sync && ::fsync(fd) != 0)
        error = errno;
    // Some file systems report a failed write only when the file is closed.
    if (CloseWritten(fd) != 0 && error == 0)
        error = errno;
    return error;
}

// Makes a rename in folder durable. Some file systems cannot sync a folder; the rename has
// happened all the same, so that is no failure.
void SyncFolder(const fs::path& folder)
{
    const std::string name = folder.empty() ? std::string(".") : folder.string();
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool ProcessRuns(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

// Removes "<name>.tmp~<pid>.<n>" files beside path whose writing process has ended: a writer
// killed between creating its temporary file and the rename leaves one behind. Temporary files
// of running processes (this one included) may be in the middle of a save and stay.
void RemoveLeftoverTemporaries(const fs::path& path)
{
    const std::string prefix = path.filename().string() + ".tmp~";
    const fs::path folder = path.parent_path();
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0)
            continue;
        const char* first = entry.c_str() + prefix.size();
        char* stop = nullptr;
        errno = 0;
        const long pid = std::strtol(first, &stop, 10);
        if (stop == first || *stop != '.' || errno != 0 || pid <= 0 || pid == ::getpid()
            || ProcessRuns(pid))
            continue;
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
}

} // namespace

void WriteFileAtomic(const std::string& path, std::string_view content)
{
    const std::string temp = TempNameFor(path);
    if (WriteWhole(temp, content, true) != 0) {
        std::error_code ec;
        fs::remove(temp, ec);
        throw text::FileError(text::FileError::Kind::Unwritable, path, 0);
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        throw text::FileError(text::FileError::Kind::Unwritable, path, 0);
    }
    const fs::path target(path);
    SyncFolder(target.parent_path());
    RemoveLeftoverTemporaries(target);
}

void WriteScratchFile(const std::string& path, std::string_view content)
{
    if (WriteWhole(path, content, false) != 0)
        throw text::FileError(text::FileError::Kind::Unwritable, path, 0);
}

namespace {

// Gives the written temporary file its name unless a file holds that name. 0, or the errno.
int PlaceNewFile(const std::string& temp, const std::string& path)
{
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system that cannot rename without replacing: a second link, which an existing name
    // refuses, then the temporary name removed.
    if (::link(temp.c_str(), path.c_str()) == 0) {
        ::unlink(temp.c_str());
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP)
        return errno;
    // Nor links (a FAT volume): the name is looked at just before a plain rename.
    if (PathExists(path))
        return EEXIST;
    return ::rename(temp.c_str(), path.c_str()) == 0 ? 0 : errno;
}

} // namespace

WriteFailure WriteNewFiles(const std::vector<NewFile>& files)
{
    std::vector<std::string> temps;
    size_t placed = 0;
    const auto fail = [&](int error, const std::string& path) {
        for (size_t i = 0; i < placed; ++i)
            ::unlink(files[i].Path.c_str());
        for (size_t i = placed; i < temps.size(); ++i)
            ::unlink(temps[i].c_str());
        return WriteFailure { error, path };
    };
    for (const NewFile& f : files) {
        temps.push_back(TempNameFor(f.Path));
        if (const int error = WriteWhole(temps.back(), f.Content, true))
            return fail(error, f.Path);
    }
    for (; placed < files.size(); ++placed)
        if (const int error = PlaceNewFile(temps[placed], files[placed].Path))
            return fail(error, files[placed].Path);
    for (const NewFile& f : files) {
        const fs::path target(f.Path);
        SyncFolder(target.parent_path());
        RemoveLeftoverTemporaries(target);
    }
    return {};
}

void CopyFileAtomic(const std::string& from, const std::string& to)
{
    WriteFileAtomic(to, text::ReadFileBytes(from));
}

bool RemoveFile(const std::string& path)
{
    std::error_code ec;
    return fs::remove(path, ec);
}

bool TouchFile(const std::string& path)
{
    if (FileExists(path))
        return true;
    std::ofstream out(path, std::ios::binary | std::ios::app);
    return static_cast<bool>(out);
}

ScopedDiskSpace::ScopedDiskSpace(int64_t bytes)
    : m_room(bytes)
    , m_outer(t_diskRoom)
{
    t_diskRoom = &m_room;
}

ScopedDiskSpace::~ScopedDiskSpace() { t_diskRoom = m_outer; }

ScopedFailingClose::ScopedFailingClose(int error)
    : m_error(error)
    , m_outer(t_closeError)
{
    t_closeError = &m_error;
}

ScopedFailingClose::~ScopedFailingClose() { t_closeError = m_outer; }

} // namespace quelmora::platform
