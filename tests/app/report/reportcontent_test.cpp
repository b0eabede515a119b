/*
 * Checks that names composed by the report code lead to files in the resource folder. Facts become
 * a session, the session yields a document, picture or parameter name, and a lookup turns that
 * name into a path, or into an empty string when there is no such file. Names without a file are
 * gathered in a set that must end up empty, so one failure prints all of them at once. The lookup
 * itself is tested first on a small folder made for the purpose, and the literature document is
 * parsed paragraph by paragraph at the end.
 */
#include "app/analysis/solvers.h"
#include "app/report/reportcontent.h"
#include "app/report/reportdocs.h"
#include "app/report/reportfigures.h"
#include "app/report/reportrefs.h"
#include "core/solutions/plotkind.h"
#include "core/text/freeformat.h"
#include "reportcases.h"

#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <unordered_set>

using namespace quelmora;
using namespace quelmora::report;
using quelmora::testing::MakeReportSession;
using quelmora::testing::ReportFacts;
using quelmora::testing::TempFolder;

namespace {

// Points into the source tree, so the tests see the resources as they are there. The trailing
// slash is needed because folder names are appended to the path directly.
const std::string Shipped = std::string(QUELMORA_SOURCE_DIR) + "/resources/";

// Every scheme key of the scheme dialog.
const char* const SchemeKeys[] = { "Theis", "Theis-I", "Theis-II", "Theis-I-I", "Theis-II-II",
    "Theis-I-II", "Theis-I^I", "Theis-I^II", "Theis-II^II", "Theis-I-I-I", "Theis-I-I-II",
    "Theis-II-II-I", "Theis-II-II-II", "Theis-I-II-I", "Theis-I-II-II", "Point", "Point-I",
    "Point-II", "Point-I-I", "Point-II-II", "Point-I-II", "Line", "Line-I", "Line-II", "Line-I-I",
    "Line-II-II", "Line-I-II", "Line-II-II-(I)", "Line-II-II-(II)", "Line-II-II-(I-I)",
    "Line-II-II-(II-II)", "Line-II-II-(I-II)", "Unconf", "Unconf-I", "Unconf-II", "Unconf-I-I",
    "Unconf-II-II", "Unconf-I-II", "Leaky", "Leaky-I", "Leaky-II", "Leaky-I-I", "Leaky-II-II",
    "Leaky-I-II", "LeakyUnconst", "LeakyCapasity", "LeakyLine", "TwoUnconf", "Multilayers",
    "Multilayers2", "HeteroLine", "River", "Slope", "Fracture", "HorWell", "Constant head",
    "Slug test" };

TEST(ReportContentFiles, ComposedNamesFindTheirHtmlWithoutRegardToCase)
{
    TempFolder res;
    std::filesystem::create_directories(res.path() + "QELREP/PARAM");
    std::filesystem::create_directories(res.path() + "PICTURE");
    // Stored in lower case on purpose: the report asks for "Theis-101.doc", so a hit needs both
    // the change of extension and a comparison without case.
    res.Write("QELREP/theis-101.html", "<p>x</p>");
    res.Write("QELREP/PARAM/S1'.html", "<p>x</p>");
    res.Write("PICTURE/Leaky_const-at", "GIF87a");

    // The result carries the spelling found on disk, not the one asked for. On a case-sensitive
    // file system a path with the requested spelling would not open.
    EXPECT_EQ(
        ReportFragmentFile(res.path(), "Theis-101.doc"), res.path() + "QELREP/theis-101.html");
    EXPECT_EQ(
        ReportFragmentFile(res.path(), "Theis-101.DOC"), res.path() + "QELREP/theis-101.html");
    // Parameter names arrive without an extension, and the apostrophe is an ordinary part of the
    // file name.
    EXPECT_EQ(ReportParamFragmentFile(res.path(), "S1'"), res.path() + "QELREP/PARAM/S1'.html");
    EXPECT_EQ(
        ReportPictureFile(res.path(), "leaky_const-AT"), res.path() + "PICTURE/Leaky_const-at");
    // Nothing shipped under the name: the report shows a placeholder.
    EXPECT_EQ(ReportFragmentFile(res.path(), "Theis-G1.doc"), "");
    // An empty name has to give an empty path and not the folder itself, since callers take any
    // non-empty result for a file.
    EXPECT_EQ(ReportFragmentFile(res.path(), ""), "");
    // Only S1' exists, so this also shows that a similar name is not accepted in its place.
    EXPECT_EQ(ReportParamFragmentFile(res.path(), "S'"), "");
    EXPECT_EQ(ReportPictureFile(res.path(), ""), "");
    // A name never reaches outside its folder.
    EXPECT_EQ(ReportFragmentFile(res.path(), "PARAM/S1'.doc"), "");
    // The files behind this name and the one before it do exist, so the empty results come from
    // the folder part in the name and not from a missing file.
    EXPECT_EQ(ReportPictureFile(res.path(), "../QELREP/theis-101.html"), "");
}

// The sample test: "Theis", one well at a constant rate, pumping; every plot kind the graphical
// methods describe for it, and every solution variant.
std::vector<ReportFacts> SampleAnalyses()
{
    // Collects 36 analyses: 3 graphical methods with 8 plots each, then 6 variants under 2 method
    // names.
    std::vector<ReportFacts> out;
    for (const char* method : { "Line", "HLine", "Type" }) {
        for (const char* plot : { "s - lg(t)", "s - lg(r)", "s - lg(t / r ^ 2)", "lg(s) - lg(t)",
                 "lg(s) - lg(t / r ^ 2)", "lg(s) - lg(r)", "(s1 - s2) - lg(t)", "s - well" })
            out.push_back({ .Method = method, .Plot = plot });
    }
    for (int variant = 0; variant <= 5; ++variant) {
        out.push_back({ .Method = "Podbor", .Variant = variant });
        // An empty method name is run beside "Podbor" because it too leads to a fitted solution's
        // document, as the LeakyVariant fixture shows.
        out.push_back({ .Method = "", .Variant = variant });
    }
    return out;
}

TEST(ReportShippedContent, EveryMethodFragmentOfTheFixturesAndTheSample)
{
    std::vector<ReportFacts> analyses = SampleAnalyses();
    for (const auto& c : quelmora::testing::DocCases)
        analyses.push_back(c.Facts);
    std::set<std::string> missing;
    for (const ReportFacts& f : analyses) {
        // A new folder for each analysis keeps files belonging to one session, such as a chosen
        // slug line, from affecting the next.
        TempFolder folder;
        const Session s = MakeReportSession(f, folder);
        std::string first, second;
        ReportMethodDocNames(s, first, second);
        // A slug test gets its second document only.
        if (!first.empty() && s.Analysis.SchemeKey != "Slug test"
            && ReportFragmentFile(Shipped, first).empty())
            missing.insert(first);
        // Not guarded against an empty name, unlike the first document: every analysis needs a
        // second one, and an empty name finds no file and so shows up in the set as "".
        if (ReportFragmentFile(Shipped, second).empty())
            missing.insert(second);
    }
    // These names are fixed and do not depend on an analysis, so no session would lead to them.
    for (std::string_view name : SupplementDocuments) {
        if (ReportFragmentFile(Shipped, name).empty())
            missing.insert(std::string(name));
    }
    EXPECT_EQ(missing, std::set<std::string> {});
}

TEST(ReportShippedContent, EveryFittedSolutionOfTheCatalogue)
{
    // Every solution the matching dialog offers, fitted to one well pumping at a constant rate,
    // with the observation point in the aquifer and elsewhere.

    std::set<std::string> missing;
    // Counts the checks, because an empty catalogue would leave the set of missing names empty too
    // and the test would pass without having looked at anything.
    int solutions = 0;
    TempFolder folder;
    for (const char* key : SchemeKeys) {
        for (const char* position : { "TB", "LR" }) {
            for (const matching::SolverEntry& solver : matching::SolverList(key, position)) {
                // Each solution runs once per zone, so one offered under both positions adds 4 to
                // the count.
                for (int zone : { 0, 1 }) {
                    const Session s = MakeReportSession({ .Method = "Podbor",
                                                            .Key = key,
                                                            .Variant = solver.Variant,
                                                            .Position = position,
                                                            .Zone = zone },
                        folder);
                    std::string first, second;
                    ReportMethodDocNames(s, first, second);
                    if (ReportFragmentFile(Shipped, second).empty())
                        missing.insert(second);
                    ++solutions;
                }
            }
        }
    }
    EXPECT_GT(solutions, 200);
    EXPECT_EQ(missing, std::set<std::string> {});
}

// Every name the chooser can compose: every scheme, variant 0..13, boundary position, plot kind
// (and a plot outside the catalogue), treatment, well count, rate kind, delayed starts and
// observation zone, for a graphical method and for a fitted solution.
TEST(ReportShippedContent, EveryComposableMethodName)
{
    // A name outside the catalogue drives the chooser into its answer for plots without a row,
    // whose documents end in 0 and must exist as well.
    std::vector<std::string> plots { "not a plot" };
    for (const PlotKindInfo& kind : PlotKinds())
        plots.emplace_back(kind.Name);
    TempFolder folder;
    // One session is changed in place. The loops go through 57 schemes, 14 variants, 2 positions,
    // 5 treatments and 8 mixes of wells, rate and delay, which is 63,840 settings before plots and
    // zones, too many to build a session for each.
    Session s = MakeReportSession({}, folder);
    // Many settings lead to the same name, so names are gathered first and each is looked up on
    // disk once.
    std::unordered_set<std::string> names;
    // Reads the session by reference as it stands at the call, so every field has to be set before
    // calling. It keeps working after the session is assigned anew for the slug lines.
    const auto compose = [&] {
        std::string first, second;
        ReportMethodDocNames(s, first, second);
        // The report never inserts the first document of a slug test (its own "Slug test-0").
        if (!first.empty() && s.Analysis.SchemeKey != "Slug test")
            names.insert(first);
        names.insert(second);
    };
    for (const char* key : SchemeKeys) {
        s.Analysis.SchemeKey = key;
        for (int variant = 0; variant <= 13; ++variant) {
            s.Analysis.SchemeVariant = static_cast<int16_t>(variant);
            for (const char* position : { "TB", "LR" }) {
                s.Analysis.BoundaryPosition = position;
                for (uint8_t treatment = 0; treatment <= 4; ++treatment) {
                    s.Test.Treatment = treatment;
                    for (const char* wells : { "Single", "Multi" }) {
                        s.Test.WellCountKind = wells;
                        for (const char* rate : { "Const", "Var" }) {
                            s.Test.RateKind = rate;
                            for (bool delay : { false, true }) {
                                s.Test.RateDelay = delay;
                                // Must be set on every pass, since the fitted half below leaves
                                // "Podbor" behind.
                                s.Analysis.MethodName = "Line";
                                for (const std::string& plot : plots) {
                                    s.Analysis.PlotName = plot;
                                    compose();
                                }
                                s.Analysis.MethodName = "Podbor";
                                // For fitted solutions two plots are enough here: "s - lg(t -
                                // t0)", which takes part in the step recovery code of the
                                // fixtures, and an ordinary one.
                                for (const char* plot : { "s - lg(t - t0)", "s - lg(t)" }) {
                                    s.Analysis.PlotName = plot;
                                    for (uint8_t zone : { 0, 1 }) {
                                        s.Flags.ObservationZone = zone;
                                        compose();
                                    }
                                }
                                // The zone loop ends at 1. Without this reset the graphical names
                                // of the next pass would be composed for that zone.
                                s.Flags.ObservationZone = 0;
                            }
                        }
                    }
                }
            }
        }
    }
    // A slug test analysed graphically numbers its plot by the chosen slug line.
    s = MakeReportSession({ .Method = "Line", .Key = "Slug test" }, folder);
    for (int line = 0; line <= 4; ++line) {
        // The line number reaches the chooser through this file and not through a session field,
        // so it has to be written before composing, and into the same folder the session was made
        // with.
        folder.Write("slugline.opn", std::to_string(line) + ", 1\r\n");
        compose();
    }
    std::set<std::string> missing;
    for (const std::string& name : names) {
        if (ReportFragmentFile(Shipped, name).empty())
            missing.insert(name);
    }
    // Guards against loops that compose hardly anything, in which case the comparison below would
    // pass for lack of names.
    EXPECT_GT(names.size(), 3000u);
    EXPECT_EQ(missing, std::set<std::string> {});
}

TEST(ReportShippedContent, EveryPictureOfTheFixturesAndTheSample)
{
    std::vector<ReportFacts> analyses = SampleAnalyses();
    for (const auto& c : quelmora::testing::PictureCases)
        analyses.push_back(c.Facts);
    // And every picture the chooser can name for any scheme.
    for (const char* key : SchemeKeys) {
        for (int variant = 0; variant <= 13; ++variant) {
            for (const char* method : { "Line", "Podbor" }) {
                for (const char* position : { "TB", "LR" }) {
                    for (float extra : { 0.0f, 1.0f })
                        analyses.push_back({ .Method = method,
                            .Key = key,
                            .Variant = variant,
                            .Position = position,
                            .Extra = extra });
                }
            }
        }
    }
    // The loops above leave SlugIndex at its default, so the pictures of the separate slug lines
    // need their own entries.
    for (int n = 0; n <= 4; ++n)
        analyses.push_back({ .Method = "Line", .Key = "Slug test", .SlugIndex = n });
    std::set<std::string> missing;
    for (const ReportFacts& f : analyses) {
        TempFolder folder;
        const Session s = MakeReportSession(f, folder);
        // Declared inside the loop because the chooser leaves the string untouched when a scheme
        // has no picture. A string kept between passes would still hold the previous name.
        std::string name;
        ReportSchemePictureName(s, name);
        // An empty name is a valid answer here and is skipped; only a name without a file counts
        // as missing.
        if (!name.empty() && ReportPictureFile(Shipped, name).empty())
            missing.insert(name);
    }
    EXPECT_EQ(missing, std::set<std::string> {});
}

TEST(ReportShippedContent, EveryParameterDescription)
{
    const char* symbols[] = { "T", "T1", "T2", "Tx", "Ty", "a", "a1", "a2", "az", "a'", "S", "S1",
        "S2", "S'", "S''", "Ss", "Ss'", "Sy", "B", "B1", "B2", "k", "kr", "kz", "k'", "dL", "rc",
        "Teta", "Alfa", "(T1+T2)/2", "T1+T2", "mp", "k(fr)", "k(bl)", "Ss(fr)", "Ss(bl)", "m(bl)",
        "k(skin)", "S(skin)", "m(skin)", "k(fr_skin)", "m(fr_skin)", "Lf", "zf", "mf", "R", "b" };
    // Schemes and variants under which a symbol has another document.
    const ReportFacts schemes[]
        = { { .Key = "Theis" }, { .Key = "Unconf" }, { .Key = "Multilayers" }, { .Key = "Slope" },
              { .Key = "Fracture", .Variant = 3 }, { .Key = "Fracture", .Variant = 5 } };
    std::set<std::string> missing;
    TempFolder folder;
    for (const ReportFacts& f : schemes) {
        const Session s = MakeReportSession(f, folder);
        for (const char* symbol : symbols) {
            std::string name;
            ReportParamDocName(s, symbol, name);
            // A symbol without a description under this scheme is passed over, so the full list of
            // symbols can be tried with every scheme.
            if (name.empty())
                continue;
            if (ReportParamFragmentFile(Shipped, name).empty())
                missing.insert(name);
        }
    }
    EXPECT_EQ(missing, std::set<std::string> {});
}

TEST(ReportShippedContent, LiteratureHasEveryParagraphInOrder)
{
    const std::string path = ReportFragmentFile(Shipped, LiteratureDocument);
    // Stops the test here, since the checks below mean nothing without the document.
    ASSERT_FALSE(path.empty());
    // Kept in a named variable because the regex iterators below point into this text while they
    // run.
    const std::string html = text::ReadTextFile(path);
    // One paragraph per source, numbered 1 to 74 in order, each with a year of publication.
    const std::regex paragraph(R"(<p>(\d+)\. ([^<]*(?:<[^/p][^>]*>[^<]*</[^>]+>[^<]*)*)</p>)");
    // Number the next paragraph must carry; it goes up with each match, whatever number was found.
    int expected = 1;
    // The pattern accepts simple inline tags within a paragraph, such as italics. A paragraph it
    // cannot match is skipped, and the numbering then reveals it: if 12 were skipped, 13 would be
    // compared with 12 and all later ones would be off by one.
    for (auto it = std::sregex_iterator(html.begin(), html.end(), paragraph);
         it != std::sregex_iterator(); ++it, ++expected) {
        EXPECT_EQ(std::stoi((*it)[1]), expected);
        // Any 19xx or 20xx in the paragraph text counts as the year.
        EXPECT_TRUE(std::regex_search((*it)[2].str(), std::regex(R"((19|20)\d\d)")))
            << (*it)[2].str();
    }
    // The counter stands one past the last match, so 74 paragraphs leave it at 75.
    EXPECT_EQ(expected - 1, ReferenceCount);

    // Every paragraph a fixture's list names is there.
    for (const auto& c : quelmora::testing::ReferenceCases) {
        // The upper bound is enough, because the loop above has checked that the numbers run from
        // 1 without gaps. Unused slots hold 0 and pass.
        for (uint8_t n : c.List)
            EXPECT_LE(n, ReferenceCount) << c.Name;
    }
}

} // namespace
