// The kriging program run as a program: the built executable in a temporary folder, its grid
// file compared number by number with an independent solution and with the properties every
// ordinary-kriging interpolator has.
#include "core/text/numbertext.h"
#include "tests/support/tempfolder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using quelmora::testing::TempFolder;
using quelmora::text::NumberText;

// Coordinates and values are single precision. Reference subtracts a double from them or widens
// them first, so its distances are computed in double from these exact float values.
struct Point
{
    float x, y, value;
};

// The parameter file as the map writes it, with the items a test changes.
struct Params
{
    // Unless a test changes them, the nodes stand at 0, 1 and 2 along both axes, and the variogram
    // is gamma(h) = 0.5 h with no nugget. Up to 16 data within a distance of 100 are used, and one
    // is enough for an estimate.
    int nx = 3;
    float xmn = 0, xsiz = 1;
    int ny = 3;
    float ymn = 0, ysiz = 1;
    int ndmin = 1, ndmax = 16;
    float radius = 100;
    float nugget = 0;
    float omega = 1, c = 0.5f;
    // Kept as text, not as two numbers, so that a test can put its own limits in the file exactly
    // as spelled.
    std::string trimming = "-1.0e21   1.0e21";

    // Yields 16 lines, and their positions are part of the contract: the error cases replace lines
    // by 1-based number, for example 10 and 11 for the grid, 13 for ndmin and ndmax, and 16 for
    // the structure. Adding or moving a line here means renumbering those cases and the line
    // numbers in their expected messages.
    std::vector<std::string> Lines() const
    {
        return {
            std::string(23, ' ') + "Parameters for OKB2D",
            std::string(23, ' ') + std::string(20, '*'),
            "START OF PARAMETERS:",
            "isoline.am",
            "1   2   3",
            trimming,
            "okb2d.out",
            "3",
            "okb2d.dbg",
            " " + std::to_string(nx) + " " + NumberText(xmn) + " " + NumberText(xsiz),
            " " + std::to_string(ny) + " " + NumberText(ymn) + " " + NumberText(ysiz),
            "1   1",
            std::to_string(ndmin) + "   " + std::to_string(ndmax),
            NumberText(radius),
            "1   " + NumberText(nugget),
            "4   " + NumberText(omega) + "   " + NumberText(c) + "   0.00   1.00",
        };
    }
};

