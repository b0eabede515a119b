// DORV-v2: drawdown in confined and water-table aquifers. Without arguments it reads the input
// file of its working folder and writes the report beside it; with the serve argument it runs
// the folders its caller sends, each in a child of its own, killing a run that takes longer
// than the seconds given after the argument (one minute when none are given).
#include "core/exchange/dorvfiles.h"
#include "run.h"
#include "serve.h"

#include <charconv>
#include <string_view>

namespace {

// The seconds a served run may take: a whole number from 1 to 86400.
bool ParseRunLimit(std::string_view text, std::chrono::seconds& limit)
{
    long seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc() || end != text.data() + text.size() || seconds < 1 || seconds > 86400)
        return false;
    limit = std::chrono::seconds(seconds);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace quelmora::dorv;
    if ((argc == 2 || argc == 3) && std::string_view(argv[1]) == DorvServeArgument) {
        std::chrono::seconds limit = DefaultServedRunLimit;
        if (argc == 3 && !ParseRunLimit(argv[2], limit))
            return ExitAbnormal;
        return ServeRuns(0, 1, limit);
    }
    return RunDorv("");
}
