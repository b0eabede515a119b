#include "invparams.h"

#include "core/platform/files.h"
#include "core/testdata/inverseorder.h"
#include "core/text/freeformat.h"
#include "zirkfiles.h"

namespace quelmora::zirk {

void ReadInverseParamVector(Session& session)
{
    const auto members = InverseParamMembers(session);
    auto reader = text::FreeFormatReader::Open(
        platform::ResolveFile(session.Folders.AppFolder, InverseParamVectorFile));
    AquiferParams params = session.Params;
    for (InverseMember member : members)
        params.*member = reader.ReadSingle();
    session.Params = params;
}

} // namespace quelmora::zirk
