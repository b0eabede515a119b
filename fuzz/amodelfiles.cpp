// The files of an areal model folder: the input becomes each model file in turn (and the
// application folder's section share), then the whole opening runs. It either opens a model
// whose tables agree with its counts or throws FileError and leaves the folder as it was; a
// model that opens is written back and must read back identical, well names included. Anything else
// is a fault.
#include "app/arealmodel/arealmodel.h"
#include "core/text/fileerror.h"
#include "fuzz/scratch.h"

#include <cstdlib>
#include <filesystem>
#include <map>

using namespace quelmora;

namespace {

const std::map<std::string, std::string>& ModelFiles()
{
    static const std::map<std::string, std::string> files = {
        { "layer.am", " 2000  1000  45 \r\n 50 \r\n 16777215 \r\n 45  12615680  1 \r\n" },
        { "well.am",
            " 2 \r\n1w\r\n 500  300  22.5  45\r\n 0  255 \r\n .1  1000\r\n"
            "2w\r\n 700  500  22.5  45\r\n 1  65280 \r\n .1  500\r\n 0 \r\n 1 \r\n" },
        { "well2.am", " 22.5  45\r\n 22.5  45\r\n" },
        { "obswell.am", " 1 \r\n1p\r\n 600  350  22.5  45\r\n 0 \r\n" },
        { "obswell2.am", " 22.5  45\r\n" },
        { "runtime.am", " .1  10  3 \r\n 3 \r\n .1\r\n 1\r\n 10\r\n" },
    };
    return files;
}

void CheckShape(const amodel::ArealModel& m)
{
    const bool ok = m.WellCount >= 1 && m.XWell.Upper() == m.WellCount
        && m.VarRateWell.Upper() == m.WellCount && m.LWell2.Upper() == m.WellCount
        && (m.ObsWellCount == 0 || m.LObsWell2.Upper() == m.ObsWellCount)
        && m.Times.Upper() == m.TimeCount;
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string model = fuzz::ScratchFolder("amodel-model");
    static const std::string app = fuzz::ScratchFolder("amodel-app");
    static const std::string resources = fuzz::ScratchFolder("amodel-resources");
    const std::string input = fuzz::Bytes(data, size);
    std::vector<std::string> targets;
    for (const auto& [name, content] : ModelFiles())
        targets.push_back(name);
    targets.push_back("scale.am");
    for (const std::string& target : targets) {
        for (const auto& entry : std::filesystem::directory_iterator(model))
            std::filesystem::remove_all(entry.path());
        for (const auto& [name, content] : ModelFiles())
            fuzz::WriteWhole(model + name, name == target ? input : content);
        fuzz::WriteWhole(app + "scale.am", target == "scale.am" ? input : "30\r\n");
        try {
            amodel::ArealModel m = amodel::LoadModel(model, app, resources);
            CheckShape(m);
            amodel::WriteWellFiles(m, model);
            if (m.ObsWellCount > 0)
                amodel::WriteObsWellFiles(m, model);
            const amodel::ArealModel back = amodel::LoadModel(model, app, resources);
            if (amodel::WellFileText(back) != amodel::WellFileText(m)
                || amodel::ObsWellFileText(back) != amodel::ObsWellFileText(m))
                std::abort();
            // The names themselves, blanks at either end included, not only their texts.
            for (int i = 1; i <= m.WellCount; ++i)
                if (back.NameWell(i) != m.NameWell(i))
                    std::abort();
            for (int i = 1; i <= m.ObsWellCount; ++i)
                if (back.NameObsWell(i) != m.NameObsWell(i))
                    std::abort();
        } catch (const text::FileError& e) {
            e.Message(false);
        }
    }
    // The boundary file is read on its own, when the model has a boundary.
    fuzz::WriteWhole(model + "bound.am", input);
    try {
        amodel::ArealModel m;
        static_cast<void>(amodel::ReadBoundFile(m, model));
    } catch (const text::FileError& e) {
        e.Message(true);
    }
    return 0;
}
