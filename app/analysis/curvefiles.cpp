/*
 * Builds comma-separated text blocks for curves, turns a run of such blocks into one side-by-side
 * table, and keeps four dialog texts in a small file per test. MergeSaveFile gathers the blocks,
 * DatTable lays them out, and the result replaces the file that supplied the calculated blocks.
 * Saving reports failure through its return value, whereas the drainage functions let exceptions
 * reach the caller.
 */
#include "curvefiles.h"

#include "core/platform/files.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <vector>

namespace quelmora::matching {

std::string BlockHeader(const std::string& xName, const std::string& yName)
{
    return "\"" + xName + "\",\"" + yName + "\"\r\n";
}

std::string BlockPoint(float x, float y)
{
    return text::GeneralNumberText(x) + "," + text::GeneralNumberText(y) + "\r\n";
}

std::string DatTable(const std::string& blocks)
{
    // Two items per line, quotes removed; "/" as the first item ends a block.
    std::vector<std::pair<std::string, std::string>> lines;
    std::vector<size_t> ends { 0 }; // e(0) = 0, e(b): the line number of block b's end line
    text::FreeFormatReader reader(blocks, "calc");
    try {
        while (!reader.AtEnd()) {
            std::string a = reader.ReadText();
            // An odd item at the end of the text is paired with an empty second one.
            std::string b = reader.AtEnd() ? std::string() : reader.ReadText();
            lines.emplace_back(std::move(a), std::move(b));
            if (lines.back().first == "/")
                ends.push_back(lines.size());
        }
    } catch (const text::FileError&) {
        // A broken tail of the file: the blocks read so far are kept.
    }
    // Lines after the last "/" belong to no counted block and are left out of the table.
    const size_t nb = ends.size() - 1;
    size_t longest = 0;
    for (size_t b = 1; b <= nb; ++b)
        longest = std::max(longest, ends[b] - ends[b - 1]);
    std::string out;
    for (size_t l = 1; l + 1 <= longest; ++l) {
        for (size_t b = 1; b <= nb; ++b) {
            if (b > 1)
                out += ',';
            const size_t line = l + ends[b - 1];
            if (line < ends[b])
                out += lines[line - 1].first + "," + lines[line - 1].second;
            else
                out += ", ";
        }
        out += "\r\n";
    }
    return out;
}

bool MergeSaveFile(
    const std::string& path, const std::string& obsFile, bool observed, bool calculated)
{
    if (!observed && !calculated) {
        platform::RemoveFile(path);
        return true;
    }
    try {
        std::string blocks;
        if (observed && platform::FileExists(obsFile))
            blocks = text::ReadTextFile(obsFile);
        // The file at path is both source and target, so it must be read before the write below.
        if (calculated && platform::FileExists(path))
            blocks += text::ReadTextFile(path);
        platform::WriteFileAtomic(path, DatTable(blocks));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

std::optional<DrainageTexts> ReadDrainageFile(const std::string& testFolder)
{
    const std::string path = platform::ResolveFile(testFolder, DrainParFile);
    if (!platform::FileExists(path))
        return std::nullopt;
    auto reader = text::FreeFormatReader::Open(path);
    DrainageTexts texts;
    for (std::string& t : texts)
        t = reader.ReadText();
    return texts;
}

void WriteDrainageFile(const std::string& testFolder, const DrainageTexts& texts)
{
    std::string line;
    // The default texts give "5","30","100","10" with the quotes included.
    for (size_t i = 0; i < texts.size(); ++i)
        line += (i ? ",\"" : "\"") + texts[i] + "\"";
    platform::WriteFileAtomic(testFolder + DrainParFile, line + "\r\n");
}

bool DrainageAccepted(const DrainageTexts& texts)
{
    // Equal values are accepted.
    return text::TypedNumber(texts[1]) >= text::TypedNumber(texts[0]);
}

} // namespace quelmora::matching