std::string Join(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

std::vector<std::string> DataLines(const std::vector<Point>& points)
{
    std::vector<std::string> lines = { "Points for QUELMORA", "3", "X", "Y", "s" };
    for (const Point& p : points)
        lines.push_back(NumberText(p.x) + " " + NumberText(p.y) + " " + NumberText(p.value));
    return lines;
}

// One record of the grid file, or one result of Reference. Both members are -999 where the node
// has no estimate.
struct Node
{
    double estimate, variance;
};

struct RunResult
{
    // Stays apart from the exit codes 0 and 1 that the tests expect: -1 means that the process did
    // not end by a normal exit.
    int status = -1;
    bool outputExists = false;
    std::vector<std::string> header;
    std::vector<Node> nodes;
    std::string output, errorText;
};

// Cuts at LF and drops one CR before it. Empty lines inside the text are kept, but a final line
// end adds no empty line: "a\r\n\r\nb\r\n" gives "a", "" and "b".
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a line end still counts; start then moves past the end of the text
        // and the loop stops.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Runs the executable with the folder as its working directory and gathers what it left there. The
// input files must be written beforehand. Nothing is cleared first, so a grid file already in the
// folder is reported as output unless the program replaces or removes it; the error tests make use
// of that. Without an argument the program has to find okb2d.par by itself.
RunResult RunIn(const TempFolder& folder, const std::string& argument = {})
{
    // The time limit turns a program that never ends into a failed test instead of a stalled one.
    // Standard error goes to a file so that the tests can check the message, and standard output
    // is dropped.
    const std::string command = "cd '" + folder.path() + "' && exec timeout -s KILL 60 '"
        + OKB2D_EXECUTABLE + "' " + argument + " 2>stderr.txt >/dev/null";
    const int raw = std::system(command.c_str());
    RunResult run;
    // std::system returns a wait status, not the exit code, so the code has to be extracted, and
    // that is meaningful only after a normal exit.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.errorText = folder.Read("stderr.txt");
    run.outputExists = folder.Exists("okb2d.out");
    run.output = folder.Read("okb2d.out");
    const auto lines = SplitLines(run.output);
    for (size_t i = 0; i < lines.size(); ++i) {
        // The first four lines are the title, the number of variables and their two names; the
        // node records start at the fifth.
        if (i < 4) {
            run.header.push_back(lines[i]);
            continue;
        }
        // A record that does not parse still takes its place, so the nodes after it keep their
        // index. NAN makes any EXPECT_NEAR, EXPECT_EQ or ExpectRelative on it fail, since
        // comparisons with it are false.
        Node node { NAN, NAN };
        const std::string& line = lines[i];
        const size_t start = line.find_first_not_of(' ');
        // The first number ends at the first space after it, and the rest of the line is the
        // second. In " 1.5 0.25" start is 1 and split is 4, which gives "1.5" and "0.25".
        const size_t split = line.find(' ', start);
        const auto e = quelmora::text::ParseDouble(line.substr(start, split - start));
        const auto v = quelmora::text::ParseDouble(line.substr(split + 1));
        if (e && v)
            node = { *e, *v };
        run.nodes.push_back(node);
    }
    return run;
}

// A new folder for each call keeps runs independent: no grid file of an earlier run can be taken
// for the output of this one.
RunResult Krige(const Params& params, const std::vector<Point>& points)
{
    TempFolder folder;
    folder.Write("okb2d.par", Join(params.Lines()));
    folder.Write("isoline.am", Join(DataLines(points)));
    return RunIn(folder);
}

// ---- The independent solution: the (n + 1)-system built afresh from the definition and solved
// by Gauss-Jordan elimination with complete pivoting.

double Gamma(const Params& p, double h)
{
    // Zero distance is a case of its own because the nugget is a jump just beside the origin. With
    // nugget 0.2, c 0.5 and omega 1, gamma(0) is 0 but gamma(4) is 2.2. Without the case a node on
    // a datum would no longer reproduce it when there is a nugget.
    return h == 0 ? 0.0 : double { p.nugget } + double { p.c } * std::pow(h, double { p.omega });
}

// Solves a x = b for a square, regular matrix. Both arguments are copies that the elimination
// overwrites; Reference still needs its own b afterwards for the variance.
std::vector<double> GaussJordan(std::vector<std::vector<double>> a, std::vector<double> b)
{
    const size_t n = b.size();
    // column[k] is the number of the unknown that currently stands in column k. It follows the
    // column swaps so that the solution can be put back in order at the end.
    std::vector<size_t> column(n);
    for (size_t i = 0; i < n; ++i)
        column[i] = i;
    for (size_t k = 0; k < n; ++k) {
        // The largest element of the remaining block becomes the pivot. Some search is
        // indispensable here, because the kriging matrix has zeros all along its diagonal.
        size_t pr = k, pc = k;
        for (size_t i = k; i < n; ++i)
            for (size_t j = k; j < n; ++j)
                if (std::abs(a[i][j]) > std::abs(a[pr][pc])) {
                    pr = i;
                    pc = j;
                }
        std::swap(a[k], a[pr]);
        std::swap(b[k], b[pr]);
        // A column swap renames unknowns, so it must reach all rows, the finished ones included,
        // and be recorded in column. A row swap only reorders equations and needs b to follow.
        for (auto& row : a)
            std::swap(row[k], row[pc]);
        std::swap(column[k], column[pc]);
        // A copy is needed: the loop sets a[k][k] itself to 1 at j = k, and the later elements and
        // b[k] must still be divided by the old pivot. The factor f below is copied for the same
        // reason.
        const double d = a[k][k];
        for (size_t j = 0; j < n; ++j)
            a[k][j] /= d;
        b[k] /= d;
        // Rows above the pivot are cleared as well as those below, so the matrix ends as the
        // identity and b as the solution, with no back substitution.
        for (size_t i = 0; i < n; ++i) {
            if (i == k)
                continue;
            const double f = a[i][k];
            for (size_t j = 0; j < n; ++j)
                a[i][j] -= f * a[k][j];
            b[i] -= f * b[k];
        }
    }
    std::vector<double> x(n);
    // Undoes the column swaps. With two unknowns and one swap, column is { 1, 0 }, so b[0] is the
    // value of unknown 1.
    for (size_t k = 0; k < n; ++k)
        x[column[k]] = b[k];
    return x;
}

// Estimates one node from the definition: select the data in reach, order them by distance, cut at
// ndmax, then solve for the weights. It expects data without duplicate places or trimmed values,
// since it does no filtering of its own and two data at one place would give two equal rows.
Node Reference(const Params& p, const std::vector<Point>& points, double x0, double y0)
{
    struct Near
    {
        double d;
        size_t index;
    };
    std::vector<Near> near;
    for (size_t i = 0; i < points.size(); ++i) {
        const double d = std::hypot(points[i].x - x0, points[i].y - y0);
        // A datum exactly at the radius is in reach.
        if (d <= p.radius)
            near.push_back({ d, i });
    }
    // The sort must be stable, because the cut below may fall among equal distances. With
    // distances 1, 2, 2 and ndmax 2, the datum kept at distance 2 is the one listed first.
    std::stable_sort(
        near.begin(), near.end(), [](const Near& a, const Near& b) { return a.d < b.d; });
    if (near.size() > static_cast<size_t>(p.ndmax))
        near.resize(p.ndmax);
    const size_t n = near.size();
    // The test for 0 stands apart from ndmin, so that an empty neighbourhood is unestimated even
    // when ndmin is 0.
    if (n == 0 || n < static_cast<size_t>(p.ndmin))
        return { -999, -999 };
    // The ones in the last row and column, with the 0 in the corner and the last 1 of b, state
    // that the weights sum to 1. The remaining n rows hold gamma between the data, and b holds
    // gamma from each datum to the node.
    std::vector<std::vector<double>> a(n + 1, std::vector<double>(n + 1, 1.0));
    std::vector<double> b(n + 1, 1.0);
    a[n][n] = 0;
    for (size_t i = 0; i < n; ++i) {
        const Point& pi = points[near[i].index];
        for (size_t j = 0; j < n; ++j) {
            const Point& pj = points[near[j].index];
            a[i][j] = Gamma(p, std::hypot(double { pi.x } - pj.x, double { pi.y } - pj.y));
        }
        b[i] = Gamma(p, near[i].d);
    }
    const auto w = GaussJordan(a, b);
    // The last unknown is the Lagrange multiplier of the condition on the weights. It is a term of
    // the kriging variance, so the sum starts from it and not from 0.
    Node node { 0, w[n] };
    for (size_t i = 0; i < n; ++i) {
        node.estimate += w[i] * points[near[i].index].value;
        node.variance += w[i] * b[i];
    }
    return node;
}

// The tolerance is relative above a magnitude of 1 and absolute below: 0.002 for an expected 200,
// but 1e-5 for an expected 0.01, where a relative limit would be too tight. A node estimated on
// one side and -999 on the other fails.
void ExpectRelative(double expected, double actual, const std::string& what)
{
    EXPECT_LE(std::abs(actual - expected), 1e-5 * std::max(1.0, std::abs(expected)))
        << what << ": expected " << expected << ", got " << actual;
}

TEST(Okb2dProgram, MatchesIndependentSolutionOnRandomData)
{
    // The seed is fixed, so a failing set can be run again. All sets draw from one generator, so
    // an added or moved draw changes the sets after it.
    std::mt19937 random(20261212);
    auto uniform = [&](double lo, double hi) {
        return static_cast<float>(std::uniform_real_distribution<double>(lo, hi)(random));
    };
    for (int set = 0; set < 12; ++set) {
        // Gives 10 to 40 data, so the largest ndmax below, 40, never cuts any off.
        const int count = 10 + static_cast<int>(random() % 31);
        std::vector<Point> points;
        for (int i = 0; i < count; ++i)
            points.push_back({ uniform(0, 1000), uniform(0, 800), uniform(-5, 30) });
        Params p;
        p.nx = 5;
        p.ny = 4;
        p.xmn = uniform(-100, 300);
        p.xsiz = uniform(50, 200);
        p.ymn = uniform(-100, 300);
        p.ysiz = uniform(50, 200);
        const int ndmax[] = { 4, 8, 16, 40 };
        // The cycles of 4, 3 and 2 repeat together after 12 sets. An even set has a radius of
        // 5000, which reaches all data from every node, so ndmax 4 or 16 decides; an odd set has a
        // short radius with ndmax 8 or 40, so the radius can decide as well.
        p.ndmax = ndmax[set % 4];
        p.ndmin = set % 3 == 0 ? 3 : 1;
        p.radius = set % 2 == 0 ? 5000.0f : uniform(150, 600);
        p.omega = uniform(0.2, 1.8);
        p.c = uniform(0.01, 3);
        p.nugget = set % 3 == 1 ? uniform(0, 2) : 0.0f;
        const RunResult run = Krige(p, points);
        ASSERT_EQ(run.status, 0) << run.errorText;
        ASSERT_EQ(run.nodes.size(), 20u);
        for (int iy = 0; iy < p.ny; ++iy)
            for (int ix = 0; ix < p.nx; ++ix) {
                // The float parameters are widened before the multiplication, so the node's place
                // is not rounded to single precision.
                const Node expected
                    = Reference(p, points, double { p.xmn } + ix * double { p.xsiz },
                        double { p.ymn } + iy * double { p.ysiz });
                const Node& got = run.nodes[iy * p.nx + ix];
                const std::string where = "set " + std::to_string(set) + " node "
                    + std::to_string(ix) + "," + std::to_string(iy);
                ExpectRelative(expected.estimate, got.estimate, where + " estimate");
                ExpectRelative(expected.variance, got.variance, where + " variance");
            }
    }
}

// Many data on a lattice, listed out of order, so that equal distances decide which datum is
// taken at the ndmax-th place (ties go by data order), with nodes on the data, between them and
// far outside them.
TEST(Okb2dProgram, MatchesIndependentSolutionOnALatticeWithTies)
{
    std::mt19937 random(53);
    std::vector<Point> points;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 25; ++j)
            points.push_back({ static_cast<float>(i), static_cast<float>(j),
                std::uniform_real_distribution<float>(0, 10)(random) });
    std::shuffle(points.begin(), points.end(), random);
    Params p;
    p.nx = 21;
    p.xmn = -6;
    // Steps and origins are multiples of 0.5 and therefore exact in binary. Data at equal distance
    // from a node thus tie exactly, and rounding does not decide between them.
    p.xsiz = 1.5f;
    p.ny = 23;
    p.ymn = -5;
    p.ysiz = 1.5f;
    p.ndmin = 4;
    // Makes the cut fall inside a ring of ties. Around an inner node that lies on a datum there
    // are 1 datum at 0, 4 at 1, 4 at the square root of 2 and 4 at 2: nine are certain, and three
    // of the last four are taken.
    p.ndmax = 12;
    p.radius = 4.5f;
    p.omega = 1.3f;
    const RunResult run = Krige(p, points);
    ASSERT_EQ(run.status, 0) << run.errorText;
    ASSERT_EQ(run.nodes.size(), static_cast<size_t>(p.nx * p.ny));
    int unestimated = 0;
    for (int iy = 0; iy < p.ny; ++iy)
        for (int ix = 0; ix < p.nx; ++ix) {
            const Node expected = Reference(p, points, -6 + 1.5 * ix, -5 + 1.5 * iy);
            const Node& got = run.nodes[iy * p.nx + ix];
            const std::string where = "node " + std::to_string(ix) + "," + std::to_string(iy);
            ExpectRelative(expected.estimate, got.estimate, where + " estimate");
            ExpectRelative(expected.variance, got.variance, where + " variance");
            unestimated += got.estimate == -999;
        }
    EXPECT_GT(unestimated, 0); // the far nodes
    // At least about half of the 483 nodes must carry an estimate, or the comparison would mostly
    // match -999 with -999.
    EXPECT_LT(unestimated, p.nx * p.ny / 2);
}

