// The Stehfest weights and inversion sum, checked against exact weights and against the Theis
// well function (whose Laplace transform is 2 K0(sqrt(p)) / p in tD = 1 / (4u)), and the loading
// of the solver options.
#include "core/solutions/checked.h"
#include "core/solutions/dorv3.h"
#include "core/solutions/evalerror.h"
#include "core/solutions/funcspec.h"
#include "core/solutions/stehfest.h"
#include "core/text/fileerror.h"
#include "tests/support/tempfolder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quelmora::stehfest {
namespace {

TEST(Stehfest, WeightsForFourAndSixTerms)
{
    WeightTable<20> v {};
    StehfestWeights(4, v);
    EXPECT_EQ(std::vector<double>(v.begin(), v.begin() + 5),
        (std::vector<double> { 0, -2, 26, -48, 24 }));
    StehfestWeights(6, v);
    EXPECT_EQ(std::vector<double>(v.begin(), v.begin() + 7),
        (std::vector<double> { 0, 1, -49, 366, -858, 810, -270 }));
    EXPECT_EQ(v[7], 0.0); // entries beyond N are cleared
}

// For every even N the weights sum to 0 and sum V(i) / i = 1, so 1/p inverts to 1; the signs
// alternate, the first one (-1)^(1 + N/2).
TEST(Stehfest, WeightIdentitiesForEveryEvenCount)
{
    for (int n = 2; n <= 20; n += 2) {
        SCOPED_TRACE(n);
        WeightTable<20> v {};
        StehfestWeights(n, v);
        double sum = 0.0;
        double magnitude = 0.0;
        for (int i = 1; i <= n; ++i) {
            sum += v[i];
            magnitude += std::fabs(v[i]);
            EXPECT_EQ(v[i] > 0, (i + n / 2) % 2 == 0);
        }
        EXPECT_LE(std::fabs(sum), 1e-15 * magnitude);
        for (double t : { 0.01, 1.0, 300.0 })
            EXPECT_NEAR(Invert([](double p) { return 1.0 / p; }, t, v, n), 1.0, 1e-15 * magnitude);
    }
}

TEST(Stehfest, RejectsCountsWithoutWeights)
{
    WeightTable<20> v {};
    for (int n : { 0, -2, 1, 7, 22 })
        EXPECT_THROW(StehfestWeights(n, v), EvaluationError) << n;
    EXPECT_EQ(TermCount(8.0, 20), 8);
    EXPECT_EQ(TermCount(7.5, 20), 8); // halves to the even neighbour
    EXPECT_EQ(TermCount(8.5, 20), 8);
    EXPECT_EQ(TermCount(50.0, 50), 50);
    for (double option : { 0.0, 1.0, 9.0, 22.0, -4.0, std::nan("") })
        EXPECT_THROW(TermCount(option, 20), EvaluationError) << option;
}

// The inversion of 2 K0(sqrt(p)) / p is W(u) at tD = 1 / (4u). With N = 8 the error is below
// 2E-4 where W is large and grows to a few per mille at u = 1 and about 1 % at u = 2 (the
// inversion cannot follow exp(-u) far below the peak of the weights).
TEST(Stehfest, InvertsTheTheisTransform)
{
    WeightTable<20> v {};
    StehfestWeights(8, v);
    const auto theis = [](double p) { return 2.0 * funcspec::BesselK0(std::sqrt(p)) / p; };
    struct Case
    {
        float u;
        double tolerance;
    };
    for (const Case c : { Case { 1e-6f, 2e-4 }, Case { 1e-4f, 2e-4 }, Case { 0.01f, 2e-4 },
             Case { 0.1f, 2e-4 }, Case { 0.5f, 5e-4 }, Case { 1.0f, 5e-3 }, Case { 2.0f, 1e-2 } }) {
        const double w = funcspec::WellFunction(c.u);
        EXPECT_NEAR(Invert(theis, 1.0 / (4.0 * c.u), v, 8) / w, 1.0, c.tolerance) << c.u;
    }
}

class SolverOptionsFile : public ::testing::Test
{
protected:
    SolverOptionsFile() { session.Folders.AppFolder = folder.path(); }
    quelmora::testing::TempFolder folder;
    Session session;
};

TEST_F(SolverOptionsFile, MissingFileGivesTheDefaults)
{
    session.Solver.Values = { 1, 2, 3, 4, 5 };
    dorv3::LoadSolverOptions(session);
    EXPECT_EQ(session.Solver.Values, dorv3::DefaultSolverOptions);
    EXPECT_TRUE(session.Solver.Loaded);
}

TEST_F(SolverOptionsFile, ReadsFiveNumbersInEitherLayout)
{
    // One number a line as the matching dialog writes it, and one line of blank-separated items.
    for (const char* text :
        { " 1E-05\r\n 1E-10\r\n 1E-15\r\n 30\r\n 12\r\n", " 1E-05 1E-10 1E-15 30 12" }) {
        folder.Write("moench.opn", text);
        dorv3::LoadSolverOptions(session);
        EXPECT_EQ(session.Solver.Values, (std::array<double, 5> { 1e-5, 1e-10, 1e-15, 30, 12 }));
    }
}

TEST_F(SolverOptionsFile, ShortFileTakesDefaultsForTheMissingItems)
{
    folder.Write("MOENCH.OPN", " 2E-06\r\n 3E-09\r\n"); // found whatever the letter case
    dorv3::LoadSolverOptions(session);
    EXPECT_EQ(session.Solver.Values, (std::array<double, 5> { 2e-6, 3e-9, 1e-7, 3000, 8 }));
}

TEST_F(SolverOptionsFile, MalformedItemIsAFileErrorAndChangesNothing)
{
    folder.Write("moench.opn", " 1E-06\r\n abc\r\n");
    session.Solver.Values = { 1, 2, 3, 4, 6 };
    try {
        dorv3::LoadSolverOptions(session);
        FAIL() << "no error";
    } catch (const text::FileError& e) {
        EXPECT_EQ(e.line(), 2);
    }
    EXPECT_EQ(session.Solver.Values, (std::array<double, 5> { 1, 2, 3, 4, 6 }));
}

// A count the evaluation refuses is named by the line of "moench.opn" that holds it only while
// the option still holds the value read there: a value set since, or one no file gave, keeps the
// converter's own error.
TEST_F(SolverOptionsFile, ARefusedOptionIsBlamedOnTheFileOnlyAsRead)
{
    // How XMAX of `options` is refused: "file, line N (item)", "evaluation", or "taken".
    const auto refusal = [](const SolverOptions& options) -> std::string {
        try {
            schema::SolverOption(
                options, 3, [](double v) { return schema::RoundToInteger16(v, "XMAX"); });
            return "taken";
        } catch (const FileValueError& e) {
            const text::FileError& source = e.Source();
            return source.file() + ", line " + std::to_string(source.line()) + " (" + source.item()
                + ")";
        } catch (const EvaluationError&) {
            return "evaluation";
        }
    };
    folder.Write("moench.opn", " 1E-06\r\n 1E-09\r\n 1E-07\r\n 1E300\r\n 8\r\n");
    dorv3::LoadSolverOptions(session);
    EXPECT_EQ(refusal(session.Solver), folder.path() + "moench.opn, line 4 (1E+300)");
    SolverOptions changed = session.Solver;
    changed.Values[3] = 2e300;
    EXPECT_EQ(refusal(changed), "evaluation");
    Session unread;
    unread.Solver.Values[3] = 1e300;
    EXPECT_EQ(refusal(unread.Solver), "evaluation");
}

} // namespace
} // namespace quelmora::stehfest
