/*
 * Holds three tables that pair the facts of an analysis with what the report should choose for it:
 * fragment documents, a scheme picture and a list of literature numbers. A test turns the facts of
 * a row into a session, lets the report code choose, and can then compare the choice with the row
 * or look for the chosen file. The arrays are inline constants, so several test sources can
 * include the header and share one definition. A new row therefore widens the content checks that
 * loop over its table as well.
 */
#pragma once

// The analyses the report tests describe. The content test checks that every fragment, picture
// and literature paragraph these cases lead to is shipped.

#include "reportsession.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace quelmora::testing {

// Pairs one set of facts with the two document names composed from it. The text members are views
// that own nothing: they stay valid because the rows use string literals, and a view of a
// temporary string would dangle.
struct DocCase
{
    std::string_view Name;
    // Members a row leaves out keep the defaults of ReportFacts, so a row shows only what matters
    // to its case: Method "Line" alone already leads to Theis-101.doc. Designators must follow the
    // order in which ReportFacts declares its members, which is why Plot comes before Treatment,
    // and Treatment before Wells, in the rows.
    ReportFacts Facts;
    // Empty in the rows for fitted solutions, which have a second document only. In graphical rows
    // a trailing 0 marks a plot without a row. The plot "s - lg(t - t0)" with a variable rate
    // shows how treatment matters: treatment 4 gives Theis-dQR101.doc, while treatment 3 drops to
    // Theis-dQ0.doc.
    std::string_view First;
    // Filled in every row. Graphical names put G before the number, and that number can move apart
    // from the one in First: strip variant 1 turns G4 into G40 while 101 becomes 102. A slug test
    // counts from its line, so SlugIndex 2 gives G3. Fitted names have no G, and there the zone
    // can count: Multilayers2 with variant 4 ends in 2 for the default zone and in 20 for zone 1.
    std::string_view Second;
};