// ---- Properties

TEST(Okb2dProgram, NodeOnDatumReproducesItWithZeroVariance)
{
    const std::vector<Point> points = { { 0, 0, 3 }, { 2, 1, 7 }, { 1, 2, -4 }, { 5, 5, 10 } };
    // The nugget must make no difference here: the node at (2, 1) is at distance 0 from the second
    // datum, where gamma is 0 whatever the nugget.
    for (float nugget : { 0.0f, 0.7f }) {
        Params p;
        p.nx = 1;
        p.ny = 1;
        p.xmn = 2;
        p.ymn = 1;
        p.nugget = nugget;
        const RunResult run = Krige(p, points);
        ASSERT_EQ(run.status, 0) << run.errorText;
        ASSERT_EQ(run.nodes.size(), 1u);
        EXPECT_NEAR(run.nodes[0].estimate, 7, 1e-9) << "nugget " << nugget;
        EXPECT_NEAR(run.nodes[0].variance, 0, 1e-9) << "nugget " << nugget;
    }
}

TEST(Okb2dProgram, ConstantFieldStaysConstant)
{
    // The weights sum to 1, so equal values must come back whatever the variogram. The 25 places
    // are distinct, because the pair of remainders modulo 11 and 7 repeats only after 77 steps.
    std::vector<Point> points;
    for (int i = 0; i < 25; ++i)
        points.push_back(
            { static_cast<float>((i * 37) % 11), static_cast<float>((i * 13) % 7), 12.5f });
    Params p;
    p.nx = 6;
    p.ny = 5;
    p.xmn = -1;
    p.ymn = -1;
    p.xsiz = 2.3f;
    p.ysiz = 1.9f;
    p.nugget = 0.2f;
    p.omega = 1.5f;
    const RunResult run = Krige(p, points);
    ASSERT_EQ(run.status, 0) << run.errorText;
    ASSERT_EQ(run.nodes.size(), 30u);
    for (const Node& node : run.nodes)
        EXPECT_NEAR(node.estimate, 12.5, 1e-5);
}

