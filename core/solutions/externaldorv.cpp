#include "externaldorv.h"

// The run of the external drawdown program is not built yet: every point has no value, which the
// theoretical value reports as an invalid point. Replace this definition when it is built.

namespace quelmora::schema {

bool ExternalDorvDrawdown(Session&, int, int, float) { return false; }

} // namespace quelmora::schema
