/*
 * Turns the names of report texts and pictures into paths in the resource folder, giving "" for a
 * name that is empty, contains a slash or has no file.
 */
#include "reportcontent.h"

#include "core/platform/files.h"

namespace quelmora::report {

namespace {

std::string Existing(const std::string& folder, std::string_view name)
{
    // A slash would lead into another folder, so such a name counts as not shipped.
    if (name.empty() || name.find('/') != std::string_view::npos)
        return {};
    std::string path = platform::ResolveFile(folder, name);
    return platform::FileExists(path) ? path : std::string {};
}

// "Theis-101.doc" is shipped as "Theis-101.html".
std::string HtmlName(std::string_view docName)
{
    std::string name(docName);
    // The name ".doc" has nothing before its ending and stays whole, giving ".doc.html".
    if (name.size() > 4) {
        std::string ext = name.substr(name.size() - 4);
        for (char& c : ext)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (ext == ".doc")
            name.resize(name.size() - 4);
    }
    return name + ".html";
}

} // namespace

std::string ReportFragmentFile(const std::string& resourceFolder, std::string_view docName)
{
    // Tested here because HtmlName would make ".html" of an empty name, which Existing would then
    // look up.
    if (docName.empty())
        return {};
    return Existing(resourceFolder + std::string(FragmentFolder), HtmlName(docName));
}

std::string ReportParamFragmentFile(const std::string& resourceFolder, std::string_view baseName)
{
    if (baseName.empty())
        return {};
    return Existing(
        resourceFolder + std::string(ParamFragmentFolder), std::string(baseName) + ".html");
}

std::string ReportPictureFile(const std::string& resourceFolder, std::string_view baseName)
{
    return Existing(resourceFolder + std::string(PictureFolder), baseName);
}

} // namespace quelmora::report
