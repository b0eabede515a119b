#pragma once

// The files of the theoretical curves without Qt: the blocks of "calc.tm" and of a save file,
// the ".dat" layout that a save run ends in, and the unsaturated-zone parameters "drainpar.at".

#include <array>
#include <optional>
#include <string>

namespace quelmora::matching {

// A block's header line of two quoted names, one point line, the closing line (CR LF each).
std::string BlockHeader(const std::string& xName, const std::string& yName);
std::string BlockPoint(float x, float y);
inline constexpr const char* BlockEnd = "/, /\r\n";

// The blocks of "obs.tm" and of the file `path` rewritten as a ".dat" table: row 1 the header
// names, then the points row by row, two columns per block (the observed blocks first when
// `observed`, the calculated ones of `path` when `calculated`), ", " where a block has no point
// for the row. Neither: the file is removed. A file without a block is left empty. The file is
// rewritten through a temporary file in its folder; returns false when it cannot be written.
bool MergeSaveFile(
    const std::string& path, const std::string& obsFile, bool observed, bool calculated);

// The ".dat" table of a text of blocks (the rewriting step of MergeSaveFile alone).
std::string DatTable(const std::string& blocks);

// "drainpar.at" of a test folder (ending with "/"): the four texts ACC, AKK, AMM, AXMM, quoted,
// on one line. Read: nothing when the file is missing; a short or broken file throws
// text::FileError.
inline constexpr const char* DrainParFile = "drainpar.at";
using DrainageTexts = std::array<std::string, 4>;
inline const DrainageTexts DefaultDrainageTexts { "5", "30", "100", "10" };
std::optional<DrainageTexts> ReadDrainageFile(const std::string& testFolder);
void WriteDrainageFile(const std::string& testFolder, const DrainageTexts& texts);
// OK of the dialog: AKK (second) not below ACC (first), compared in double precision.
bool DrainageAccepted(const DrainageTexts& texts);

} // namespace quelmora::matching
