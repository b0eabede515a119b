// Bit identity of the theoretical value over the scheme catalogue: every key with its variants,
// every boundary position, the recovery treatments and the plot kinds, evaluated on a test of two
// pumping wells with three rate steps each and two observation wells. The expected bits come from
// identity_reference.inc, written by this test from the code as it stood before the evaluation
// was restructured; any change of a single bit (an invalid point included) is a fault. The one
// change since: the late points of the strip, U-shaped and point-sink image sums that 20
// reflections leave incomplete (the strips by 0.1 % to 0.3 % at 50 days) became invalid points
// (bounded_rest_test holds the evidence); every other value kept its bits.
//
// To rewrite the table (only when a change of the numbers is intended):
//   QUELMORA_WRITE_IDENTITY=$PWD/tests/core/solutions/identity_reference.inc
//   build/bin/test_solutions --gtest_filter='TheoreticalIdentity.*'
// (the first line an environment setting of the second).

#include "core/solutions/schema.h"
#include "core/solutions/theoretical.h"
#include "tests/core/solutions/theoryfixture.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quelmora::schema {
namespace {

using testing::Range;
using testing::SweepVariants;
using testing::TheorySession;
using testing::Variants;

constexpr uint32_t Reference[] = {
#include "tests/core/solutions/identity_reference.inc"
};

// One curve: a fresh session evaluated at every abscissa for both observation wells.
struct Curve
{
    std::string key;
    int variant = 0;
    std::string boundary;
    int treatment = 0;
    std::string plot;
    bool corrected = false;
    std::vector<float> abscissas;

