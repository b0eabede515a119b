// The areal model's parameter files. The input becomes "param.am" (read, written, read back
// to seven digits, then converted for every scheme family, which never leaves a value that is not a
// number), the application's "option.am" (every index 0 or 1), "z.am" and the layers of
// "layer.am" for the depth interval (never an index past the layer table).
#include "app/arealmodel/amodelparams.h"

#include "core/testdata/session.h"
#include "core/text/fileerror.h"
#include "fuzz/scratch.h"

#include <cmath>
#include <cstdlib>

using namespace quelmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = fuzz::ScratchFolder("amodel-params");
    const std::string input = fuzz::Bytes(data, size);

    fuzz::WriteWhole(folder + "param.am", input);
    try {
        // The file carries seven significant digits: a value reads back as near as that.
        const amodel::ArealModelParams p = amodel::ReadParamFile(input);
        const amodel::ArealModelParams back = amodel::ReadParamFile(amodel::ParamFileText(p));
        for (size_t i = 0; i < p.size(); ++i)
            if (std::isfinite(p[i])
                && std::abs(static_cast<double>(back[i]) - p[i]) > 1e-6 * std::abs(p[i]))
                std::abort();
    } catch (const text::FileError&) { }
    for (const char* key : { "Theis", "Line", "Unconf", "Leaky", "LeakyLine", "LeakyUnconst",
             "LeakyCapasity", "Multilayers2", "TwoUnconf", "HeteroLine", "River" })
        for (int layout : { 1, 3 }) {
            Session s;
            s.Test.Thickness = 20;
            s.Test.AquitardThickness = 5;
            s.Analysis.SchemeKey = key;
            if (amodel::LoadModelParams(folder, layout, s)
                && (!std::isfinite(s.Params.Transmissivity) || !std::isfinite(s.Params.Diffusivity)
                    || !std::isfinite(s.Params.LeakageFactor)))
                std::abort();
        }

    for (int index : amodel::ReadOptionFile(input))
        if (index != 0 && index != 1)
            std::abort();
    try {
        (void)amodel::ReadDepthFile(input);
    } catch (const text::FileError&) { }
    try {
        const amodel::LayerStack layers = amodel::ReadLayerStack(input);
        if (layers.Count < 0 || layers.Count > 5 || layers.AquiferLayer > layers.Count)
            std::abort();
        for (int item : { 0, 1, 2 })
            (void)amodel::DepthInterval("Multilayers2", item, layers, 40);
    } catch (const text::FileError&) { }
    return 0;
}
