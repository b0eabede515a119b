#pragma once

// Page-break rules that a word processor reads from the report's .odt and Qt's ODF writer cannot
// write: the .odt is edited after Qt wrote it. Both functions give nothing, rather than a guess,
// for any input they do not fully understand; the caller then keeps the file as it was written.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace quelmora::report {

// The zip archive `zip` with the content of its entry `name` replaced by what `edit` makes of
// it. Every other byte keeps its place in the order of the archive (an OpenDocument's
// "mimetype" stays first and stored); the entry keeps its compression (stored or deflated), with
// its CRC and sizes made anew. Nothing when the archive is not a plain one (on one disk, no
// zip64, no encryption, no data descriptors, each entry stored or deflated, the entries laid one
// after another ahead of the central directory, as a zip writer of a whole file in memory
// lays them), when `name` is not there exactly once or fails its CRC, or when `edit` gives
// nothing.
std::optional<std::string> RewriteZipEntry(std::string_view zip, std::string_view name,
    const std::function<std::optional<std::string>(std::string_view)>& edit);

// Whether `zip` is a whole archive: its end record closes it, and the central directory there
// lists entries whose local headers stand before it. A file cut short loses its end record, which
// is written last.
bool IsWholeZip(std::string_view zip);

// The text of an OpenDocument "content.xml" with fo:keep-with-next="always" added to the
// automatic paragraph styles named in keepWithNext (the paragraph stays on the page of the next
// one) and fo:keep-together="always" to those in keepTogether (no page break inside the
// paragraph). Nothing when both sets are empty, a style is not there exactly once, or it already
// holds the rule.
std::optional<std::string> AddParagraphKeeps(std::string_view content,
    const std::set<std::string>& keepWithNext, const std::set<std::string>& keepTogether);

} // namespace quelmora::report
