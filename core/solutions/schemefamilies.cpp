#include "schemefamilies.h"

// Families whose solutions are not built yet: every call has no value, which the theoretical
// value reports as an invalid point. Remove a definition from here when its family gets its own
// file.

namespace quelmora::schema { } // namespace quelmora::schema
