#pragma once

// Helpers shared by the fuzz targets: a scratch folder of the process and whole-file writes.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace quelmora::fuzz {

// A folder of its own, created at first use (ending with "/"). In memory when the system has a
// memory file system: the targets rewrite files thousands of times a second, and a disk file
// system flushes each truncated file on close.
inline std::string ScratchFolder(const std::string& name)
{
    std::error_code ec;
    const std::filesystem::path memory = "/dev/shm";
    const auto root = std::filesystem::is_directory(memory, ec) && ::access("/dev/shm", W_OK) == 0
        ? memory
        : std::filesystem::temp_directory_path();
    const auto base = root / ("quelmora-fuzz-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::create_directories(base);
    // Removed when the process ends normally (libFuzzer's end of a timed run, the replay's end).
    static struct Cleanup
    {
        std::vector<std::filesystem::path> folders;
        ~Cleanup()
        {
            for (const auto& folder : folders) {
                std::error_code ignored;
                std::filesystem::remove_all(folder, ignored);
            }
        }
    } cleanup;
    cleanup.folders.push_back(base);
    return base.string() + "/";
}

inline void WriteWhole(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

inline std::string Bytes(const uint8_t* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

} // namespace quelmora::fuzz