TEST(Okb2dProgram, OneDatumWithinRadiusGivesItsValueAndNoneGivesUnestimated)
{
    Params p;
    p.nx = 5;
    p.ny = 1;
    p.xsiz = 10;
    p.radius = 25;
    const RunResult run = Krige(p, { { 0, 0, 4.25f } });
    ASSERT_EQ(run.status, 0) << run.errorText;
    ASSERT_EQ(run.nodes.size(), 5u);
    // Compared exactly: a single datum has weight 1 whatever its distance.
    for (int i = 0; i < 3; ++i) // 0, 10 and 20 from the datum
        EXPECT_EQ(run.nodes[i].estimate, 4.25) << i;
    // With one datum the equations give weight 1 and a multiplier equal to gamma, 0.5 * 20 = 10,
    // and the variance is the sum of the two, 20.
    EXPECT_NEAR(run.nodes[2].variance, 2 * 0.5 * 20, 1e-9); // twice gamma at its distance
    for (int i = 3; i < 5; ++i) {
        EXPECT_EQ(run.nodes[i].estimate, -999) << i;
        EXPECT_EQ(run.nodes[i].variance, -999) << i;
    }
}

TEST(Okb2dProgram, MidpointOfSymmetricDataIsTheirMean)
{
    Params p;
    p.nx = 1;
    p.ny = 1;
    p.xmn = 5;
    p.ymn = 3;
    p.omega = 0.8f;
    // Both data are 4 away from the node at (5, 3), so they share the weight equally for any
    // exponent: (2 + 11) / 2 = 6.5.
    const RunResult run = Krige(p, { { 1, 3, 2 }, { 9, 3, 11 } });
    ASSERT_EQ(run.status, 0) << run.errorText;
    EXPECT_NEAR(run.nodes.at(0).estimate, 6.5, 1e-6);
}

