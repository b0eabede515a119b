#include "invparams.h"

#include "core/platform/files.h"
#include "core/testdata/inverseorder.h"
#include "core/text/freeformat.h"
#include "zirkfiles.h"

#include <utility>

namespace quelmora::zirk {

namespace {

// "Theis" 5 and "Leaky" 3 estimate the angle too, as a further item after T, kz, S (and B).
// Files and drivers made before hold only those: there the angle keeps its "param.at" value.
bool AngleMayBeMissing(const Session& session, size_t index, size_t count)
{
    const std::string& key = session.Analysis.SchemeKey;
    const int variant = session.Analysis.SchemeVariant;
    return index + 1 == count
        && ((key == "Theis" && variant == 5) || (key == "Leaky" && variant == 3));
}

} // namespace

void ReadInverseParamVector(Session& session)
{
    const auto members = InverseParamMembers(session);
    auto reader = text::FreeFormatReader::Open(
        platform::ResolveFile(session.Folders.AppFolder, InverseParamVectorFile));
    AquiferParams params = session.Params;
    ParamOrigins origins;
    origins.File = reader.FileName();
    for (size_t i = 0; i < members.size(); ++i) {
        if (members[i] == &AquiferParams::ExtraParam
            && AngleMayBeMissing(session, i, members.size()) && reader.AtEnd())
            break;
        const int line = reader.LineOfNextItem();
        params.*members[i] = reader.ReadSingle();
        origins.Items.push_back({ members[i], line, params.*members[i] });
    }
    session.Params = params;
    session.ParamsRead = std::move(origins);
}

} // namespace quelmora::zirk
