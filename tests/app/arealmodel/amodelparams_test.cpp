/*
 * Checks the parameter values of the areal model on their way from boxes and param.am into the
 * session. Twelve values sit in one array indexed by the P_ constants; the scheme key, variant and
 * aquitard layout decide which of them are shown and how ConvertModelParams combines them with the
 * layer thicknesses. Depth intervals and the derived R_ values are covered as well, from inputs of
 * their own. Several tests walk a table of cases, where a further scheme is one more row. A
 * conversion either fills the session's parameters or returns false and leaves them as they were.
 */
#include "app/arealmodel/amodelparams.h"
#include "core/testdata/session.h"
#include "core/text/fileerror.h"
#include "tests/support/tempfolder.h"

#include <cmath>
#include <gtest/gtest.h>

namespace quelmora::amodel {
namespace {

std::vector<int> Boxes(const std::vector<ParamRow>& rows)
{
    std::vector<int> out;
    for (const auto& r : rows)
        out.push_back(r.Box);
    return out;
}

TEST(ModelParamFiles, ParamFileIsWrittenInSixLinesAndReadsBackInAnyLayout)
{
    ArealModelParams p = DesignParams();
    p[P_km] = 12.5f;
    p[P_S] = 0.5f;
    p[P_Dop] = -30.0f;
    const std::string text = ParamFileText(p);
    EXPECT_EQ(
        text, " 12.5  1  .5  .1\r\n 10  .0001\r\n .01  .0001\r\n .01  .0001\r\n 100\r\n-30\r\n");
    EXPECT_EQ(ReadParamFile(text), p);
    // Reading counts values, not lines: commas, blanks and line breaks separate alike, but a text
    // with too few values throws.
    EXPECT_EQ(ReadParamFile("1,2,3 4\n5 6 7 8 9 10 11 12"),
        (ArealModelParams { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }));
    EXPECT_THROW(ReadParamFile(" 1 2 3\r\n"), text::FileError);
}

TEST(ModelParamFiles, OptionIndicesOutsideTwoItemsSelectTheFirst)
{
    // In the second text 2, -1 and 7 lie outside the two items and give 0, while 0.6 gives 1.
    // Missing or unreadable numbers leave the design options 0, 1, 0, 1 in place.
    const struct
    {
        const char* text;
        OptionIndices expected;
    } cases[] = {
        { " 1  0  1  0 \r\n", { 1, 0, 1, 0 } },
        { " 2 -1 0.6 7", { 0, 0, 1, 0 } },
        { " 1", { 1, 1, 0, 1 } }, // the rest keep the design options
        { "", { 0, 1, 0, 1 } },
        { "x y", { 0, 1, 0, 1 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadOptionFile(c.text), c.expected) << c.text;
    EXPECT_EQ(OptionFileText({ 0, 1, 0, 1 }), " 0  1  0  1 \r\n");
    EXPECT_EQ(OptionVariant(0, 1), 4);
    EXPECT_EQ(OptionVariant(1, 0), 1);
    EXPECT_EQ(OptionVariant(3, 1), 2);
}

TEST(ParamBoxes, RowsPerScheme)
{
    const struct
    {
        const char* key;
        int16_t variant;
        // Matters for the "Leaky" keys: 1 or 2 shows the box of one aquitard, 3 adds the box of
        // the second, and -1 leaves "Leaky" without rows.
        int aquitards;
        std::vector<int> boxes;
    } cases[] = {
        { "Theis", 0, -1, { P_km, P_S } },
        { "Theis-I-II", 3, -1, { P_km, P_S } },
        { "Theis", 5, -1, { P_km, P_kz, P_S, P_Dop } },
        { "Line-II-II-(I)", 1, -1, { P_km, P_kz, P_S } },
        { "Line", 0, -1, {} },
        { "Unconf-I", 5, -1, { P_km, P_kz, P_S, P_Sy } },
        { "Leaky", -2, 3, { P_km, P_kz, P_S, P_k_aqtrd, P_k2_aqtrd, P_Dop } },
        { "Leaky", 3, 1, { P_km, P_kz, P_S, P_k_aqtrd, P_Dop } },
        { "Leaky", -2, -1, {} },
        { "Leaky-II", 3, 2, { P_km, P_S, P_k_aqtrd } },
        { "Leaky", 0, 3, { P_km, P_S, P_k_aqtrd, P_k2_aqtrd } },
        { "LeakyLine", 0, -1, { P_km, P_kz, P_S, P_k_aqtrd } },
        { "LeakyCapasity", 2, -1, { P_km, P_S, P_km2, P_S2, P_k_aqtrd, P_S_aqtrd } },
        { "LeakyCapasity", 5, -1, {} },
        { "Multilayers2", 4, -1, { P_km, P_S, P_k_aqtrd, P_S_aqtrd } },
        { "HeteroLine", 2, -1, { P_km, P_S, P_km2, P_S2 } },
        { "River", 0, -1, { P_km, P_S, P_B } },
        { "Slug test", 0, -1, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Boxes(ParamRows(c.key, c.variant, c.aquitards, true)), c.boxes)
            << c.key << " " << c.variant << " " << c.aquitards;
    // Only the river shows the retardation box.
    EXPECT_EQ(ParamRows("River", 0, -1, true)[2].Caption, "Retardation coefficient, m");
    EXPECT_EQ(RowBoxTop(2), 600);
    EXPECT_EQ(RowLabelTop(2), 720);
    EXPECT_EQ(ParamFrameHeight(2), 1092);
}

TEST(ParamBoxes, RussianStorageCaptionsDifferBetweenRows)
{
    auto caption = [](const char* key, int16_t variant, int aq, int box) {
        for (const auto& r : ParamRows(key, variant, aq, false))
            if (r.Box == box)
                return r.Caption;
        // A box that is not shown gives an empty string, so a missing row fails the comparison
        // instead of passing unnoticed.
        return std::string();
    };
    EXPECT_EQ(caption("LeakyLine", 0, -1, P_S), "Водоотдача, --");
    EXPECT_EQ(caption("Leaky", 0, 1, P_S), "Водоотдача водоносного пласта, --");
    EXPECT_EQ(caption("TwoUnconf", 0, -1, P_S), "Водоотдача водоносного пласта, --");
    EXPECT_EQ(caption("TwoUnconf", 0, -1, P_k_aqtrd),
        "Коэффициент фильтрации слабопроницаемого слоя, м/сут");
    EXPECT_EQ(caption("Leaky", 0, 1, P_k_aqtrd), "Коэффициент фильтрации разделяющего слоя, м/сут");
}

TEST(DepthIntervals, IntervalPerSchemeAndLayer)
{
    // Layers 10 (aquitard), 20 (aquifer, k = 2), 5 (aquitard); head 40.
    const LayerStack three = ReadLayerStack(" 2000 1000 35\r\n 40\r\n 1\r\n 10 1 2\r\n 20 1 1\r\n"
                                            " 5 1 2\r\n 0 0 0\r\n");
    // The closing line of zeros is not counted, which leaves three layers. The aquifer is the
    // layer whose third number is 1, here the second.
    EXPECT_EQ(three.Count, 3);
    EXPECT_EQ(three.AquiferLayer, 2);
    // Layers 5, 10, 20 (k = 3), 7.
    LayerStack four;
    four.Head = 30;
    // Element 0 is filler, so layers count from 1. Their bounds are running sums: 0 to 5, 5 to 15,
    // 15 to 35 and 35 to 42, which are the depths expected below.
    four.Thickness = { 0, 5, 10, 20, 7, 0 };
    four.Count = 4;
    four.AquiferLayer = 3;
    LayerStack one;
    one.Thickness = { 0, 45, 0, 0, 0, 0 };
    one.Count = 1;
    one.AquiferLayer = 1;
    one.Head = 50;
    const struct
    {
        const char* name;
        const char* key;
        int item;
        const LayerStack& layers;
        float top, bottom;
    } cases[] = {
        { "unconfined: below the static level", "Unconf", 0, one, 5, 45 },
        { "partial penetration", "Line-II-II", 0, one, 0, 45 },
        { "leaky line: the third layer", "LeakyLine", 0, four, 15, 35 },
        { "leaky with storage: the second layer", "LeakyCapasity", 0, four, 5, 15 },
        { "upper aquitard", "Multilayers2", 1, four, 5, 15 },
        { "lower aquitard", "Multilayers2", 2, four, 35, 42 },
        { "read from the file: lower aquitard", "Multilayers2", 2, three, 30, 35 },
        { "no layer below: the aquifer", "Multilayers2", 2, one, 0, 45 },
        { "no layer above: the aquifer", "Multilayers2", 1, one, 0, 45 },
        { "Theis: to the head", "Theis", 0, one, 0, 50 },
    };
    for (const auto& c : cases) {
        // The last argument sets the unconfined top: a thickness of 45 less 40 leaves 5. Theis
        // goes down to the stack's own head of 50 instead. Where the aquifer has no neighbour on
        // the side asked for, its own interval, 0 to 45, is returned.
        const DepthRange r = DepthInterval(c.key, c.item, c.layers, 40.0f);
        EXPECT_FLOAT_EQ(r.Top, c.top) << c.name;
        EXPECT_FLOAT_EQ(r.Bottom, c.bottom) << c.name;
    }
    EXPECT_EQ(DepthCaption({ 5, 45 }, true), "From 5 m\nto 45 m");
    EXPECT_EQ(DepthCaption({ 2.5f, 45 }, false), "От 2.5 м\nдо 45 м");
    EXPECT_THROW(ReadLayerStack(" 2000 1000 35\r\n 40\r\n 1\r\n 10 1"), text::FileError);
}

TEST(Recalculation, ValuesPerScheme)
{
    RecalcInputs in;
    in.k = 10;
    in.kz = 1;
    in.S = 0.5;
    in.m = 20;
    auto value = [](const std::vector<std::pair<int, float>>& v, int box) {
        for (const auto& [b, x] : v)
            if (b == box)
                return x;
        // -1 marks a box that is not in the result, since 0 is a real result when a divisor is
        // zero.
        return -1.0f;
    };
    auto theis = CalcParamValues("Theis", 0, 0, in);
    ASSERT_EQ(theis.size(), 3u);
    // The three values follow from k, m and S: km = 10 * 20 = 200, a = 200 / 0.5 = 400, Ss = 0.5 /
    // 20 = 0.025.
    EXPECT_FLOAT_EQ(value(theis, R_km), 200);
    EXPECT_FLOAT_EQ(value(theis, R_a), 400);
    EXPECT_FLOAT_EQ(value(theis, R_Ss), 0.025f);
    EXPECT_TRUE(CalcParamValues("Theis", 3, 0, in).empty());
    // A zero S gives 0 for a, not infinity. The inputs are shared by the steps of this test, so S
    // and later m are put back before the next scheme uses them.
    in.S = 0;
    EXPECT_EQ(value(CalcParamValues("Theis", 0, 0, in), R_a), 0.0f);
    in.S = 0.5;
    in.m = 0;
    for (const auto& [box, x] : CalcParamValues("Theis", -1, 0, in))
        EXPECT_EQ(x, 0.0f) << box;
    in.m = 20;

    // Leaky: one aquitard, or two through both thicknesses.
    in.k1 = 0.01;
    in.k2a = 0.02;
    in.m1 = 5;
    EXPECT_FLOAT_EQ(
        value(CalcParamValues("Leaky", 0, 1, in), R_B), std::sqrt(10.0f * 20 * 5 / 0.01f));
    EXPECT_EQ(value(CalcParamValues("Leaky", 0, 0, in), R_B), 0.0f); // m'' = 0
    in.m2a = 4;
    // With both aquitards the root is of 4000 / 0.14, about 169, against about 316 for the first
    // aquitard alone: the second path adds leakage and shortens the factor.
    EXPECT_FLOAT_EQ(value(CalcParamValues("Leaky-I", 0, 3, in), R_B),
        static_cast<float>(std::sqrt(10.0 * 20 * 5 * 4 / (0.01 * 4 + 0.02 * 5))));

    // Zone 2 of the heterogeneous aquifer takes the first aquifer's thickness, its own S2.
    in.k2 = 30;
    in.S2 = 0.25;
    // Chosen far from m = 20 so that a mix-up of the thicknesses shows: HeteroLine must give 30 *
    // 20 = 600, LeakyCapasity 30 * 99 = 2970.
    in.m2 = 99;
    auto hetero = CalcParamValues("HeteroLine", 2, 0, in);
    EXPECT_FLOAT_EQ(value(hetero, R_km2), 600);
    EXPECT_FLOAT_EQ(value(hetero, R_a2), 2400);
    EXPECT_FLOAT_EQ(value(hetero, R_Ss2), 0.0125f);
    // The adjacent aquifer of "LeakyCapasity" has its own thickness.
    EXPECT_FLOAT_EQ(value(CalcParamValues("LeakyCapasity", 2, 0, in), R_km2), 2970);
    EXPECT_TRUE(CalcParamValues("Slope", 0, 0, in).empty());
    EXPECT_TRUE(CalcParamValues("Multilayers2", 7, 0, in).empty());
}

TEST(Recalculation, RowsAndSizes)
{
    const struct
    {
        const char* key;
        int16_t variant;
        size_t rows;
    } cases[] = { { "Theis", 5, 5 }, { "Theis", 3, 3 }, { "Line", 0, 5 }, { "Unconf", 5, 4 },
        { "Leaky", -2, 6 }, { "Leaky", 0, 4 }, { "LeakyLine", 0, 6 }, { "LeakyUnconst", 0, 8 },
        { "LeakyCapasity", 3, 4 }, { "Multilayers2", 2, 5 }, { "Multilayers2", 4, 4 },
        { "Multilayers2", 7, 0 }, { "TwoUnconf", 0, 4 }, { "HeteroLine", 2, 6 }, { "River", 0, 3 },
        { "Slope", 0, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(RecalcRows(c.key, c.variant, true).size(), c.rows) << c.key << " " << c.variant;
    // These heights fit 372 plus 360 per row, so 8 rows give 3252 and 3 rows 1452. The window adds
    // 1110 to the frame in both cases.
    EXPECT_EQ(RecalcFrameHeight(8), 3252);
    EXPECT_EQ(RecalcWindowHeight(8), 4362);
    EXPECT_EQ(RecalcFrameHeight(3), 1452);
    EXPECT_EQ(RecalcWindowHeight(3), 2562);
    EXPECT_EQ(
        RecalcRows("River", 0, false)[1].Caption, "Пьезопроводность (уровнепроводность), м^2/сут");
    EXPECT_EQ(RecalcRows("Theis", 0, false)[1].Caption, "Пьезопроводность, м^2/сут");
}

TEST(ModelParamsForCore, ConversionByFamily)
{
    // In the order of the P_ constants: km, kz, S, Sy, km2, S2, k_aqtrd, S_aqtrd, k2_aqtrd,
    // S2_aqtrd, B, Dop. The twelve values differ from one another, so a swapped index changes a
    // result.
    const ArealModelParams p { 10, 2, 0.5f, 0.2f, 30, 0.25f, 0.01f, 1e-3f, 0.02f, 2e-3f, 50, 35 };
    Session base;
    base.Test.Thickness = 20;
    base.Test.Thickness2 = 8;
    base.Test.AquitardThickness = 5;
    base.Test.Aquitard2Thickness = 4;
    // Negative markers that the positive inputs above cannot produce; finding them after a
    // conversion shows that the field was left alone.
    base.Params.VerticalConductivity = -7;
    base.Params.ExtraParam = -8;
    auto convert = [&](const char* key, int16_t variant, int layout = 1) {
        Session s = base;
        s.Analysis.SchemeKey = key;
        s.Analysis.SchemeVariant = variant;
        EXPECT_TRUE(ConvertModelParams(p, layout, s)) << key;
        return s.Params;
    };
    AquiferParams a = convert("Theis", 5);
    // The vertical value is multiplied by the thickness just as the horizontal one: 10 * 20 = 200
    // and 2 * 20 = 40. The diffusivity is 200 / 0.5 = 400.
    EXPECT_FLOAT_EQ(a.Transmissivity, 200);
    EXPECT_FLOAT_EQ(a.Diffusivity, 400);
    EXPECT_FLOAT_EQ(a.VerticalConductivity, 40);
    EXPECT_FLOAT_EQ(a.ExtraParam, 35);
    a = convert("Theis-I", 0);
    EXPECT_FLOAT_EQ(a.VerticalConductivity, -7); // kept
    EXPECT_FLOAT_EQ(a.ExtraParam, -8);
    // For these keys the first value is taken as the transmissivity itself, 10 and not 10 * 20.
    // The leakage factor of "LeakyLine" still includes the thickness.
    for (const char* key : { "Line", "LeakyLine" })
        EXPECT_FLOAT_EQ(convert(key, 1).Transmissivity, 10) << key;
    EXPECT_FLOAT_EQ(convert("LeakyLine", 0).LeakageFactor, std::sqrt(20.0f * 10 * 5 / 0.01f));
    a = convert("Unconf", 5);
    EXPECT_FLOAT_EQ(a.Storativity2, 0.025f);
    EXPECT_FLOAT_EQ(a.SpecificYield, 0.2f);
    a = convert("HeteroLine", 2);
    EXPECT_FLOAT_EQ(a.Transmissivity2, 600);
    EXPECT_FLOAT_EQ(a.Diffusivity2, 2400);
    // One aquitard above or below: the first alone, even with k'' filled.
    for (int layout : { 1, 2 })
        EXPECT_FLOAT_EQ(convert("Leaky", 0, layout).LeakageFactor, std::sqrt(5 * 200 / 0.01f));
    EXPECT_NEAR(convert("Leaky", 0, 3).LeakageFactor,
        std::sqrt(5.0 * 200 * 4 / (4 * 0.01 + 5 * 0.02)), 1e-3);
    a = convert("Multilayers2", 1);
    EXPECT_FLOAT_EQ(a.LeakageFactor2, std::sqrt(4 * 200 / 0.02f));
    EXPECT_FLOAT_EQ(a.Aquitard2Storage, 2e-3f);
    EXPECT_FLOAT_EQ(convert("River", 0).LeakageFactor, 50);
}

TEST(ModelParamsForCore, ZeroDivisorsMissingAndShortFilesLeaveTheParametersAndReportInvalid)
{
    Session s;
    // The aquitard thicknesses stay 0, which the last case relies on: its divisor becomes 0
    // although no parameter is set to 0.
    s.Test.Thickness = 20;
    s.Params.Transmissivity = 123;
    const AquiferParams before = s.Params;
    const struct
    {
        const char* key;
        int16_t variant;
        int layout;
        int zeroed; // the parameter set to 0
    } cases[] = { { "Theis", 0, 1, P_S }, { "HeteroLine", 2, 1, P_S2 },
        { "Leaky", 0, 1, P_k_aqtrd }, { "Multilayers2", 0, 1, P_k2_aqtrd },
        { "Leaky-I", 0, 3, -1 } }; // both aquitard thicknesses still 0
    for (const auto& c : cases) {
        ArealModelParams p = DesignParams();
        if (c.zeroed >= 0)
            p[static_cast<size_t>(c.zeroed)] = 0;
        s.Analysis.SchemeKey = c.key;
        s.Analysis.SchemeVariant = c.variant;
        EXPECT_FALSE(ConvertModelParams(p, c.layout, s)) << c.key;
        // The whole parameter set is compared, so a conversion that stores some fields before it
        // meets the zero divisor fails here.
        EXPECT_EQ(s.Params, before) << c.key;
    }
    testing::TempFolder folder;
    s.Analysis.SchemeKey = "Theis";
    EXPECT_FALSE(LoadModelParams(folder.path(), 1, s));
    folder.Write("param.am", " 1 2 3\r\n");
    // Three values instead of twelve make ReadParamFile throw, while the loader has to answer with
    // false and keep the old parameters.
    EXPECT_FALSE(LoadModelParams(folder.path(), 1, s));
    EXPECT_EQ(s.Params, before);
    folder.Write("param.am", ParamFileText(DesignParams()));
    EXPECT_TRUE(LoadModelParams(folder.path(), 1, s));
    EXPECT_FLOAT_EQ(s.Params.Transmissivity, 200);
}

} // namespace
} // namespace quelmora::amodel