    std::string Name() const
    {
        return key + " v" + std::to_string(variant) + " [" + boundary + "] t"
            + std::to_string(treatment) + " " + plot + (corrected ? " corrected" : "");
    }
};

// Points that take tens of milliseconds each (numerical integration, Laplace inversion, the
// Boulton kernel of the strips): one abscissa and one observation well keep the test short.
bool Heavy(const std::string& key, int variant)
{
    auto in = [variant](std::initializer_list<int> list) {
        return std::find(list.begin(), list.end(), variant) != list.end();
    };
    return (key == "Constant head" && in({ 0, 4, 5 }))
        || (key == "LeakyCapasity" && in({ 1, 2, 3, 4 }))
        || (key == "Unconf" && in({ 2, 3, 4, 7, 8, 9 }))
        || (key.starts_with("Unconf-") && in({ 2, 3, 4, 5, 6 }))
        || (key == "HeteroLine" && in({ 4, 5 })) || (key == "Fracture" && in({ 5, 6 }))
        || (key == "Slug test" && variant == 1) || (key == "Theis" && variant == 3);
}

// Only the point sinks and line sinks read the boundary position.
std::vector<std::string> Boundaries(const std::string& key)
{
    if (key.starts_with("Point") || key.starts_with("Line"))
        return { "TB", "LR", "" };
    return { "TB" };
}

const char* const AllPlotKinds[] = { "s - lg(t)", "lg(s) - lg(t)", "(s1 / s2) - lg(t)",
    "(s1 - s2) - lg(t)", "(s0 / s) - lg(t)", "(s / s0) - lg(t)", "s* - lg(t)", "lg(s*) - lg(t)",
    "(s1* - s2*) - lg(t)", "Ucode", "AModel", "s - t ^ n", "(s1 / s2) - (f1 / f2)",
    "lg(s0 / s) - lg(f0 / f)", "s - lg(t - t0)", "s - 1 / t ^ 0.5", "lg(s) - lg(t / r ^ 2)",
    "s - lg(t / r ^ 2)", "s* - lg(t / r ^ 2)", "lg(s*) - lg(t / r ^ 2)", "ds - d / t ^ 0.5",
    "lg(ds) - lg(t / d ^ 2)", "(s0 - s) - lg(t'')", "s - lg(t')", "s* - lg(t')",
    "s* - lg(t' / r ^ 2)", "s - lg(t' / r ^ 2)", "s - lg(t' / r' ^ 2)", "lg(s) - lg(r)",
    "s - lg(r)", "s* - lg(r)", "s - 1 / d", "s - well", "no such plot" };

std::vector<Curve> Curves()
{
    std::vector<Curve> curves;
    const std::vector<float> abscissas = { -1.2f, 0.0f, 0.35f, 1.7f };
    // Every key and variant, each boundary position, the two common plot kinds.
    for (const Variants& v : SweepVariants())
        for (int variant : v.variants)
            for (const std::string& boundary : Boundaries(v.key))
                for (const char* plot : { "s - lg(t)", "s - lg(r)" })
                    curves.push_back({ v.key, variant, boundary, 0, plot, false, abscissas });
    // A handful of schemes under every plot kind and the three treatments.
    const std::vector<Variants> handful = {
        { "Theis", { -1, 0, 1, 5 } },
        { "Theis-I-II", { 0 } },
        { "Leaky-I", { -1, 0 } },
        { "Point-II", { 0 } },
        { "Line-II-II", { 0, 5 } },
        { "Unconf", { 0, 2, 10, 12 } },
        { "Slug test", { 0, 1, 2 } },
        { "Constant head", { 0, 1, 6 } },
    };
    for (const Variants& v : handful)
        for (int variant : v.variants)
            for (int treatment : { 0, 1, 2 })
                for (const char* plot : AllPlotKinds)
                    curves.push_back({ v.key, variant, v.key.starts_with("Line") ? "LR" : "TB",
                        treatment, plot, false, abscissas });
    // The corrected drawdown of the water-table schemes.
    for (const char* key : { "Unconf", "River", "Slope" })
        for (int variant : Range(-1, 12))
            curves.push_back({ key, variant, "", 0, "s - lg(t)", true, abscissas });
    return curves;
}

Session CurveSession(const Curve& c)
{
    Session s = TheorySession(2, 2, 3);
    TestData& t = s.Test;
    // Distinct rates per step and well, so that every step's superposition term shows.
    const float rates[2][3] = { { 1000.0f, 1500.0f, 700.0f }, { 600.0f, 900.0f, 1200.0f } };
    for (int w = 1; w <= 2; ++w)
        for (int k = 1; k <= 3; ++k) {
            t.RateStepRates(w, k) = rates[w - 1][k - 1];
            t.RateStepEnds(w, k) = 2.0f * static_cast<float>(k * k) + static_cast<float>(w);
        }
    t.Rates(1) = 700.0f;
    t.Rates(2) = 1200.0f;
    t.PumpDuration = 20.0f;
    t.WedgeAngle = 90.0f;
    t.InitialHead = 25.0f;
    t.AquitardThickness = 5.0f;
    t.VerticalOffsets(2, 1) = 1.0f;
    t.Treatment = static_cast<uint8_t>(c.treatment);
    s.Flags.CorrectedDrawdown = c.corrected;
    s.Params.ExtraParam = 30.0f;
    s.Params.SkinConductivity = 0.5f;
    s.Params.SkinStorage = 1e-5f;
    s.Analysis.SchemeKey = c.key;
    s.Analysis.SchemeVariant = static_cast<int16_t>(c.variant);
    s.Analysis.BoundaryPosition = c.boundary;
    s.Analysis.PlotName = c.plot;
    s.Analysis.TimePower = 0.5f;
    return s;
}

// Evaluates every curve point by point, as a plot does, in a fixed order: every other curve
// through the entry that resolves the scheme itself, the others with the scheme resolved once.
std::vector<uint32_t> EvaluateAll(const std::vector<Curve>& curves, std::vector<std::string>& names)
{
    std::vector<uint32_t> bits;
    bool resolveOnce = false;
    for (const Curve& c : curves) {
        Session s = CurveSession(c);
        resolveOnce = !resolveOnce;
        const ResolvedScheme scheme = ResolveScheme(s.Analysis);
        const bool heavy = Heavy(c.key, c.variant);
        const int lastObs = heavy ? 1 : 2;
        for (float abscissa : heavy ? std::vector<float> { 0.35f } : c.abscissas)
            for (int obs = 1; obs <= lastObs; ++obs) {
                float x = abscissa;
                const float value = resolveOnce ? TheoreticalValue(s, scheme, obs, x)
                                                : TheoreticalValue(s, obs, x);
                bits.push_back(std::bit_cast<uint32_t>(value));
                names.push_back(
                    c.Name() + " obs " + std::to_string(obs) + " x " + std::to_string(abscissa));
                // Treatment 1 may replace an abscissa of 0 in the caller's variable.
                bits.push_back(std::bit_cast<uint32_t>(x));
                names.push_back(names.back() + " (abscissa after)");
            }
    }
    return bits;
}

void WriteTable(const char* path, const std::vector<uint32_t>& bits)
{
    std::ofstream out(path, std::ios::binary);
    out << "// Bits of TheoreticalValue for the cases of identity_test.cpp, in its order ("
        << bits.size()
        << " values).\n// Written by identity_test.cpp with QUELMORA_WRITE_IDENTITY set; "
           "see the head of that file.\n";
    char word[16];
    for (size_t i = 0; i < bits.size(); ++i) {
        std::snprintf(word, sizeof word, "0x%08xu,", static_cast<unsigned>(bits[i]));
        out << word << ((i % 8 == 7 || i + 1 == bits.size()) ? "\n" : " ");
    }
}

TEST(TheoreticalIdentity, EveryCaseKeepsItsBits)
{
    const std::vector<Curve> curves = Curves();
    std::vector<std::string> names;
    const std::vector<uint32_t> bits = EvaluateAll(curves, names);
    if (const char* path = std::getenv("QUELMORA_WRITE_IDENTITY")) {
        WriteTable(path, bits);
        GTEST_SKIP() << "table written to " << path;
    }
    ASSERT_EQ(bits.size(), std::size(Reference));
    int failures = 0;
    for (size_t i = 0; i < bits.size(); ++i) {
        if (bits[i] != Reference[i] && ++failures <= 20)
            ADD_FAILURE() << names[i] << ": " << std::bit_cast<float>(bits[i]) << " instead of "
                          << std::bit_cast<float>(Reference[i]);
    }
    EXPECT_EQ(failures, 0);
}

} // namespace
} // namespace quelmora::schema