TEST(Okb2dProgram, FewerThanNdminOrSingularSystemIsUnestimated)
{
    const std::vector<Point> points = { { 0, 0, 1 }, { 3, 0, 2 } };
    Params fewer;
    // The single node is at (0, 0), on the first datum, yet it must stay unestimated: ndmin counts
    // before the datum can be reproduced.
    fewer.nx = fewer.ny = 1;
    fewer.ndmin = 3;
    Params flat; // gamma identically 0: the system of two data has no unique solution
    flat.nx = flat.ny = 1;
    flat.c = 0;
    for (const Params& p : { fewer, flat }) {
        const RunResult run = Krige(p, points);
        ASSERT_EQ(run.status, 0) << run.errorText;
        EXPECT_EQ(run.nodes.at(0).estimate, -999);
        EXPECT_EQ(run.nodes.at(0).variance, -999);
    }
}

// Rows that must take no part leave the grid file byte for byte as without them.
TEST(Okb2dProgram, TrimmedRowsAndDuplicatePlacesTakeNoPart)
{
    const std::vector<Point> base = { { 0, 0, 1 }, { 4, 1, 3 }, { 1, 5, 2 }, { 6, 6, 8 } };
    struct Case
    {
        const char* name;
        std::vector<Point> points;
    };
    // 1e30 lies above the upper trimming limit of 1.0e21. In both cases the rows that remain are
    // those of base in the same order, which the comparison of whole files needs, as another order
    // could change the last digits.
    const Case cases[] = {
        { "1E+30 rows",
            { { 0, 0, 1 }, { 2, 2, 1e30f }, { 4, 1, 3 }, { 1, 5, 2 }, { 6, 6, 8 },
                { 3, 3, 1e30f } } },
        { "duplicates, the first kept",
            { { 0, 0, 1 }, { 4, 1, 3 }, { 0, 0, 50 }, { 1, 5, 2 }, { 6, 6, 8 }, { 4, 1, -7 } } },
    };
    Params p;
    p.nx = 4;
    p.ny = 4;
    p.xsiz = 2;
    p.ysiz = 2;
    const RunResult expected = Krige(p, base);
    ASSERT_EQ(expected.status, 0) << expected.errorText;
    for (const Case& c : cases) {
        const RunResult run = Krige(p, c.points);
        ASSERT_EQ(run.status, 0) << c.name << run.errorText;
        EXPECT_EQ(run.output, expected.output) << c.name;
    }
    // The value 1 shows that the first of the two rows was used, not the later 50 or a mean of
    // both.
    EXPECT_EQ(expected.nodes.at(0).estimate, 1); // the node on the duplicated place

    // The limits: a value equal to tmin is used, one equal to tmax is not.
    Params trimmed = p;
    // The values of base are 1, 3, 2 and 8, so these limits leave out the last point alone, and
    // the result must equal a run on the first three.
    trimmed.trimming = "1   8";
    const RunResult limits = Krige(trimmed, base);
    ASSERT_EQ(limits.status, 0) << limits.errorText;
    EXPECT_EQ(limits.output, Krige(p, { base[0], base[1], base[2] }).output);
}

