// The files the value at a model point reads besides those of the model window: the rate-step
// file of a variable-rate well, "z.am", "param.am", "runtime.am", and the protection-zone
// settings "sanzona.am". The input becomes each in turn; a fault is a named file error, and the
// rate-step tables always stay as wide as their widest well.
#include "app/arealmodel/pointcalc.h"
#include "app/arealmodel/regionalflow.h"
#include "core/testdata/session.h"
#include "core/text/fileerror.h"
#include "fuzz/scratch.h"

#include <cstdlib>

using namespace quelmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = fuzz::ScratchFolder("amodel-point");
    const std::string input = fuzz::Bytes(data, size);

    amodel::PointModel m;
    m.Folder = folder;
    m.WellCount = 2;
    for (auto* a : { &m.WellX, &m.WellY, &m.WellRadius, &m.WellDepth, &m.WellScreen, &m.WellRate })
        a->Redim(2);
    m.WellVarRate.Redim(2);
    for (int i = 1; i <= 2; ++i) {
        m.WellX(i) = 100.0f * static_cast<float>(i);
        m.WellRadius(i) = 0.1f;
        m.WellRate(i) = 500.0f;
        m.WellVarRate(i) = 1;
    }
    m.LayerThickness[1] = 45;
    m.ModelThickness = 45;
    const char* good[] = { " 2 \r\n 100  1\r\n 200  5\r\n", " 22.5 \r\n",
        " 10  1  .001  .1\r\n 10  .0001\r\n .01  .0001\r\n .01  .0001\r\n 100\r\n 30\r\n",
        " .1  10  3 \r\n 3 \r\n .1\r\n 1\r\n 10\r\n" };
    const char* names[] = { "1.amr", "z.am", "param.am", "runtime.am" };
    for (int turn = 0; turn < 4; ++turn) {
        for (int k = 0; k < 4; ++k)
            fuzz::WriteWhole(folder + names[k], k == turn ? input : std::string(good[k]));
        fuzz::WriteWhole(folder + "2.amr", good[0]);
        Session s;
        s.Analysis.SchemeKey = "Theis";
        s.Test.Thickness = 45;
        try {
            const float v = amodel::CalcPointValue(s, m, 150, 20, 2, 1);
            (void)v;
            const TestData& t = s.Test;
            int widest = 1;
            for (int i = 1; i <= 2; ++i)
                widest = std::max<int>(widest, t.RateStepCounts(i));
            if (t.RateStepRates.Upper2() != widest || t.RateStepEnds.Upper2() != widest)
                std::abort();
        } catch (const text::FileError&) { }
    }
    try {
        const amodel::SanZona z = amodel::ReadSanZona(input);
        const amodel::SanZona back = amodel::ReadSanZona(amodel::SanZonaText(z));
        if (back.Accuracy != z.Accuracy)
            std::abort();
    } catch (const text::FileError&) { }
    return 0;
}
