#pragma once

#include "session.h"

namespace quelmora {

// Option flags of an analysis, each kept in a one-line file so that it outlives the run and so
// that zirk sees the same choices. "isotrop.at" and "correctdd.at" are also copied into the test
// folder: a test with its own copy gets its own setting back.
//
// Writers rewrite the program folder's file whole; with a test open, the two test-owned flags
// are then copied into the test folder. A program-folder file that cannot be written throws
// text::FileError; a failed copy into the test folder returns false.
bool SaveIsotropFlag(const Session& session);
bool SaveCorrectDdFlag(const Session& session);
void SaveSkinFlags(const Session& session);
void SaveDrainageFlag(const Session& session);
void SaveObservationZone(const Session& session);

// Readers, in the order the test loader calls them. An absent file leaves the flag off (0); a
// file holding anything but "#TRUE#"/"#FALSE#" (or a number for the observation zone) throws.
void LoadIsotropFlag(const FolderSet& folders, SolutionFlags& flags);
void LoadSkinFlags(const FolderSet& folders, SolutionFlags& flags);
void LoadDrainageFlag(const FolderSet& folders, SolutionFlags& flags);
void LoadCorrectDdFlag(const FolderSet& folders, SolutionFlags& flags);
void LoadObservationZone(const FolderSet& folders, SolutionFlags& flags);

// "zirk.opn" in the program folder: the open test's folder and name, one a line.
void WriteCurrentTestRef(const Session& session);
// Reads "zirk.opn" into folders.TestFolder and TestName.
void ReadCurrentTestRef(FolderSet& folders);

// "observ.at" in the test folder: per observation well its shown name (quoted, empty when the
// well is not selected) and its point flags.
void WriteObservationFlags(const Session& session);
// Reads "observ.at" back into ObsNamesShown and PointFlags of the loaded test (names quoted or
// bare). Transactional: a short file throws and changes nothing.
void ReadObservationFlags(Session& session);

} // namespace quelmora