// A datum on every node reproduces itself, so the records show the node order: y outer, x inner.
TEST(Okb2dProgram, NodesRunRowByRowFromTheFirstCorner)
{
    for (const auto& [nx, ny] : { std::pair { 3, 2 }, std::pair { 1, 3 }, std::pair { 4, 1 } }) {
        Params p;
        p.nx = nx;
        p.ny = ny;
        p.xmn = 100;
        p.xsiz = 10;
        p.ymn = 50;
        p.ysiz = 5;
        std::vector<Point> points;
        // The rows are listed from the top down, so with more than one row the data order differs
        // from the node order, and records that merely followed the data would fail. In the 3 x 2
        // grid, node (2, 1) is record 5 and must hold 21.
        for (int iy = ny - 1; iy >= 0; --iy)
            for (int ix = 0; ix < nx; ++ix)
                points.push_back({ 100.0f + 10 * ix, 50.0f + 5 * iy, 10.0f * ix + iy });
        const RunResult run = Krige(p, points);
        ASSERT_EQ(run.status, 0) << run.errorText;
        ASSERT_EQ(run.nodes.size(), static_cast<size_t>(nx * ny));
        for (int iy = 0; iy < ny; ++iy)
            for (int ix = 0; ix < nx; ++ix)
                EXPECT_NEAR(run.nodes[iy * nx + ix].estimate, 10.0 * ix + iy, 1e-6)
                    << nx << "x" << ny << " node " << ix << "," << iy;
    }
}

// Of 40 data the node uses the 16 nearest: the same estimate as from those 16 alone.
TEST(Okb2dProgram, UsesTheNdmaxNearestData)
{
    std::vector<Point> all;
    // The distance from the node at the origin grows with i, from 1 to 20.5, so the index order is
    // the order of distance and all 40 are within the radius of 100.
    for (int i = 0; i < 40; ++i) {
        const float angle = 0.7f * i;
        const float r = 1.0f + 0.5f * i;
        all.push_back({ r * std::cos(angle), r * std::sin(angle), static_cast<float>(i % 7) });
    }
    Params p;
    p.nx = p.ny = 1;
    const RunResult run = Krige(p, all);
    std::vector<Point> nearest(all.begin(), all.begin() + 16); // sorted by distance already
    // The reversed list shows too that the order of the data does not matter beyond rounding.
    std::reverse(nearest.begin(), nearest.end());
    // Changed only after the first run, which needs the default of 16. From here on the limit cuts
    // nothing, neither from the 16 data nor from the 40 further down.
    p.ndmax = 40;
    const RunResult alone = Krige(p, nearest);
    ASSERT_EQ(run.status, 0) << run.errorText;
    ASSERT_EQ(alone.status, 0) << alone.errorText;
    EXPECT_NEAR(run.nodes.at(0).estimate, alone.nodes.at(0).estimate, 1e-5);
    EXPECT_NEAR(run.nodes.at(0).variance, alone.nodes.at(0).variance, 1e-5);
    const RunResult every = Krige(p, all);
    // Guards the test itself: if all 40 data gave the same estimate as 16, the agreement above
    // would prove nothing.
    EXPECT_GT(std::abs(every.nodes.at(0).estimate - run.nodes.at(0).estimate), 1e-6);
}

// ---- The parameter file as the map writes it, and the grid file's layout

