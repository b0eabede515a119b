#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quelmora::platform {

// Folder texts end with "/"; a path read from a file may use "\" and is normalised here.
std::string NormaliseFolder(std::string_view folder);
std::string NormalisePath(std::string_view path);

// The path to use for name in folder: the exact name when it exists, else an entry of the
// folder that matches it case-insensitively (test folders made on case-insensitive systems must
// open), else the exact name (which is where a writer creates the file).
std::string ResolveFile(const std::string& folder, std::string_view name);
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
// Anything at all (file, folder, link) at path.
bool PathExists(const std::string& path);
// Length in bytes, -1 when the file does not exist.
int64_t FileLength(const std::string& path);

// Rewrites a file whole through a temporary file in the same folder and a rename, so a crash
// never leaves a half-written file: the data reach the disk before the rename and the folder
// entry after it, so a power loss keeps the old or the new file. A successful write removes the
// temporary files of this file that writers killed earlier left behind (those of processes that
// no longer run). Throws text::FileError (Unwritable) on failure.
void WriteFileAtomic(const std::string& path, std::string_view content);
// Writes a file plainly, without the temporary file and the flushes: for files of a private
// folder that is removed after use, where a crash loses nothing. Throws text::FileError
// (Unwritable) on failure.
void WriteScratchFile(const std::string& path, std::string_view content);
// A file to be made, and why making files failed: the system's error number (errno; 0 when
// they were all made) and the file it failed on.
struct NewFile
{
    std::string Path;
    std::string_view Content;
};
struct WriteFailure
{
    int Error = 0;
    std::string Path;
};
// Makes new files, whole or not at all, never replacing a file. Each is written to a temporary
// file beside its name, every write, the flush to the disk and the close checked; only once all
// are written do they take their names, and a name that some file holds by then is a failure
// (EEXIST). On failure none of them is left, under its name or a temporary one.
WriteFailure WriteNewFiles(const std::vector<NewFile>& files);
// Copies a file over another, through a temporary file. Throws text::FileError.
void CopyFileAtomic(const std::string& from, const std::string& to);
// Best-effort removal; false when the file could not be removed (or did not exist).
bool RemoveFile(const std::string& path);
// Creates an empty file unless one exists; false when that is not possible (read-only folder).
bool TouchFile(const std::string& path);

// For tests of a disk that fills: while one lives, the files this thread writes through this unit
// have `bytes` of room in all; a write beyond it stores what fits and then fails with ENOSPC, as
// a full disk does.
class ScopedDiskSpace
{
public:
    explicit ScopedDiskSpace(int64_t bytes);
    ~ScopedDiskSpace();
    ScopedDiskSpace(const ScopedDiskSpace&) = delete;
    ScopedDiskSpace& operator=(const ScopedDiskSpace&) = delete;

private:
    int64_t m_room;
    int64_t* m_outer;
};

// For tests of a file system that reports a failed write only when the file is closed: while one
// lives, every close of a file this thread writes through this unit fails with `error`, the file
// closed all the same.
class ScopedFailingClose
{
public:
    explicit ScopedFailingClose(int error);
    ~ScopedFailingClose();
    ScopedFailingClose(const ScopedFailingClose&) = delete;
    ScopedFailingClose& operator=(const ScopedFailingClose&) = delete;

private:
    int m_error;
    int* m_outer;
};

} // namespace quelmora::platform