// clang-format off
inline const DocCase DocCases[] = {
    // Strips: N 101 becomes 102 and G ten times for a variant other than 0.
    { "StripVariantVarMulti", { .Method = "HLine", .Key = "Theis-I-II", .Variant = 1, .Plot = "s - lg(r')", .Wells = "Multi", .Rate = "Var" },
      "Theis-I-II-dQnW102.doc", "Theis-I-II-dQnWG40.doc" },
    { "StripVariant0", { .Method = "Line", .Key = "Theis-I-II", .Plot = "s - lg(r')", .Wells = "Multi", .Rate = "Var" },
      "Theis-I-II-dQnW101.doc", "Theis-I-II-dQnWG4.doc" },
    { "StripVariantGroup", { .Method = "Type", .Key = "Theis-I-I", .Variant = 2, .Plot = "s - lg(r')", .Wells = "Multi" },
      "Theis-I-I-nW102.doc", "Theis-I-I-nWG30.doc" },
    { "StripBilogNoStar", { .Method = "Line", .Key = "Theis-I-I", .Variant = 2, .Plot = "lg(s) - lg(t)" },
      "Theis-I-I-1.doc", "Theis-I-I-G2.doc" },
    // Line source: the numbers follow the variant.
    { "LineByVariant", { .Method = "Line", .Key = "Line", .Variant = 3, .Plot = "lg(s) - lg(t)" },
      "Line-4.doc", "Line-G5.doc" },
    { "LineIITopBottom", { .Method = "Line", .Key = "Line-II", .Plot = "lg(s) - lg(t)" },
      "Line-II-10.doc", "Line-II-G20.doc" },
    { "LineIILeftRight", { .Method = "Line", .Key = "Line-II", .Plot = "lg(s) - lg(t)", .Position = "LR" },
      "Line-II-1.doc", "Line-II-G2.doc" },
    // Plots without a row, and the prefixes of the treatments.
    { "NoRow", { .Method = "Line", .Plot = "s - well" }, "Theis-0.doc", "Theis-G0.doc" },
    { "NoRowType", { .Method = "Type", .Plot = "(s / Q) - lg(r)" }, "Theis-0.doc", "Theis-G0.doc" },
    { "NoRowRecovery", { .Method = "HLine", .Plot = "s - well", .Treatment = 1 }, "Theis-Rs0.doc", "Theis-RsG0.doc" },
    { "SampleTimePlot", { .Method = "Line" }, "Theis-101.doc", "Theis-G1.doc" },
    { "TheisBilogRadial", { .Method = "Line", .Plot = "lg(s) - lg(r)" }, "Theis-1.doc", "Theis-G6.doc" },
    { "GroupDelayedRecovery", { .Method = "Type", .Plot = "(s1 - s2) - lg(t)", .Treatment = 1, .Wells = "Multi", .Delay = true },
      "Theis-NwRs2.doc", "Theis-NwRsG2.doc" },
    { "GroupRecoveryFromEnd", { .Method = "Line", .Plot = "s - lg(r')", .Treatment = 2, .Wells = "Multi" },
      "Theis-NwRf101.doc", "Theis-NwRfG2.doc" },
    { "StepRecoverySingle", { .Method = "Line", .Plot = "s - lg(t - t0)", .Treatment = 4, .Rate = "Var" },
      "Theis-dQR101.doc", "Theis-dQRG1.doc" },
    { "StepRecoveryNeedsTreatment4", { .Method = "Line", .Plot = "s - lg(t - t0)", .Treatment = 3, .Rate = "Var" },
      "Theis-dQ0.doc", "Theis-dQG0.doc" },
    { "UnconfRecovery", { .Method = "Line", .Key = "Unconf", .Plot = "s* - lg(t' / r ^ 2)", .Treatment = 2 },
      "Unconf-Rf101.doc", "Unconf-RfG2.doc" },
    { "LeakyStripVariant", { .Method = "Line", .Key = "Leaky-I-II", .Variant = 1 }, "Leaky-I-II-102.doc", "Leaky-I-II-G1.doc" },
    { "PointGroupHasNoRow", { .Method = "Line", .Key = "Point", .Plot = "s - 1 / d", .Wells = "Multi" },
      "Point-nW0.doc", "Point-nWG0.doc" },
    // Slug tests: G is the slug-line number whatever the plot.
    { "SlugLine", { .Method = "Line", .Key = "Slug test", .Plot = "lg(s0 / s) - t", .SlugIndex = 2 },
      "Slug test-0.doc", "Slug test-G3.doc" },
    { "SlugLineMissingFile", { .Method = "HLine", .Key = "Slug test", .Plot = "lg(s0 / s) - t" },
      "Slug test-0.doc", "Slug test-G1.doc" },
    // Fitted solutions: a code, or the number of the variant.
    { "RecoveryFromStart", { .Method = "Podbor", .Treatment = 1 }, "", "Theis-Rs1.doc" },
    { "RecoveryUnconf10", { .Method = "Podbor", .Key = "Unconf", .Variant = 10, .Treatment = 2 }, "", "Unconf-Rf1.doc" },
    { "RecoveryWedgeHasNoCode", { .Method = "Podbor", .Key = "Theis-I^II", .Treatment = 1 }, "", "Theis-I^II-1.doc" },
    { "MultilayersAquitard", { .Method = "Bisect", .Key = "Multilayers2", .Variant = 4, .Zone = 1 }, "", "Multilayers2-20.doc" },
    { "MultilayersAquifer", { .Method = "Bisect", .Key = "Multilayers2", .Variant = 4 }, "", "Multilayers2-2.doc" },
    { "MultilayersThreeLayers", { .Method = "Podbor", .Key = "Multilayers2", .Variant = 1, .Zone = 2 }, "", "Multilayers2-10.doc" },
    { "FractureBlock", { .Method = "Podbor", .Key = "Fracture", .Zone = 1 }, "", "Fracture-2.doc" },
    { "FractureOtherVariant", { .Method = "Podbor", .Key = "Fracture", .Variant = 3, .Zone = 1 }, "", "Fracture-4.doc" },
    { "LineStripLeftRight", { .Method = "Podbor", .Key = "Line-II-II", .Variant = 4, .Position = "LR" }, "", "Line-II-II-0.doc" },
    { "LineIITopBottomCode", { .Method = "Podbor", .Key = "Line-II", .Variant = 2 }, "", "Line-II-10.doc" },
    { "LeakyVariant", { .Method = "", .Key = "Leaky", .Variant = 2, .Treatment = 2, .Wells = "Multi" }, "", "Leaky-3.doc" },
    { "GroupDelayed", { .Method = "Podbor", .Variant = 3, .Wells = "Multi", .Delay = true }, "", "Theis-nW2.doc" },
    { "GroupPoint", { .Method = "Podbor", .Key = "Point", .Variant = 2, .Wells = "Multi" }, "", "Point-nW1.doc" },
    { "GroupGuardWithoutScheme", { .Method = "Podbor", .Key = "Leaky", .Variant = 1, .Wells = "Multi" }, "", "Leaky-2.doc" },
    { "MixedSingle", { .Method = "Podbor", .Treatment = 4 }, "", "Theis-PR1.doc" },
    { "StepRecoveryCode", { .Method = "Podbor", .Plot = "s - lg(t - t0)", .Treatment = 4, .Wells = "Multi", .Rate = "Var" }, "", "Theis-dQnWR1.doc" },
    { "VariableRate", { .Method = "Podbor", .Rate = "Var" }, "", "Theis-dQ1.doc" },
    { "SampleFitted", { .Method = "Podbor", .Variant = 5 }, "", "Theis-6.doc" },
};
// clang-format on

