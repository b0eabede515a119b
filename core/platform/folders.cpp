/*
 * Finds the folder the executable sits in and chooses the folder for settings and working files.
 * ResolveAppFolder takes the first candidate that applies, creates it and then fills it from the
 * defaults beside the executable. Folder texts are joined by plain concatenation, so each must end
 * with a slash.
 */
#include "folders.h"

#include "files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace quelmora::platform {

std::string ResourceFolder()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return NormaliseFolder(fs::current_path().string());
    return NormaliseFolder(exe.parent_path().string());
}

bool IsWritableFolder(const std::string& folder)
{
    // The process id keeps programs that start together from removing each other's probe.
    const std::string probe = folder + ".quelmora-probe-" + std::to_string(::getpid());
    {
        // The inner scope closes the probe before it is removed.
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
    }
    std::error_code ec;
    return fs::remove(probe, ec) && !ec;
}

void SeedDefaultSettings(const std::string& appFolder, const std::string& resourceFolder)
{
    const std::string defaults = resourceFolder + DefaultSettingsFolder;
    std::error_code ec;
    for (fs::directory_iterator it(defaults, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file())
            continue;
        const std::string name = it->path().filename().string();
        const std::string target = appFolder + name;
        // A file already there is kept, so changed settings survive later starts.
        if (FileExists(target))
            continue;
        try {
            CopyFileAtomic(it->path().string(), target);
        } catch (...) {
            // A settings file that cannot be seeded is reported by its reader later.
        }
    }
}

std::string ResolveAppFolder(const std::string& resourceFolder)
{
    std::string folder;
    // An empty variable counts as unset.
    if (const char* home = std::getenv("QUELMORA_HOME"); home && *home) {
        folder = NormaliseFolder(home);
    } else if (IsWritableFolder(resourceFolder)) {
        folder = resourceFolder;
    } else {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        std::string base;
        // With only HOME=/home/u set, the result is /home/u/.local/share/quelmora/.
        if (xdg && *xdg)
            base = xdg;
        else if (const char* h = std::getenv("HOME"); h && *h)
            base = std::string(h) + "/.local/share";
        else
            base = "/tmp";
        folder = NormaliseFolder(base) + "quelmora/";
    }
    std::error_code ec;
    // Must come before seeding, which does not create the folder and passes over failed copies
    // silently.
    fs::create_directories(folder, ec);
    SeedDefaultSettings(folder, resourceFolder);
    return folder;
}

} // namespace quelmora::platform