TEST(Okb2dProgram, RunsTheMapsParameterFileUnchanged)
{
    TempFolder folder;
    folder.Write("okb2d.par",
        std::string(23, ' ') + "Parameters for OKB2D\r\n" + std::string(23, ' ')
            + "********************\r\nSTART OF PARAMETERS:\r\nisoline.am\r\n1   2   3\r\n"
              "-1.0e21   1.0e21\r\nokb2d.out\r\n3\r\nokb2d.dbg\r\n 51   0  40\r\n"
              " 51   0  40\r\n1   1\r\n1   16\r\n 2000\r\n1   0.0\r\n"
              "4   1.0    0.5   0.00   1.00\r\n");
    // Two single points are added to a lattice of step 100, whose values are 0.001 (x + 2 y). The
    // lattice corner (2000, 0) gets 1e30 and is trimmed, so the node there has to be estimated
    // from other data.
    std::vector<Point> points = { { 733.5f, 1210.25f, 3.5f }, { 1500, 400, 1.25f } };
    for (int i = 0; i <= 20; ++i)
        for (int j = 0; j <= 20; ++j)
            points.push_back({ 100.0f * i, 100.0f * j,
                (i == 20 && j == 0) ? 1e30f : 0.001f * (100.0f * i + 2.0f * 100 * j) });
    folder.Write("isoline.am", Join(DataLines(points)));
    // An old grid must be overwritten, not appended to or kept; the header and node count below
    // would show it.
    folder.Write("okb2d.out", "a stale grid\r\n");
    const RunResult run = RunIn(folder);
    ASSERT_EQ(run.status, 0) << run.errorText;
    EXPECT_EQ(run.errorText, "");
    EXPECT_EQ(run.header,
        (std::vector<std::string> {
            "Ordinary kriging estimates", "2", "Estimate", "EstimationVariance" }));
    ASSERT_EQ(run.nodes.size(), 51u * 51u);
    // The node at (200, 600) lies on a lattice point: its value comes back with variance 0.
    const Node& onPoint = run.nodes[15 * 51 + 5];
    EXPECT_NEAR(onPoint.estimate, 0.001 * (200 + 1200), 1e-6);
    EXPECT_NEAR(onPoint.variance, 0, 1e-6);
    for (const Node& node : run.nodes)
        EXPECT_NE(node.estimate, -999);
    EXPECT_NE(run.output.find("\r\n"), std::string::npos);

    // Named on the command line, a parameter file of another name runs alike.
    folder.Write("map.par", folder.Read("okb2d.par"));
    // Emptied so that a program that ignored its argument would read this file and be refused. The
    // grid of the first run is still in the folder, so the status has to be checked before the
    // outputs are compared.
    folder.Write("okb2d.par", "");
    const RunResult named = RunIn(folder, "map.par");
    ASSERT_EQ(named.status, 0) << named.errorText;
    EXPECT_EQ(named.output, run.output);
}

// Any text may follow the items of a line, and any lines may precede the start line.
TEST(Okb2dProgram, ParameterLinesMayCarryTextAfterTheirItems)
{
    const std::vector<Point> points = { { 0, 0, 1 }, { 4, 1, 3 }, { 1, 5, 2 }, { 6, 6, 8 } };
    Params p;
    p.nx = 4;
    p.ny = 3;
    p.xsiz = 2;
    p.ysiz = 2.5f;
    p.nugget = 0.25f;
    const RunResult plain = Krige(p, points);
    ASSERT_EQ(plain.status, 0) << plain.errorText;

    auto lines = p.Lines();
    // Starts at the fourth line, after the start line. The added text holds numbers, so a reader
    // that took more items than a line has would change the result, and the file names must end at
    // their first space.
    for (size_t i = 3; i < lines.size(); ++i)
        lines[i] += "    \\ item " + std::to_string(i + 1) + ", 7 8 9";
    // Inserted after the loop, so that the loop's index still matches the original lines. It goes
    // between the titles and the start line, which then has to be found by its text and not by its
    // position.
    lines.insert(lines.begin() + 2, "a free line, 12 13");
    TempFolder folder;
    folder.Write("okb2d.par", Join(lines));
    folder.Write("isoline.am", Join(DataLines(points)));
    const RunResult commented = RunIn(folder);
    ASSERT_EQ(commented.status, 0) << commented.errorText;
    EXPECT_EQ(commented.output, plain.output);
}

// ---- Errors: exit status 1, one line naming the file and line, and no grid file left behind.

