// Saves the program folder's "param.at" through the ordinary save path, alternating between two
// parameter sets, until it is killed. Started by the kill-during-save test; argument: the folder.
#include "core/testdata/params.h"

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    quelmora::Session session;
    session.Folders.AppFolder = argv[1];
    const quelmora::AquiferParams sets[2] = { quelmora::DefaultAquiferParams(), [] {
                                                 auto p = quelmora::DefaultAquiferParams();
                                                 p.Transmissivity = 250.0f;
                                                 p.Storativity = 2e-4f;
                                                 return p;
                                             }() };
    for (unsigned n = 0;; ++n) {
        session.Params = sets[n % 2];
        quelmora::SaveParams(session);
    }
}
