/*
 * Turns a file-dialog filter string into entries, and those entries into lines for the desktop's
 * dialog. ParseFileFilter cuts the string at the bars, takes the parts in pairs and cuts the
 * second of each pair at the semicolons. NameFilters works on its result, so the patterns it joins
 * are already trimmed and not empty.
 */
#include "filefilter.h"

namespace quelmora::platform {

namespace {

std::string Trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Empty parts are kept, so the pairs stay in step: "a||b" gives "a", "" and "b".
std::vector<std::string> Split(const std::string& s, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = s.find(separator, start);
        parts.push_back(
            s.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

} // namespace

std::vector<FileFilterEntry> ParseFileFilter(const std::string& filter)
{
    std::vector<FileFilterEntry> entries;
    // Split would return one empty part here, which would become an entry without patterns.
    if (filter.empty())
        return entries;
    const auto parts = Split(filter, '|');
    for (size_t i = 0; i < parts.size(); i += 2) {
        FileFilterEntry entry;
        entry.description = Trim(parts[i]);
        // A last description without a partner serves as its own patterns: "*.oat" alone gives
        // both.
        const std::string patterns = i + 1 < parts.size() ? parts[i + 1] : parts[i];
        for (const auto& p : Split(patterns, ';')) {
            const std::string t = Trim(p);
            if (!t.empty())
                entry.patterns.push_back(t == "*.*" ? "*" : t);
        }
        entries.push_back(entry);
    }
    return entries;
}

std::vector<std::string> NameFilters(const std::string& filter)
{
    std::vector<std::string> filters;
    for (const auto& entry : ParseFileFilter(filter)) {
        std::string description = entry.description;
        // "Plot (*.oat)" is cut to "Plot"; "(*.oat)" is cut to nothing, and the patterns then
        // stand in for the description.
        if (!description.empty() && description.back() == ')') {
            const size_t open = description.rfind('(');
            if (open != std::string::npos)
                description = Trim(description.substr(0, open));
        }
        std::string patterns;
        for (const auto& p : entry.patterns)
            patterns += (patterns.empty() ? "" : " ") + p;
        filters.push_back(description.empty() ? patterns + " (" + patterns + ")"
                                              : description + " (" + patterns + ")");
    }
    return filters;
}

} // namespace quelmora::platform
