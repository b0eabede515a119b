#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
// Copies a file over another, through a temporary file. Throws text::FileError.
void CopyFileAtomic(const std::string& from, const std::string& to);
// Best-effort removal; false when the file could not be removed (or did not exist).
bool RemoveFile(const std::string& path);
// Creates an empty file unless one exists; false when that is not possible (read-only folder).
bool TouchFile(const std::string& path);

} // namespace quelmora::platform
