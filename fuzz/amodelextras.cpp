// The areal model's label, scale-bar and pit files. The input becomes "text.am", "scaleR.am",
// "pitshape.am" and "pitpoly.amp" in turn. Labels read from a file are written and must read
// back with the same captions and kinds, and write again to the same text; a pit is read whole or
// not at all, and its drawing stays inside its table.
#include "app/arealmodel/maplabels.h"
#include "app/arealmodel/pit.h"
#include "core/text/fileerror.h"
#include "fuzz/scratch.h"

#include <cstdlib>

using namespace quelmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = fuzz::ScratchFolder("amodel-extras");
    const std::string input = fuzz::Bytes(data, size);

    std::vector<amodel::MapLabel> labels(1);
    for (amodel::MapLabel& l : amodel::ReadLabelFile(input))
        labels.push_back(std::move(l));
    const std::string written = amodel::LabelFileText(labels);
    std::vector<amodel::MapLabel> back(1);
    for (amodel::MapLabel& l : amodel::ReadLabelFile(written))
        back.push_back(std::move(l));
    if (back.size() != labels.size())
        std::abort();
    // Positions are written to seven significant digits: the labels read back are written to
    // the same text again.
    for (size_t i = 1; i < back.size(); ++i)
        if (back[i].Caption != labels[i].Caption || back[i].Kind != labels[i].Kind)
            std::abort();
    if (amodel::LabelFileText(back) != written)
        std::abort();

    if (const auto bar = amodel::ReadScaleBarFile(input)) {
        const auto place = amodel::PlaceScaleBar(*bar, 0, 0, 2000, 1000);
        (void)place;
        (void)amodel::ScaleFigureCaptions(bar->Length, true);
    }

    const std::string polygon = "0 0 0 0\r\n100 0 0 0\r\n100 80 0 0\r\n";
    for (int turn = 0; turn < 2; ++turn) {
        fuzz::WriteWhole(
            folder + "pitshape.am", turn == 0 ? input : " 0  2  0  3  6  1  1  0  4\r\n");
        fuzz::WriteWhole(folder + "pitpoly.amp", turn == 0 ? polygon : input);
        amodel::ArealModel m;
        if (const auto pit = amodel::ReadPitFiles(m, folder)) {
            const amodel::PitDrawing d = amodel::DrawPitGeometry(*pit, m, turn == 1);
            if (d.Edges.size() > static_cast<size_t>(std::max(0, m.XPitPoly.Upper())))
                std::abort();
        }
    }
    return 0;
}
