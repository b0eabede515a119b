// DORV-v2: drawdown in confined and water-table aquifers. Without arguments it reads the input
// file of its working folder and writes the report beside it; with the serve argument it runs
// the folders its caller sends, each in a child of its own.
#include "core/exchange/dorvfiles.h"
#include "run.h"
#include "serve.h"

#include <string_view>

int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == quelmora::dorv::DorvServeArgument)
        return quelmora::dorv::ServeRuns(0, 1);
    return quelmora::dorv::RunDorv("");
}
