#pragma once

#include "session.h"

namespace quelmora {

// Reads the whole test named by session.Folders.TestFolder and TestName: conditions, header,
// drawdowns, rates and rate steps, geometry, then the option flags. The load is transactional:
// it is read into fresh structures and swapped in only when every file has been read, so a
// missing mandatory file, a file that ends early or an item that is not a number throws
// text::FileError (naming the file and the line) and leaves the previous test as it was. A table
// row that the file ends inside is named with the items it holds (ShortRow). The header's counts
// are checked against the sizes of the table files they describe before any table is sized from
// them, so a damaged header is refused (CountBeyondFile) instead of claiming gigabytes.
// Resets MethodName, SchemeVariant and SingleWellMethod.
void LoadTestData(Session& session);

// Rebuilds the rate steps of the loaded test from "dqstep.at" (or one step per well when that
// file is empty or absent). Transactional like LoadTestData.
void LoadRateSteps(Session& session);

} // namespace quelmora