struct PictureCase
{
    // Names the case by what sets it apart. The same name may stand in another table for a
    // different expectation, as LeakyCapacity does here and among the reference cases.
    std::string_view Name;
    // The method matters as well as the variant: Theis with variant 5 gives theis-at3 when fitted
    // but theis-at for a straight line. Extra matters for HorWell, where variant 2 gives at5 with
    // 1.0 and at3 with 0.0. For graphical slug tests with SlugIndex 4, Line and HLine lead to
    // different pictures.
    ReportFacts Facts;
    // The name has no file extension, and its capitals differ from scheme to scheme. The file
    // lookup ignores case, but the spelling here is the one the chooser composes.
    std::string_view Picture; // "" when the name is left as it was
};

// clang-format off
inline const PictureCase PictureCases[] = {
    { "TheisFittedVariant5", { .Method = "Podbor", .Variant = 5 }, "theis-at3" },
    { "TheisFittedVariant2", { .Method = "Podbor", .Variant = 2 }, "theis-at2" },
    { "TheisGraphical", { .Method = "Line", .Variant = 5 }, "theis-at" },
    { "HorWellExtra", { .Key = "HorWell", .Variant = 2, .Extra = 1.0f }, "HorWell-at5" },
    { "HorWellNoExtra", { .Key = "HorWell", .Variant = 2, .Extra = 0.0f }, "HorWell-at3" },
    { "MultilayersNoPicture", { .Key = "Multilayers2", .Variant = 6 }, "" },
    { "SlugStraightLine", { .Method = "Line", .Key = "Slug test", .SlugIndex = 4 }, "slug-at5_r" },
    { "SlugHorizontalLine", { .Method = "HLine", .Key = "Slug test", .Variant = 2, .SlugIndex = 4 }, "slug-at6" },
    { "SlugFitted", { .Method = "Podbor", .Key = "Slug test", .Variant = 1 }, "slug-at_r" },
    { "WedgeRotated", { .Key = "Theis-I^II" }, "theis_angle_I^II-at_r" },
    { "PointTopBottom", { .Key = "Point-II" }, "point_semi_II-TB-at" },
    { "PointLeftRight", { .Key = "Point-II", .Position = "LR" }, "point_semi_II-at" },
    { "LineStripTopBottom", { .Key = "Line-II-II", .Variant = 5 }, "line_strip_II_II-TB-at2" },
    { "LineStripOuter", { .Key = "Line-II-II-(I-II)", .Variant = 3 }, "Line_strip_II_II_(I-II)-TB-at2" },
    { "UnconfGraphical", { .Method = "Type", .Key = "Unconf", .Variant = 11 }, "unconf-line-at3_r" },
    { "UnconfFitted", { .Method = "Podbor", .Key = "Unconf", .Variant = 11 }, "unconf-line-at5" },
    { "UnconfNoPicture", { .Method = "Podbor", .Key = "Unconf", .Variant = 13 }, "" },
    { "LeakyFitted3", { .Method = "Podbor", .Key = "Leaky", .Variant = 3 }, "Leaky_const-at6" },
    { "LeakyGraphical3", { .Method = "Line", .Key = "Leaky", .Variant = 3 }, "Leaky_const-at" },
    { "LeakyCapacity", { .Key = "LeakyCapasity", .Variant = 7 }, "Leaky_capacity_3lay_N-at0" },
    { "ConstantHead", { .Key = "Constant head", .Variant = 5 }, "Hconst-at3" },
    { "UnknownKey", { .Key = "Nothing" }, "" },
};
// clang-format on

