/*
 * Builds the table texts in memory and puts finished texts on disk. The text functions only append
 * to or return a string and touch no file. WriteFileSet takes such texts as ready contents and
 * works in three passes, write, rename, remove, whose order matters.
 */
#include "atwriters.h"

#include "core/platform/files.h"
#include "core/text/encoding.h"
#include "core/text/fileerror.h"
#include "core/text/numbertext.h"

#include <filesystem>

namespace quelmora::atfiles {

// A count of 0 still writes the line end, so the line exists even without values.
void AppendNumberLine(std::string& out, const float* values, int count)
{
    for (int i = 0; i < count; ++i) {
        text::AppendNumberText(out, values[i], true);
        out += ' ';
    }
    out += text::LineEnd;
}

void AppendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    for (char c : text)
        out += c == '"' ? '\'' : c;
    out += '"';
}

namespace {

void AppendWholeNumber(std::string& out, int value)
{
    // The blank takes the place of the minus sign: 5 gives " 5 " and -5 gives "-5 ".
    out += value < 0 ? "" : " ";
    out += std::to_string(value);
    out += ' ';
}

void AppendNameLine(std::string& out, const std::vector<std::string>& names)
{
    // No names means no line at all, not an empty one; the 0 on the count line before it announces
    // that.
    if (names.empty())
        return;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            out += ',';
        AppendQuoted(out, names[i]);
    }
    out += text::LineEnd;
}

} // namespace

std::string ConditionsText(bool multiWell, bool variableRate, bool delayedStart, int treatment)
{
    std::string out;
    AppendWholeNumber(out, multiWell ? 1 : 0);
    AppendWholeNumber(out, variableRate ? 1 : 0);
    AppendWholeNumber(out, delayedStart ? 1 : 0);
    AppendWholeNumber(out, treatment);
    out += text::LineEnd;
    return out;
}

std::string TestHeaderText(const TestHeader& h)
{
    std::string out;
    AppendQuoted(out, h.Title);
    out += text::LineEnd;
    AppendQuoted(out, h.Scheme);
    out += text::LineEnd;
    // The count comes from the list itself, so it cannot disagree with the names that follow.
    AppendWholeNumber(out, static_cast<int>(h.PumpNames.size()));
    out += text::LineEnd;
    AppendNameLine(out, h.PumpNames);
    AppendWholeNumber(out, static_cast<int>(h.ObsNames.size()));
    out += text::LineEnd;
    AppendNameLine(out, h.ObsNames);
    AppendWholeNumber(out, h.PumpRows);
    AppendWholeNumber(out, h.RecovRows);
    AppendWholeNumber(out, h.ThirdCount);
    out += text::LineEnd;
    AppendQuoted(out, h.BoundaryPosition);
    out += text::LineEnd;
    return out;
}

void WriteFileSet(const std::string& folder,
    const std::vector<std::pair<std::string, std::string>>& files,
    const std::vector<std::string>& removals)
{
    namespace fs = std::filesystem;
    // Appended to the full final path, so each temporary lies beside its target and the rename
    // stays within one folder.
    const std::string suffix = ".quelmora-new";
    std::vector<std::pair<std::string, std::string>> written; // temporary, final
    auto discard = [&] {
        for (const auto& [temporary, final] : written)
            platform::RemoveFile(temporary);
    };
    try {
        for (const auto& [name, content] : files) {
            const std::string final = platform::ResolveFile(folder, name);
            const std::string temporary = final + suffix;
            platform::WriteFileAtomic(temporary, content);
            // Recorded only after the write succeeded, so discard works on completed temporaries.
            written.emplace_back(temporary, final);
        }
    } catch (const text::FileError&) {
        discard();
        throw;
    }
    for (const auto& [temporary, final] : written) {
        std::error_code ec;
        // The error_code overload reports failure instead of throwing, which lets the error name
        // the final file.
        fs::rename(temporary, final, ec);
        if (ec) {
            discard();
            throw text::FileError(text::FileError::Kind::Unwritable, final, 0);
        }
    }
    // Reached only when every rename succeeded; an earlier failure leaves these files in place.
    for (const auto& name : removals)
        platform::RemoveFile(platform::ResolveFile(folder, name));
}

} // namespace quelmora::atfiles
