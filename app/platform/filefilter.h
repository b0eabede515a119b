#pragma once

#include <string>
#include <vector>

namespace quelmora::platform {

// A file-dialog filter written as pairs of description and patterns separated by "|"
// ("Plot (*.oat)|*.oat|Editor (*.eat)|*.eat"; patterns of one entry separated by ";").
struct FileFilterEntry
{
    std::string description;
    std::vector<std::string> patterns;
};
std::vector<FileFilterEntry> ParseFileFilter(const std::string& filter);

// The same entries as name filters of the desktop's file dialog: "Plot (*.oat)". A trailing
// bracketed pattern list of the description is replaced by the entry's own patterns, and "*.*"
// becomes "*", since names without a dot are files too.
std::vector<std::string> NameFilters(const std::string& filter);

} // namespace quelmora::platform
