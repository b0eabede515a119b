#pragma once

#include "session.h"

#include <string>

namespace quelmora {

// The parameter set a fresh installation starts with (and the program folder's "param.at" is
// seeded with when it is missing).
AquiferParams DefaultAquiferParams();

// Reads folder + "param.at" into params. The first three lines (twelve values) must be there;
// lines 4 to 7 are optional and take their defaults when the file ends before them. The read is
// transactional: a missing, short or malformed file throws text::FileError and changes nothing.
void ReadParamFile(const std::string& folder, AquiferParams& params);

// The seven lines of "param.at" in their canonical form. A value that is infinite or not a
// number throws text::FileError (NotFinite): it could not be read back.
std::string ParamFileText(const AquiferParams& params);

// Writes the program folder's "param.at", then (with a test open) copies it into the test
// folder. Returns false when only that copy failed; a failure to write the program folder's
// file, or a value that is not finite, throws text::FileError and leaves both files as they
// were.
bool SaveParams(const Session& session);

// At start-up: the program folder's "param.at"; when it is missing, the defaults are written
// there first.
void LoadParamsAtStart(Session& session);

// After a test has been loaded: the test's own "param.at" when it has one; otherwise the
// parameters stay, the casing radius becomes the first pumping well's radius (or the distance
// between the first wells) and both folders get a "param.at".
void LoadParamsForData(Session& session);

} // namespace quelmora