TEST(Okb2dProgram, MalformedFilesAreRefusedWithFileAndLine)
{
    struct Case
    {
        const char* name;
        int parLine; // 1-based line of the parameter file to replace (0: none)
        std::string parText; // its new text ("<cut>": the file ends before it)
        int dataLine;
        std::string dataText;
        std::string message; // the file and line the message must name
    };
    const Case cases[] = {
        { "no start line", 3, "START PARAMETERS", 0, "", "okb2d.par, line 17" },
        { "file ends early", 11, "<cut>", 0, "", "okb2d.par, line 11" },
        { "column not a number", 5, "1 two 3", 0, "", "okb2d.par, line 5" },
        { "column beyond the data", 5, "1 2 4", 0, "", "okb2d.par, line 5" },
        { "trimming not a number", 6, "-1e21 big", 0, "", "okb2d.par, line 6" },
        { "grid count 0", 10, " 0 0 1", 0, "", "okb2d.par, line 10" },
        { "grid line short", 11, " 3 0", 0, "", "okb2d.par, line 11" },
        { "more nodes than a map can use", 11, " 1000000 0 1", 0, "",
            "more than 1000000 grid nodes" },
        { "block discretisation", 12, "2 2", 0, "", "okb2d.par, line 12" },
        { "ndmax 0", 13, "1 0", 0, "", "okb2d.par, line 13" },
        { "radius 0", 14, "0", 0, "", "okb2d.par, line 14" },
        { "no structure", 15, "0 0.0", 0, "", "okb2d.par, line 15" },
        { "spherical type", 16, "1 1.0 0.5 0 1", 0, "", "okb2d.par, line 16" },
        { "power 2", 16, "4 2.0 0.5 0 1", 0, "", "okb2d.par, line 16" },
        { "anisotropic", 16, "4 1.0 0.5 0 0.5", 0, "", "okb2d.par, line 16" },
        { "empty parameter file", 1, "<cut>", 0, "", "okb2d.par, line 1" },
        { "count not a number", 0, "", 2, "three", "isoline.am, line 2" },
        { "count 0", 0, "", 2, "0", "isoline.am, line 2" },
        { "value not a number", 0, "", 7, "1 2 x", "isoline.am, line 7" },
        { "short last row", 0, "", 8, "1 2", "isoline.am, line 8" },
        { "data names cut", 0, "", 4, "<cut>", "isoline.am, line 4" },
    };
    for (const Case& c : cases) {
        // Each case starts from a valid pair of files and spoils one line of one of them, so the
        // refusal can have no other cause.
        auto par = Params {}.Lines();
        auto data = DataLines({ { 0, 0, 1 }, { 1, 1, 2 }, { 2, 0, 3 } });
        if (c.parLine > 0) {
            if (c.parText == "<cut>")
                par.resize(c.parLine - 1);
            else
                par[c.parLine - 1] = c.parText;
        }
        if (c.dataLine > 0) {
            if (c.dataText == "<cut>")
                data.resize(c.dataLine - 1);
            else
                data[c.dataLine - 1] = c.dataText;
        }
        TempFolder folder;
        folder.Write("okb2d.par", Join(par));
        folder.Write("isoline.am", Join(data));
        // Planted so that the check for no grid file proves removal: after a refused run, an old
        // grid could be taken for the new result.
        folder.Write("okb2d.out", "a stale grid\r\n");
        const RunResult run = RunIn(folder);
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_NE(run.errorText.find(c.message), std::string::npos)
            << c.name << ": " << run.errorText;
        // Join is not involved here: one LF in the whole of standard error means a single message
        // line.
        EXPECT_EQ(std::count(run.errorText.begin(), run.errorText.end(), '\n'), 1) << c.name;
        EXPECT_FALSE(run.outputExists) << c.name;
    }
}

TEST(Okb2dProgram, MissingFilesAreRefused)
{
    TempFolder folder;
    folder.Write("okb2d.out", "a stale grid\r\n");
    // Both inputs are absent, and the parameter file is the one that must be named.
    const RunResult noParams = RunIn(folder);
    EXPECT_EQ(noParams.status, 1);
    EXPECT_NE(noParams.errorText.find("okb2d.par"), std::string::npos) << noParams.errorText;
    EXPECT_FALSE(noParams.outputExists);

    folder.Write("okb2d.par", Join(Params {}.Lines()));
    // Written again, because the first run has to have removed it.
    folder.Write("okb2d.out", "a stale grid\r\n");
    const RunResult noData = RunIn(folder);
    EXPECT_EQ(noData.status, 1);
    EXPECT_NE(noData.errorText.find("isoline.am"), std::string::npos) << noData.errorText;
    EXPECT_FALSE(noData.outputExists);
}

} // namespace
