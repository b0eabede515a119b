#pragma once

// The well field of the benchmarks of the model's calculation: five wells spread over a 45 m
// layer, each of 500 m3/day with the same two rate steps, in a model folder of their own with the
// model's parameters and level. The times and the scheme are each benchmark's own.

#include "app/arealmodel/arealmodel.h"
#include "app/arealmodel/pointcalc.h"
#include "tests/app/arealmodel/modelfixture.h"
#include "tests/support/tempfolder.h"

namespace quelmora::bench {

struct FiveWellModel
{
    quelmora::testing::TempFolder folder;
    amodel::PointModel model;

    FiveWellModel()
    {
        quelmora::testing::WriteModelParams(folder);
        amodel::PointModel& m = model;
        m.Folder = folder.path();
        m.WellCount = 5;
        for (auto* a :
            { &m.WellX, &m.WellY, &m.WellRadius, &m.WellDepth, &m.WellScreen, &m.WellRate })
            a->Redim(5);
        m.WellVarRate.Redim(5);
        for (int i = 1; i <= 5; ++i) {
            m.WellX(i) = 300.0f + 150.0f * static_cast<float>(i);
            m.WellY(i) = 400.0f + 40.0f * static_cast<float>(i % 3);
            m.WellRadius(i) = 0.1f;
            m.WellRate(i) = 500.0f;
            m.WellVarRate(i) = 1;
            folder.Write(amodel::RateFileName(i), " 2 \r\n 500  1\r\n 800  10\r\n");
        }
        m.LayerThickness[1] = 45;
        m.ModelThickness = 45;
    }
};

} // namespace quelmora::bench
