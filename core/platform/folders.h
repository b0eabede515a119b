#pragma once

#include <string>

namespace quelmora::platform {

// Folder of the running executable, ending with "/": everything shipped and read-only is found
// there (pictures, report fragments, help pages, sample tests, default settings, helper scripts).
std::string ResourceFolder();

// Sub-folder of the resource folder that holds the default settings files.
inline constexpr const char* DefaultSettingsFolder = "defaults/";

// The folder of settings and working files, ending with "/":
//  - the environment variable QUELMORA_HOME when it is set (tests, CI, packagers);
//  - else the resource folder when a file can be created and removed there;
//  - else the per-user data folder ($XDG_DATA_HOME or ~/.local/share, then "quelmora/").
// The folder is created when missing and given every default settings file it lacks, so the
// readers of settings always find them. Quelmora and zirk both call this.
std::string ResolveAppFolder(const std::string& resourceFolder);

// Copies each file of resourceFolder + DefaultSettingsFolder that appFolder lacks.
void SeedDefaultSettings(const std::string& appFolder, const std::string& resourceFolder);

// True when a file can be created and removed in folder.
bool IsWritableFolder(const std::string& folder);

} // namespace quelmora::platform