struct ReferenceCase
{
    // Printed with a failed bound check in the content test, so it has to identify the row without
    // its other values.
    std::string_view Name;
    // Rows come in near pairs that isolate one fact. Drainage alone adds 65 to the Unconf-I-I
    // list, treatment 1 adds 38 to the Theis line list, and Position "LR" replaces 45 and 46 by 8
    // and 9 for Line-II-II.
    ReportFacts Facts;
    // Paragraph numbers of the literature document, with unused slots at the end set to 0. Each
    // list opens with 61, also for an unknown key, and the rest is not sorted: the first slug line
    // gives 61, 14, 13. The order is part of the expectation, so it must not be tidied.
    std::array<uint8_t, 4> List;
};

// clang-format off
inline const ReferenceCase ReferenceCases[] = {
    { "TheisLineRecovery", { .Method = "Line", .Plot = "s - lg(t')", .Treatment = 1 }, { 61, 36, 17, 38 } },
    { "TheisLinePumping", { .Method = "Line", .Plot = "s - lg(t')" }, { 61, 36, 17, 0 } },
    { "TheisFittedUnknownVariant", { .Method = "Podbor", .Variant = 7 }, { 61, 0, 0, 0 } },
    { "DrainageAdds", { .Method = "Bisect", .Key = "Unconf-I-I", .Variant = 8, .Drainage = true }, { 61, 47, 65, 0 } },
    { "NoDrainage", { .Method = "Bisect", .Key = "Unconf-I-I", .Variant = 8 }, { 61, 47, 0, 0 } },
    { "LineStripLeftRight", { .Method = "Podbor", .Key = "Line-II-II", .Variant = 4, .Position = "LR" }, { 61, 8, 9, 0 } },
    { "LineStripTopBottom", { .Method = "Podbor", .Key = "Line-II-II", .Variant = 4 }, { 61, 45, 46, 0 } },
    { "SlugFirstLine", { .Method = "HLine", .Key = "Slug test", .SlugIndex = 0 }, { 61, 14, 13, 0 } },
    { "SlugOtherLine", { .Method = "HLine", .Key = "Slug test", .SlugIndex = 3 }, { 61, 35, 0, 0 } },
    { "WedgeFitted", { .Method = "Podbor", .Key = "Theis-I^II" }, { 61, 59, 66, 9 } },
    { "UShapedFitted", { .Method = "Podbor", .Key = "Theis-I-I-I" }, { 61, 66, 9, 0 } },
    { "LeakyCapacity", { .Method = "Podbor", .Key = "LeakyCapasity", .Variant = 2 }, { 61, 54, 55, 0 } },
    { "UnknownKey", { .Method = "Podbor", .Key = "Nothing" }, { 61, 0, 0, 0 } },
    { "LeakyTypeRadial", { .Method = "Type", .Key = "Leaky", .Plot = "lg(s) - lg(r)" }, { 61, 37, 0, 0 } },
    { "LeakyTypeOther", { .Method = "Type", .Key = "Leaky" }, { 61, 33, 0, 0 } },
    { "StripLineVariant0", { .Method = "Line", .Key = "Theis-I-I" }, { 61, 0, 0, 0 } },
    { "StripLineVariant1", { .Method = "Line", .Key = "Theis-I-I", .Variant = 1 }, { 61, 49, 0, 0 } },
    { "ConstantHead", { .Method = "Podbor", .Key = "Constant head", .Variant = 2 }, { 61, 21, 27, 0 } },
};
// clang-format on

} // namespace quelmora::testing
