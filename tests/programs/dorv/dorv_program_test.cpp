// DORV-v2 as a program: runs the built executable in a temporary folder on small input files and
// compares its report number by number with independent solutions.
#include "core/exchange/dorvfiles.h"
#include "tests/support/tempfolder.h"

#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quelmora::dorv {
namespace {

using quelmora::testing::TempFolder;
using Lines = std::vector<std::string>;

struct RunResult
{
    int status = -1;
    Lines records; // the records of the output file
    bool outputExists = false;
    std::string errorText; // what the program wrote on standard error
};

std::string Join(const Lines& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

Lines SplitRecords(const std::string& text)
{
    Lines records;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            records.push_back(text.substr(start));
            break;
        }
        records.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return records;
}

// Runs the program in the folder (which already holds its files), killed after the given seconds
// (status 137) when it has not ended by then.
RunResult RunIn(const TempFolder& folder, int seconds = 120)
{
    const std::string command = "cd '" + folder.path() + "' && exec timeout -s KILL "
        + std::to_string(seconds) + " '" + DORV_EXECUTABLE + "' 2>stderr.txt >/dev/null";
    const int raw = std::system(command.c_str());
    RunResult run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.outputExists = folder.Exists(DorvOutputFileName);
    run.records = SplitRecords(folder.Read(DorvOutputFileName));
    run.errorText = folder.Read("stderr.txt");
    return run;
}

RunResult RunInput(const Lines& input, const std::string& name = DorvInputFileName)
{
    TempFolder folder;
    folder.Write(name, Join(input));
    return RunIn(folder);
}

double Number(const std::string& field)
{
    std::string text;
    for (char c : field)
        if (c != ' ')
            text += (c == 'D' ? 'E' : c);
    double value = NAN;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The numbers of a table row (fields of 11 columns, as written).
std::vector<double> RowNumbers(const std::string& record)
{
    std::vector<double> numbers;
    size_t pos = 0;
    while ((pos = record.find_first_not_of(' ', pos)) != std::string::npos) {
        const size_t end = record.find(' ', pos);
        const std::string field
            = record.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (field != "****")
            numbers.push_back(Number(field));
        pos = end;
    }
    return numbers;
}

bool IsRow(const std::string& record)
{
    return record.size() > 4 && record.find("D") != std::string::npos
        && record.find_first_of("0123456789") != std::string::npos
        && record.find("TIME") == std::string::npos && record.find("PROGRAM") == std::string::npos;
}

std::vector<std::vector<double>> Rows(const Lines& records)
{
    std::vector<std::vector<double>> rows;
    for (const auto& record : records)
        if (IsRow(record))
            rows.push_back(RowNumbers(record));
    return rows;
}

// The Theis well function W(u) = E1(u) = -Ei(-u).
double Theis(double u) { return -std::expint(-u); }

constexpr double Pi = 3.141592653589793;

// A confined aquifer (b 100, K 1, Ss 1E-5: T 100, S 1E-3), a fully penetrating pumped well of
// radius 0.01 pumping 1000, its drawdown at time 1, and a fully penetrating observation well at
// 10 with three given times. Index i holds physical line i + 1.
Lines ConfinedInput()
{
    return {
        "confined, fully penetrating",
        "DIMENSIONAL",
        "CONFINED",
        "100. 1. 1. 1e-5 0.2",
        "0 0",
        "",
        "1 0",
        "0.0 0 0",
        "1",
        "1.0D-10 1.D-6 100 30 12",
        "1 0 1",
        "1000. 0.01 0.01 0 100. 0",
        "1 1",
        "1.0",
        "1",
        "o1 1 0",
        "10 0 100 0 0 0",
        "3 1",
        "0.001",
        "0.1",
        "10",
    };
}

const Lines H2 = { "", "                 CALCULATED", "      TIME        DRAWDOWN",
    "      ----       ----------" };
const Lines Notice = { "", "", "             ****   DRAWDOWN NOT CALCULATED   ****" };

TEST(DorvProgram, ConfinedFullyPenetratingMatchesTheis)
{
    const RunResult run = RunInput(ConfinedInput());
    ASSERT_EQ(run.status, 0) << run.errorText;
    // Pumped-well table, then the observation well's table, each with its header.
    ASSERT_EQ(run.records.size(), 4u + 1u + 4u + 3u);
    EXPECT_EQ(Lines(run.records.begin(), run.records.begin() + 4), H2);
    EXPECT_EQ(Lines(run.records.begin() + 5, run.records.begin() + 9), H2);
    const auto rows = Rows(run.records);
    ASSERT_EQ(rows.size(), 4u);
    const double scale = 1000.0 / (4 * Pi * 100.0);
    const double radii[] = { 0.01, 10, 10, 10 };
    const double times[] = { 1.0, 0.001, 0.1, 10 };
    for (size_t k = 0; k < rows.size(); ++k) {
        ASSERT_EQ(rows[k].size(), 2u);
        EXPECT_NEAR(rows[k][0], times[k], 1e-4 * times[k]);
        const double theis = scale * Theis(radii[k] * radii[k] * 1e-3 / (4 * 100.0 * times[k]));
        EXPECT_NEAR(rows[k][1], theis, 2e-3 * theis) << "row " << k;
    }
}

TEST(DorvProgram, TypeCurveGeneratedTimesFollowTheis)
{
    // Dimensionless run: NOX 2, NLC 3 gives 7 times by factors sqrt(10), the largest TDLAST; the
    // pumped well and two observation wells share one header.
    const Lines input = {
        "type curve",
        "TYPE CURVE",
        "CONFINED   and more words after column 11",
        "100. 1. 0.001",
        "0 0",
        "",
        "100. 3 2",
        "1",
        "1.0D-10 1.D-6 100 30 12",
        "1 0 1",
        "0.01 0 100. 0 0",
        "2",
        "o1 1 0",
        "1000 0 100 0 0",
        "o2 1 0",
        "2000 0 100 0 0",
    };
    const RunResult run = RunInput(input);
    ASSERT_EQ(run.status, 0) << run.errorText;
    const Lines h1 = { "", "   DIMENSIONLESS TIME   DIMENSIONLESS DRAWDOWN",
        "       (TDRDSQ)                  (HD)", "   ------------------   ----------------------" };
    ASSERT_EQ(run.records.size(), 4u + 3u * 7u);
    EXPECT_EQ(Lines(run.records.begin(), run.records.begin() + 4), h1);
    const auto rows = Rows(run.records);
    ASSERT_EQ(rows.size(), 21u);
    for (int well = 0; well < 3; ++well) {
        for (int k = 0; k < 7; ++k) {
            const auto& row = rows[well * 7 + k];
            const double tdrdsq = 100.0 * std::pow(10.0, -(6 - k) / 2.0);
            EXPECT_NEAR(row[0], tdrdsq, 1e-4 * tdrdsq);
            if (well == 0)
                continue; // the pumped well of finite radius is not a line source
            const double theis = Theis(1.0 / (4.0 * tdrdsq));
            EXPECT_NEAR(row[1], theis, 2e-3 * theis + 1e-4) << "well " << well << " row " << k;
        }
    }
}

// Hantush (1961): late-time drawdown of a partially penetrating well at a piezometer,
// s = Q / (4 pi T) [W(u) + f], f = 4b / (pi (l - d)) sum 1/n (sin(n pi l / b) - sin(n pi d / b))
// cos(n pi z / b) K0(n pi r / b), isotropic aquifer, depths below the top.
double HantushLate(double u, double r, double b, double d, double l, double z)
{
    double f = 0;
    for (int n = 1; n <= 400; ++n) {
        const double a = n * Pi / b;
        f += (std::sin(a * l) - std::sin(a * d)) * std::cos(a * z) * std::cyl_bessel_k(0.0, a * r)
            / n;
    }
    return Theis(u) + 4.0 * b / (Pi * (l - d)) * f;
}

TEST(DorvProgram, ConfinedPartialPenetrationMatchesHantushAndScreenAverages)
{
    // Screen 20..40 m of a 100 m aquifer; a piezometer at 30 m depth and 20 m distance and a
    // 0.02 m observation screen around the same point must agree with each other and, late, with
    // Hantush's partial-penetration correction.
    Lines input = ConfinedInput();
    input[10] = "0 0 0";
    input[11] = "1000. 0.01 0.01 20 40 0";
    input[12] = "0 0";
    input[13] = "2";
    input[14] = "p1 2 0";
    input[15] = "20 0 0 30 0 0";
    input[16] = "2 1";
    input[17] = "10";
    input[18] = "100";
    input.resize(19);
    input.insert(input.end(), { "s1 0 0", "20 29.99 30.01 0 0 0", "2 1", "10", "100" });
    const RunResult run = RunInput(input);
    ASSERT_EQ(run.status, 0) << run.errorText;
    const auto rows = Rows(run.records);
    ASSERT_EQ(rows.size(), 4u);
    const double scale = 1000.0 / (4 * Pi * 100.0);
    for (int k = 0; k < 2; ++k) {
        const double t = k == 0 ? 10.0 : 100.0;
        const double expected
            = scale * HantushLate(20.0 * 20.0 * 1e-3 / (400.0 * t), 20, 100, 20, 40, 30);
        EXPECT_NEAR(rows[k][1], expected, 2e-3 * expected) << t;
        EXPECT_NEAR(rows[2 + k][1], rows[k][1], 1e-3 * rows[k][1]) << t;
    }
}

// A water-table aquifer (b 100, K 1, Ss 1E-6: T 100, S 1E-4; Sy 0.1), fully penetrating wells,
// instantaneous drainage. Near the well (beta = 1E-6) the early drawdown is Theis with S; far
// from it (beta = 0.09) the late drawdown is Theis with Sy.
TEST(DorvProgram, WaterTableEarlyAndLateMatchTheis)
{
    const Lines input = {
        "water table",
        "DIMENSIONAL",
        "WATER TABLE",
        "100. 1. 1. 1e-6 0.1",
        "0 0",
        "",
        "1 0",
        "0 0 0",
        "1",
        "1.0D-10 1.D-5 100 30 12",
        "1 0 0",
        "1. 0.001 0.001 0 100. 0",
        "0 0",
        "2",
        "near 1 0",
        "0.1 0 100 0 0 0",
        "2 1",
        "3e-9",
        "1e-8",
        "far 1 0",
        "30 0 100 0 0 0",
        "2 1",
        "300",
        "10000",
    };
    const RunResult run = RunInput(input);
    ASSERT_EQ(run.status, 0) << run.errorText;
    const auto rows = Rows(run.records);
    ASSERT_EQ(rows.size(), 4u);
    const double scale = 1.0 / (4 * Pi * 100.0);
    const double near[] = { 3e-9, 1e-8 };
    for (int k = 0; k < 2; ++k) {
        const double theis = scale * Theis(0.1 * 0.1 * 1e-4 / (400.0 * near[k]));
        EXPECT_NEAR(rows[k][1], theis, 3e-3 * theis) << "early " << near[k];
    }
    const double far[] = { 300, 10000 };
    for (int k = 0; k < 2; ++k) {
        const double theis = scale * Theis(30.0 * 30.0 * 0.1 / (400.0 * far[k]));
        EXPECT_NEAR(rows[2 + k][1], theis, 2e-3 * theis) << "late " << far[k];
    }
}

TEST(DorvProgram, TimeZeroAndTinyDrawdownsAreZero)
{
    Lines input = ConfinedInput();
    input[17] = "3 1";
    input[18] = "0";
    input[19] = "1e-9";
    input[20] = "1";
    const RunResult run = RunInput(input);
    ASSERT_EQ(run.status, 0) << run.errorText;
    const auto rows = Rows(run.records);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1], (std::vector<double> { 0.0, 0.0 }));
    EXPECT_EQ(rows[2][1], 0.0);
    EXPECT_GT(rows[3][1], 1.0);
    EXPECT_EQ(run.records[9], "  0.0000D+00     0.0000D+00");
    EXPECT_EQ(run.records[10], "  0.1000D-08     0.0000D+00");
}

TEST(DorvProgram, TablesAreSizedFromTheInput)
{
    Lines input = ConfinedInput();
    input.resize(17);
    input.push_back("250 1");
    for (int i = 1; i <= 250; ++i)
        input.push_back(std::to_string(i) + ".");
    RunResult run = RunInput(input);
    ASSERT_EQ(run.status, 0) << run.errorText;
    EXPECT_EQ(Rows(run.records).size(), 1u + 250u);

    input = ConfinedInput();
    input[6] = "0 0";
    input[7] = "100. 8 30"; // 241 generated times
    input.erase(input.begin() + 12, input.begin() + 14);
    input.resize(15);
    run = RunInput(input);
    ASSERT_EQ(run.status, 0) << run.errorText;
    const auto rows = Rows(run.records);
    ASSERT_EQ(rows.size(), 2u * 241u);
    EXPECT_NEAR(rows.back()[0], 100.0, 1e-3);
    EXPECT_NEAR(rows[241][0], 1e-6, 1e-10);
}

TEST(DorvProgram, MeasuredDrawdownsGiveRelativeErrors)
{
    Lines input = ConfinedInput();
    input[6] = "1 1";
    input[13] = "1.0 0";
    input.resize(18);
    input.insert(input.end(), { "0.001 -1", "0.1 5.0", "10 0" });
    const RunResult run = RunInput(input);
    ASSERT_EQ(run.status, 0) << run.errorText;
    const Lines h3 = { "", std::string(48, ' ') + "RELATIVE",
        "                  MEASURED      CALCULATED       ERROR",
        "      TIME        DRAWDOWN       DRAWDOWN       (PERCENT)",
        "      ----       ----------     ----------     ---------- " };
    EXPECT_EQ(Lines(run.records.begin(), run.records.begin() + 5), h3);
    // Pumped well: measured 0 gives the marker; observation well: the negative one has no row.
    ASSERT_EQ(run.records.size(), 5u + 1u + 5u + 2u);
    EXPECT_EQ(run.records[5].substr(27), "     0.1713D+02        ****");
    const auto measured = RowNumbers(run.records[11]);
    ASSERT_EQ(measured.size(), 4u);
    EXPECT_EQ(measured[1], 5.0);
    EXPECT_NEAR(measured[3], (5.0 - measured[2]) * 100.0 / 5.0, 1e-2);
    EXPECT_NE(run.records[12].find("****"), std::string::npos);
}

TEST(DorvProgram, NoticesAndSkippedWells)
{
    // IPUMP 0 (left by a slash) gives the notice for the pumped well; an observation well with
    // NTSOB 0 gets the notice; a pumped well with NTSPW 0 gives nothing at all.
    Lines input = ConfinedInput();
    input[10] = "1 0 /";
    input[17] = "0 1";
    input.resize(18);
    RunResult run = RunInput(input);
    ASSERT_EQ(run.status, 0) << run.errorText;
    Lines expected = Notice;
    expected.insert(expected.end(), Notice.begin(), Notice.end());
    EXPECT_EQ(run.records, expected);

    input = ConfinedInput();
    input[12] = "0 1";
    input.erase(input.begin() + 13);
    run = RunInput(input);
    ASSERT_EQ(run.status, 0) << run.errorText;
    EXPECT_EQ(run.records.size(), 4u + 3u);
    EXPECT_EQ(Lines(run.records.begin(), run.records.begin() + 4), H2);
}

TEST(DorvProgram, SeriesLimitNoticeLandsBetweenHeaderAndRows)
{
    Lines input = ConfinedInput();
    input[9] = "1.0D-10 1.D-6 1 30 12";
    input[10] = "0 0 1";
    input[11] = "1000. 0.01 0.01 20 40 0";
    input[12] = "2 1";
    input[13] = "1.0";
    input.insert(input.begin() + 14, "10.0");
    input[15] = "0";
    input.resize(16);
    const RunResult run = RunInput(input);
    ASSERT_EQ(run.status, 0) << run.errorText;
    const std::string notice = "PROGRAM CONTINUES TO NEXT TIME STEP BECAUSE NNN EXCEEDS NMAX.";
    ASSERT_EQ(run.records.size(), 4u + 2u + 2u);
    EXPECT_EQ(run.records[4], notice);
    EXPECT_EQ(run.records[5], notice);
    EXPECT_TRUE(IsRow(run.records[6]));
}

TEST(DorvProgram, InputFoundWhateverItsCase)
{
    const RunResult run = RunInput(ConfinedInput(), "inp.w");
    EXPECT_EQ(run.status, 0) << run.errorText;
    EXPECT_EQ(Rows(run.records).size(), 4u);
}

// The input is read whole, up to a bound: an input linked to an endless device ends the run.
TEST(DorvProgram, EndlessInputIsRefused)
{
    TempFolder folder;
    ASSERT_EQ(::symlink("/dev/zero", (folder.path() + DorvInputFileName).c_str()), 0);
    const RunResult run = RunIn(folder, 30);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errorText.find("is larger than"), std::string::npos) << run.errorText;
}

// An input the program refuses before reading a line (missing, a folder, larger than its bound)
// takes the report of an earlier run with it: the caller must not read that as this run's.
TEST(DorvProgram, RefusedInputsLeaveNoEarlierReport)
{
    const struct
    {
        const char* name;
        void (*make)(const TempFolder&);
        const char* says;
    } cases[] = {
        { "missing", [](const TempFolder&) {}, "cannot open" },
        { "a folder",
            [](const TempFolder& f) {
                std::filesystem::create_directory(f.path() + DorvInputFileName);
            },
            "cannot read" },
        { "linked to an endless device",
            [](const TempFolder& f) {
                std::filesystem::create_symlink("/dev/zero", f.path() + DorvInputFileName);
            },
            "is larger than" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.Write(DorvOutputFileName, "old table\r\n");
        c.make(folder);
        const RunResult run = RunIn(folder, 30);
        EXPECT_EQ(run.status, 2);
        EXPECT_FALSE(run.outputExists);
        EXPECT_NE(run.errorText.find(c.says), std::string::npos) << run.errorText;
    }
}

TEST(DorvProgram, ReadErrorNamesTheLine)
{
    Lines input = ConfinedInput();
    input[12] = "1. 1"; // a decimal point in an integer
    const RunResult run = RunInput(input);
    EXPECT_EQ(run.status, 1);
    const Lines expected = {
        " Aborting due to error in line from input file:     13",
        "1. 1" + std::string(76, ' '),
        " While attempting to read variables NTSPW IRUN" + std::string(29, ' '),
        " Check for incorrect positions or data types...",
    };
    EXPECT_EQ(run.records, expected);
}

TEST(DorvProgram, AbnormalEndsLeaveNoStaleReport)
{
    // A line short of values: the old report is gone, the status says abnormal end.
    {
        TempFolder folder;
        folder.Write(DorvOutputFileName, "old table\r\n");
        Lines input = ConfinedInput();
        input[3] = "100. 1. 1.";
        folder.Write(DorvInputFileName, Join(input));
        const RunResult run = RunIn(folder);
        EXPECT_EQ(run.status, 2);
        ASSERT_EQ(run.records.size(), 1u);
        EXPECT_EQ(run.records[0].rfind(" PROGRAM ENDED ABNORMALLY: ", 0), 0u) << run.records[0];
        EXPECT_FALSE(run.errorText.empty());
    }
    // The input ends inside the observation well, or right after the pumped well: the pumped
    // well's table stays, and the report says the run did not end there normally.
    for (const size_t kept : { 19u, 15u }) {
        Lines input = ConfinedInput();
        input.resize(kept);
        const RunResult run = RunInput(input);
        EXPECT_EQ(run.status, 2) << kept;
        EXPECT_EQ(Rows(run.records).size(), 1u) << kept;
        ASSERT_FALSE(run.records.empty());
        EXPECT_EQ(run.records.back().rfind(" PROGRAM ENDED ABNORMALLY: ", 0), 0u)
            << run.records.back();
        EXPECT_FALSE(run.errorText.empty());
    }
    // No input at all: nothing is written.
    {
        TempFolder folder;
        const RunResult run = RunIn(folder);
        EXPECT_EQ(run.status, 2);
        EXPECT_FALSE(run.outputExists);
        EXPECT_FALSE(run.errorText.empty());
    }
}

TEST(DorvProgram, WaterTableRootSearchFailureStopsTheRun)
{
    // A drainage constant of 0 leaves the root equation without a root: the pumped well's header
    // is written, its rows never are.
    Lines input = ConfinedInput();
    input[1] = "TYPE CURVE";
    input[2] = "WATER TABLE";
    input[3] = "100. 1. 0.001";
    input[4] = "1 1";
    input[5] = "0.0";
    input[6] = "10. 1 1";
    input.erase(input.begin() + 7);
    input[8] = "1.0D-10 1.D-6 100 30 12";
    input[10] = "0.01 0 100. 0 0";
    input[11] = "0";
    input.resize(12);
    const RunResult run = RunInput(input);
    EXPECT_EQ(run.status, 1) << run.errorText;
    ASSERT_EQ(run.records.size(), 5u);
    EXPECT_EQ(run.records[4], " PROGRAM STOPPED BECAUSE NEWTON-RAPHSON ITERATIONS EXCEED 100");
}

// A water-table aquifer (b 10, K 1 and 0.1, Ss 1E-5, Sy 0.2) pumped through a screen 2..8 m with
// wellbore storage; an observation screen 3..6 m at 5 m. Lines 9 and 10 choose the inversion.
Lines WaterTableInput(const std::string& drainage, const std::string& characteristics,
    const std::string& solution, const std::string& variables)
{
    return {
        "",
        "DIMENSIONAL",
        "WATER TABLE",
        "10 1 0.1 1e-5 0.2",
        drainage,
        characteristics,
        "1 0",
        "0.0 0 0",
        solution,
        variables,
        "0 1 1",
        "1. 0.1 0.1 2 8 0",
        "4 1",
        "0",
        "0.001",
        "0.1",
        "1",
        "1",
        "o1 0 0",
        "5 3 6 0 0 0",
        "3 1",
        "0.001",
        "0.1",
        "1",
    };
}

TEST(DorvProgram, DeHoogAndStehfestAgreeForInstantaneousDrainage)
{
    const RunResult stehfest = RunInput(WaterTableInput("0 0", "", "1", "1.0D-10 1.D-6 100 30 12"));
    const RunResult deHoog = RunInput(WaterTableInput("0 0", "", "2", "1.0D-10 1.D-4  30  6  3"));
    ASSERT_EQ(stehfest.status, 0) << stehfest.errorText;
    ASSERT_EQ(deHoog.status, 0) << deHoog.errorText;
    const auto a = Rows(stehfest.records), b = Rows(deHoog.records);
    ASSERT_EQ(a.size(), 7u);
    ASSERT_EQ(b.size(), 7u);
    EXPECT_EQ(b[0], (std::vector<double> { 0.0, 0.0 })); // time 0
    for (size_t k = 1; k < a.size(); ++k) {
        EXPECT_EQ(a[k][0], b[k][0]);
        EXPECT_GT(b[k][1], 0.0);
        EXPECT_NEAR(b[k][1], a[k][1], 1e-3 * a[k][1]) << "row " << k;
    }
}

TEST(DorvProgram, UnsaturatedZoneDrainageAsTheCoreWritesIt)
{
    // The pumped-well input as the analytical core writes it, with the default unsaturated zone.
    const Lines pumped = {
        "",
        "DIMENSIONAL",
        "WATER TABLE",
        " 10  1  .1  1E-05  .2",
        "2 0",
        " 5  30  100  10",
        "1 0",
        "0.0 0 0",
        "2",
        "1.0D-10 1.D-4  30  6  3",
        "0 1 1",
        "1.  .1  .1  2  8  0",
        "1 1",
        " .5",
        "0",
    };
    TempFolder folder;
    folder.Write("inp.w", Join(pumped));
    const RunResult run = RunIn(folder);
    ASSERT_EQ(run.status, 0) << run.errorText;
    ASSERT_EQ(run.records.size(), 5u);
    EXPECT_EQ(Lines(run.records.begin(), run.records.begin() + 4), H2);
    // The core takes the drawdown from column 15 of the row after the dashes.
    const double drawdown = Number(run.records[4].substr(14));
    EXPECT_FALSE(folder.Exists("BESSEL.W"));

    // Drainage from the unsaturated zone lags behind instantaneous drainage: more drawdown, and
    // the same within a few per cent once the zone drains fast (equal exponents, closed form).
    Lines instantaneous = pumped;
    instantaneous[4] = "0 0";
    instantaneous[5] = "";
    const RunResult fast = RunInput(instantaneous);
    ASSERT_EQ(fast.status, 0) << fast.errorText;
    const double reference = Number(fast.records[4].substr(14));
    EXPECT_GT(drawdown, reference);
    EXPECT_LT(drawdown, 1.05 * reference);
    Lines equal = pumped;
    equal[5] = " 50  50  100  10";
    const RunResult closed = RunInput(equal);
    ASSERT_EQ(closed.status, 0) << closed.errorText;
    EXPECT_NEAR(Number(closed.records[4].substr(14)), reference, 1e-3 * reference);

    // The observation-well and piezometer forms: the notice for the pumped well, then one row.
    for (const char* kind : { "o1 0 0", "o1 2 1" }) {
        Lines observation(pumped.begin(), pumped.begin() + 12);
        observation[10] = "0 1 0";
        observation.insert(observation.end(),
            { "0 0", "1", kind,
                std::string(kind) == "o1 0 0" ? " 5  3  6  0  0 0" : " 5  0 0  4  .05  1", "1 1",
                " .5" });
        const RunResult obs = RunInput(observation);
        ASSERT_EQ(obs.status, 0) << kind << obs.errorText;
        ASSERT_EQ(obs.records.size(), 3u + 4u + 1u) << kind;
        EXPECT_EQ(Lines(obs.records.begin(), obs.records.begin() + 3), Notice);
        EXPECT_GT(Number(obs.records[7].substr(14)), 0.0) << kind;
    }
}

TEST(DorvProgram, DeHoogTermCounts)
{
    // Fewer than two terms give no value (zero rows); more than any fixed table holds still work.
    RunResult none = RunInput(WaterTableInput("0 0", "", "2", "1.0D-10 1.D-4  30  1  3"));
    ASSERT_EQ(none.status, 0) << none.errorText;
    for (const auto& row : Rows(none.records))
        EXPECT_EQ(row[1], 0.0);
    const RunResult few = RunInput(WaterTableInput("0 0", "", "2", "1.0D-10 1.D-4  30  6  3"));
    const RunResult many = RunInput(WaterTableInput("0 0", "", "2", "1.0D-10 1.D-4  30  120  2"));
    ASSERT_EQ(many.status, 0) << many.errorText;
    const auto a = Rows(few.records), b = Rows(many.records);
    ASSERT_EQ(b.size(), a.size());
    for (size_t k = 1; k < a.size(); ++k)
        EXPECT_NEAR(b[k][1], a[k][1], 1e-3 * a[k][1]) << "row " << k;
}

TEST(DorvProgram, GeneratedTimesKeepTheObservationWellsDrainage)
{
    // The unsaturated-zone term scales p by RDSQ / SIGMA against BETA = RDSQ * BETAW: generated
    // and given times of the same well must give the same drawdowns.
    Lines given = WaterTableInput("2 0", "0.5 0.5 100 10", "2", "1.0D-10 1.D-4  30  6  3");
    given[11] = "1. 0.1 0.1 2 8 0";
    given[12] = "0 0";
    given.erase(given.begin() + 13, given.begin() + 17);
    given[13] = "1";
    given[16] = "2 1";
    given[17] = "0.1";
    given[18] = "1";
    given.resize(19);
    Lines generated = given;
    generated[6] = "0 0";
    generated[7] = "1.0 1 1";
    generated.erase(generated.begin() + 12);
    generated.resize(15);
    const RunResult a = RunInput(given), b = RunInput(generated);
    ASSERT_EQ(a.status, 0) << a.errorText;
    ASSERT_EQ(b.status, 0) << b.errorText;
    const auto rowsA = Rows(a.records), rowsB = Rows(b.records);
    ASSERT_EQ(rowsA.size(), 2u);
    ASSERT_EQ(rowsB.size(), 4u); // both wells get the generated times
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(rowsB[2 + k][0], rowsA[k][0], 1e-6 * rowsA[k][0]);
        EXPECT_NEAR(rowsB[2 + k][1], rowsA[k][1], 1e-3 * rowsA[k][1]) << "time " << rowsA[k][0];
    }
}

struct CheckCase
{
    const char* name;
    std::vector<std::pair<int, std::string>> changes; // (physical line, new text)
    std::string record; // one record the message must hold exactly
};

TEST(DorvProgram, EveryInputCheckGivesItsMessage)
{
    const std::string b3 = "   ";
    const CheckCase cases[] = {
        { "A lower case", { { 2, "dimensional" } },
            b3 + "ANALYSIS FORMAT (LINE 2) IS INVALID. PROGRAM STOPPED." },
        { "A leading blank", { { 2, " DIMENSIONAL" } },
            b3 + "ANALYSIS FORMAT (LINE 2) IS INVALID. PROGRAM STOPPED." },
        { "B", { { 3, "CONFINED X" } }, b3 + "AQUIFER TYPE IS INVALID. PROGRAM STOPPED." },
        { "C", { { 4, "100. 0 1. 1e-5 0.2" } }, b3 + " EQUAL TO ZERO. PROGRAM STOPPED." },
        { "C water table", { { 3, "WATER TABLE" }, { 4, "100. 1. 1. 1e-5 0" } },
            b3 + " EQUAL TO ZERO. PROGRAM STOPPED." },
        { "D", { { 5, "3 0" } }, b3 + "ALPHA(I)) IS NOT CORRECT.  PROGRAM STOPPED." },
        { "D six constants", { { 3, "WATER TABLE" }, { 5, "1 6" } },
            b3 + "ALPHA(I)) IS NOT CORRECT.  PROGRAM STOPPED." },
        { "D no constant", { { 3, "WATER TABLE" }, { 5, "1 0" } },
            b3 + "ALPHA(I)) IS NOT CORRECT.  PROGRAM STOPPED." },
        { "D negative constant", { { 3, "WATER TABLE" }, { 5, "1 2" }, { 6, "1.0 -0.5" } },
            b3 + "ALPHA(I)) IS NOT CORRECT.  PROGRAM STOPPED." },
        { "E", { { 3, "WATER TABLE" }, { 5, "2 0" }, { 6, "-1 30 100 10" } },
            b3
                + "AN UNSATURATED-ZONE CHARACTERISTIC IS SPECIFIED AS LESS THAN 0. PROGRAM "
                  "STOPPED." },
        { "F", { { 3, "WATER TABLE" }, { 5, "2 0" }, { 6, "31 30 100 10" } },
            b3 + "ACC SPECIFIED TO BE GREATER THAN AKK. ACC MUST BE LESS THAN OR EQUAL TO AKK." },
        { "G", { { 8, "-1. 0 0" } }, b3 + " ZERO.  PROGRAM STOPPED." },
        { "G generated without steps", { { 7, "0 0" }, { 8, "10. 3 0" } },
            b3 + " ZERO.  PROGRAM STOPPED." },
        { "H", { { 9, "3" } }, b3 + "ISOLN IS NOT EQUAL TO 1 OR 2. PROGRAM STOPPED." },
        { "I", { { 9, "2" } },
            b3
                + "FOR CONFINED AQUIFERS, USE THE STEHFEST ALGORITHM (ISOLN = 1). PROGRAM "
                  "STOPPED." },
        { "J", { { 3, "WATER TABLE" }, { 5, "2 0" }, { 6, "5 30 100 10" } },
            b3
                + "FOR WATER-TABLE AQUIFERS WITH IDRA = 2, USE THE DE HOOG ALGORITHM (ISOLN = 2). "
                  "PROGRAM STOPPED." },
        { "K", { { 10, "-1.0D-10 1.D-6 100 30 12" } }, b3 + "PROGRAM STOPPED." },
        { "K de Hoog without damping",
            { { 3, "WATER TABLE" }, { 9, "2" }, { 10, "1.0D-10 0  30  6  3" } },
            b3 + "PROGRAM STOPPED." },
        { "S", { { 10, "1.0D-10 1.D-6 100 30 21" } },
            b3
                + "NUMBER OF STEHFEST TERMS (NS) MUST BE LESS THAN OR EQUAL TO 20. PROGRAM "
                  "STOPPED." },
        { "L", { { 11, "2 0 1" } },
            b3 + "EITHER IPWS, IPWD, OR IPUMP ARE NOT EQUAL TO 0 or 1.  PROGRAM STOPPED." },
        { "M", { { 12, "-1000. 0.01 0.01 0 100. 0" } }, b3 + "THAN ZERO.  PROGRAM STOPPED." },
        { "M zero radius", { { 12, "1000. 0 0.01 0 100. 0" } },
            b3 + "THAN ZERO.  PROGRAM STOPPED." },
        { "N1", { { 11, "0 0 1" }, { 12, "1000. 0.01 0.01 50 50 0" } },
            std::string(12, ' ') + " OF SCREENED INTERVAL (ZPL). PROGRAM STOPPED." },
        { "N2", { { 11, "0 0 1" }, { 12, "1000. 0.01 0.01 50 120 0" } },
            "      IS GREATER THAN SPECIFIED THICKNESS OF AQUIFER (BB). PROGRAM STOPPED." },
        { "N3", { { 12, "1000. 0.01 0.01 0 90 0" } },
            "      FULLY PENETRATING WELL. PROGRAM STOPPED." },
        { "N4", { { 12, "1000. 0.01 0.01 0.0001 100. 0" } },
            "  AQUIFER. MODIFY ZPD, ZPL, OR BB. PROGRAM STOPPED." },
        { "P", { { 13, "-1 1" } }, b3 + "IS NOT CORRECT.  PROGRAM STOPPED." },
        { "P time", { { 14, "-1.0" } }, b3 + "IS NOT CORRECT.  PROGRAM STOPPED." },
        { "Q", { { 15, "25" } },
            "  OR INCREASE THE VALUE OF IMAXX1 IN THE CODE.  PROGRAM STOPPED." },
        { "T", { { 16, "o1 3 0" } }, b3 + "EITHER IOWS OR IDPR IS INCORRECT.  PROGRAM STOPPED." },
        { "U", { { 17, "-10 0 100 0 0 0" } }, b3 + "THAN ZERO.  PROGRAM STOPPED." },
        { "U at the axis", { { 17, "0 0 100 0 0 0" } }, b3 + "THAN ZERO.  PROGRAM STOPPED." },
        { "V1", { { 16, "o1 0 0" }, { 17, "10 50 50 0 0 0" } },
            "      OF SCREENED INTERVAL (Z2). PROGRAM STOPPED." },
        { "V2", { { 16, "o1 0 0" }, { 17, "10 50 120 0 0 0" } },
            "      GREATER THAN SPECIFIED THICKNESS OF AQUIFER (BB). PROGRAM STOPPED." },
        { "V3", { { 16, "o1 2 0" }, { 17, "10 0 0 120 0 0" } }, "      PROGRAM STOPPED." },
        { "V4", { { 17, "10 0 90 0 0 0" } },
            "      THICKNESS OF AQUIFER (BB). Z1 SHOULD EQUAL 0.0 AND Z2 SHOULD EQUAL BB FOR A "
            "FULLY PENETRATING WELL." },
        { "V5", { { 17, "10 0.5 100 0 0 0" } }, "  MODIFY Z2(I), Z1(I), OR BB. PROGRAM STOPPED." },
        { "W", { { 18, "-1 1" } }, b3 + "OR TIMEOB(I)) IS NOT CORRECT.  PROGRAM STOPPED." },
        { "G more generated times than any table needs", { { 7, "0 0" }, { 8, "10. 1000000 10" } },
            b3 + " ZERO.  PROGRAM STOPPED." },
        { "G time count at the integer range", { { 7, "0 0" }, { 8, "10. 2147483646 1" } },
            b3 + " ZERO.  PROGRAM STOPPED." },
        { "S1 no Stehfest terms", { { 10, "1.0D-10 1.D-6 100 30 0" } },
            b3
                + "NUMBER OF STEHFEST TERMS (NS) MUST BE AN EVEN NUMBER OF AT LEAST 2. PROGRAM "
                  "STOPPED." },
        { "S1 odd", { { 10, "1.0D-10 1.D-6 100 30 13" } },
            b3
                + "NUMBER OF STEHFEST TERMS (NS) MUST BE AN EVEN NUMBER OF AT LEAST 2. PROGRAM "
                  "STOPPED." },
        { "S2", { { 3, "WATER TABLE" }, { 9, "2" }, { 10, "1.0D-10 1.D-4  30  1001  3" } },
            b3
                + "NUMBER OF DE HOOG TERMS (NNN) MUST BE LESS THAN OR EQUAL TO 1000. PROGRAM "
                  "STOPPED." },
    };
    for (const auto& c : cases) {
        Lines input = ConfinedInput();
        for (const auto& [line, text] : c.changes)
            input[line - 1] = text;
        const RunResult run = RunInput(input);
        EXPECT_EQ(run.status, 1) << c.name << ": " << run.errorText;
        bool found = false;
        for (size_t i = run.records.size() >= 6 ? run.records.size() - 6 : 0;
             i < run.records.size(); ++i)
            found = found || run.records[i] == c.record;
        EXPECT_TRUE(found) << c.name << ": last record \""
                           << (run.records.empty() ? "" : run.records.back()) << "\"";
    }
}

TEST(DorvProgram, HostileButAcceptedValuesEndPromptly)
{
    // Each of these once ran for ever, wrote millions of lines, claimed gigabytes or wrote NaN as
    // a result; now each stops with its message within seconds.
    struct Case
    {
        const char* name;
        Lines input;
        std::string last; // the last record
    };
    auto waterTable = [](const std::string& properties, const std::string& solution,
                          const std::string& variables) {
        Lines input = WaterTableInput("0 0", "", solution, variables);
        input[3] = properties;
        return input;
    };
    Lines tinyWell = waterTable("10 1 0.1 1e-5 0.2", "1", "1.0D-10 1.D-6 100 30 12");
    tinyWell[11] = "1. 1e-9 0.1 2 8 0";
    Lines manyTimes = ConfinedInput();
    manyTimes[6] = "0 0";
    manyTimes[7] = "10 1000000 10";
    // A conductivity of 1E308: finite, but the drawdowns overflow on the way.
    Lines overflowing = ConfinedInput();
    overflowing[3] = "100. 1e308 1. 1e-5 0.2";
    // A partially penetrating pumped well whose series would take 2^31 terms at RERRSUM 0.
    Lines endlessSeries = ConfinedInput();
    endlessSeries[9] = "1.0D-10 0 2147483647 30 12";
    endlessSeries[10] = "0 0 1";
    endlessSeries[11] = "1000. 0.01 0.01 20 40 0";
    const Case cases[] = {
        { "eigenvalues for HKR 1E30, Stehfest",
            waterTable("10 1e30 1 1e-5 0.2", "1", "1.0D-10 1.D-6 100 30 12"),
            " PROGRAM STOPPED BECAUSE THE NUMBER OF EIGENVALUES EXCEEDS 100000" },
        { "eigenvalues for HKR 1E30, de Hoog",
            waterTable("10 1e30 1 1e-5 0.2", "2", "1.0D-10 1.D-4  30  6  3"),
            " PROGRAM STOPPED BECAUSE THE NUMBER OF EIGENVALUES EXCEEDS 100000" },
        { "eigenvalues for a tiny well", tinyWell,
            " PROGRAM STOPPED BECAUSE THE NUMBER OF EIGENVALUES EXCEEDS 100000" },
        { "ten million generated times", manyTimes, "    ZERO.  PROGRAM STOPPED." },
        { "NMAX 2147483647 at RERRSUM 0", endlessSeries,
            " PROGRAM STOPPED BECAUSE NMAX EXCEEDS 100000" },
        { "conductivity 1E308", overflowing,
            " PROGRAM STOPPED BECAUSE A COMPUTED VALUE IS NOT FINITE" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.Write(DorvInputFileName, Join(c.input));
        const RunResult run = RunIn(folder, 20);
        EXPECT_EQ(run.status, 1) << run.errorText;
        ASSERT_FALSE(run.records.empty());
        EXPECT_EQ(run.records.back(), c.last);
    }
    // Just below the limit the water-table series still runs.
    const RunResult ordinary
        = RunInput(waterTable("10 1e6 1 1e-5 0.2", "1", "1.0D-10 1.D-6 100 30 12"));
    EXPECT_EQ(ordinary.status, 0) << ordinary.errorText;
}

TEST(DorvProgram, MessagesWholeAndAfterEarlierTables)
{
    Lines input = ConfinedInput();
    input[1] = "DIMENSIONAL and more";
    RunResult run = RunInput(input);
    EXPECT_EQ(run.records,
        (Lines { "", "", "   ANALYSIS FORMAT (LINE 2) IS INVALID. PROGRAM STOPPED." }));

    input = ConfinedInput();
    input[14] = "-1";
    run = RunInput(input);
    const Lines q = {
        "",
        "  SPECIFIED VALUE OF NOBWC IS LESS THAN ZERO OR GREATER THAN 24. NOBWC ",
        "  MUST BE LESS THAN OR EQUAL TO (IMAXX1-1). IMAXX1 IS SPECIFIED IN THE",
        "  COMPUTER CODE. REDUCE THE NUMBER OF OBSERVATION WELLS OR PIEZOMETERS",
        "  OR INCREASE THE VALUE OF IMAXX1 IN THE CODE.  PROGRAM STOPPED.",
    };
    EXPECT_EQ(run.records, q);

    // A check of an observation well comes after the pumped well's complete table.
    input = ConfinedInput();
    input[15] = "o1 1 2";
    run = RunInput(input);
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.records.size(), 5u + 2u);
    EXPECT_EQ(run.records[5], "");
    EXPECT_EQ(run.records[6], "   EITHER IOWS OR IDPR IS INCORRECT.  PROGRAM STOPPED.");

    // 24 observation wells is the most the tables hold; one more gives the same message.
    for (int count : { 24, 25 }) {
        input = ConfinedInput();
        input[14] = std::to_string(count);
        const Lines well(input.begin() + 15, input.end());
        input.resize(15);
        for (int k = 1; k <= count; ++k) {
            input.insert(input.end(), well.begin(), well.end());
            input[input.size() - well.size()] = "o" + std::to_string(k) + " 1 0";
        }
        run = RunInput(input);
        if (count == 24) {
            EXPECT_EQ(run.status, 0) << run.errorText;
            ASSERT_GT(run.records.size(), q.size());
            EXPECT_NE(run.records.back(), q.back());
        } else {
            EXPECT_EQ(run.records, q);
        }
    }

    // The limits themselves pass.
    input = ConfinedInput();
    input[9] = "1.0D-10 1.D-6 100 30 20";
    input[14] = "0";
    input.resize(15);
    run = RunInput(input);
    EXPECT_EQ(run.status, 0);
}

// The program started with the serve argument (and the seconds a run may take, when given), its
// standard input and output pipes of ours.
class Server
{
public:
    explicit Server(const char* runLimit = nullptr)
    {
        int in[2];
        int out[2];
        EXPECT_EQ(::pipe2(in, O_CLOEXEC), 0);
        EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::execl(DORV_EXECUTABLE, DORV_EXECUTABLE, DorvServeArgument, runLimit, nullptr);
            ::_exit(126);
        }
        ::close(in[0]);
        ::close(out[1]);
        m_in = in[1];
        m_out = out[0];
    }
    ~Server()
    {
        Close();
        if (m_pid > 0)
            Wait();
        if (m_out >= 0)
            ::close(m_out);
    }

    void Send(const std::string& folder)
    {
        const std::string line = folder + "\n";
        EXPECT_EQ(::write(m_in, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    }
    // The next answer, or "" when the server has ended.
    std::string Answer()
    {
        std::string line;
        char c = 0;
        while (::read(m_out, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }
    void Close()
    {
        if (m_in >= 0)
            ::close(m_in);
        m_in = -1;
    }
    // The exit status of the server, -1 when it did not end by itself within 10 s.
    int Wait()
    {
        int status = 0;
        for (int k = 0; k < 1000; ++k) {
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            ::usleep(10000);
        }
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, &status, 0);
        m_pid = 0;
        return -1;
    }
    // The run in progress: the server's one child.
    pid_t Child() const
    {
        for (int k = 0; k < 500; ++k) {
            std::ifstream in(
                "/proc/" + std::to_string(m_pid) + "/task/" + std::to_string(m_pid) + "/children");
            pid_t child = 0;
            if (in >> child)
                return child;
            ::usleep(10000);
        }
        return 0;
    }
    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid = 0;
    int m_in = -1;
    int m_out = -1;
};

// Each served run leaves the same files as an ordinary start of the program, byte for byte, and
// its status: normal end, a stop with a message, abnormal ends, a folder that does not exist.
TEST(DorvServer, RunsEachFolderAsAnOrdinaryStartDoes)
{
    Lines readError = ConfinedInput();
    readError[12] = "1. 1";
    Lines shortLine = ConfinedInput();
    shortLine[3] = "100. 1. 1.";
    const std::string unsaturated = Join({ "", "DIMENSIONAL", "WATER TABLE",
        " 10  1  .1  1E-05  .2", "2 0", " 5  30  100  10", "1 0", "0.0 0 0", "2",
        "1.0D-10 1.D-4  30  6  3", "0 1 1", "1.  .1  .1  2  8  0", "1 1", " .5", "0" });
    struct Case
    {
        const char* name;
        std::string input; // none: no input file
        std::string answer;
    };
    const Case cases[] = {
        { "confined", Join(ConfinedInput()), "x 0" },
        { "unsaturated zone", unsaturated, "x 0" },
        { "stopped with a message", Join(readError), "x 1" },
        { "abnormal end", Join(shortLine), "x 2" },
        { "no input", "", "x 2" },
    };
    std::vector<std::unique_ptr<TempFolder>> ordinary, served;
    Server server;
    for (const auto& c : cases) {
        ordinary.push_back(std::make_unique<TempFolder>());
        served.push_back(std::make_unique<TempFolder>());
        for (const auto& folder : { ordinary.back().get(), served.back().get() }) {
            if (!c.input.empty())
                folder->Write("inp.w", c.input);
            folder->Write(DorvOutputFileName, "old table\r\n");
        }
        server.Send(served.back()->path());
    }
    server.Send("/no/such/folder/");
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].name);
        EXPECT_EQ(server.Answer(), cases[k].answer);
        const RunResult run = RunIn(*ordinary[k]);
        EXPECT_EQ("x " + std::to_string(run.status), cases[k].answer);
        EXPECT_EQ(served[k]->Read(DorvOutputFileName), ordinary[k]->Read(DorvOutputFileName));
        EXPECT_EQ(served[k]->Exists("BESSEL.W"), ordinary[k]->Exists("BESSEL.W"));
    }
    EXPECT_EQ(server.Answer(), "x 127");
    // The end of the input ends the server.
    server.Close();
    EXPECT_EQ(server.Answer(), "");
    EXPECT_EQ(server.Wait(), 0);
}

// A run killed by a signal is answered with it; SIGTERM ends the run in progress and then the
// server. The runs wait here on an input file that is a pipe nobody writes.
TEST(DorvServer, SignalsEndTheRunOrTheServer)
{
    TempFolder waiting;
    ASSERT_EQ(::mkfifo((waiting.path() + DorvInputFileName).c_str(), 0600), 0);
    {
        Server server;
        server.Send(waiting.path());
        const pid_t child = server.Child();
        ASSERT_GT(child, 0);
        ::kill(child, SIGSEGV);
        EXPECT_EQ(server.Answer(), "s " + std::to_string(SIGSEGV));
        // A folder given relative to nothing is refused: the server ends.
        server.Send("relative/");
        EXPECT_EQ(server.Answer(), "");
        EXPECT_EQ(server.Wait(), 2);
    }
    Server server;
    server.Send(waiting.path());
    const pid_t child = server.Child();
    ASSERT_GT(child, 0);
    ::kill(server.pid(), SIGTERM);
    EXPECT_EQ(server.Answer(), "");
    EXPECT_EQ(server.Wait(), 2);
    // The child was reaped by the server, not left behind.
    EXPECT_EQ(::kill(child, 0), -1);
    // SIGTERM to a server waiting for its next line ends it as well, with the same status.
    Server idle;
    idle.Send("/no/such/folder/");
    EXPECT_EQ(idle.Answer(), "x 127");
    ::kill(idle.pid(), SIGTERM);
    EXPECT_EQ(idle.Answer(), "");
    EXPECT_EQ(idle.Wait(), 2);
}

// Whether process pid has ended within 10 s (a zombie waiting for whoever adopted it counts).
bool Ends(pid_t pid)
{
    for (int k = 0; k < 1000; ++k) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text;
        if (!std::getline(stat, text))
            return true;
        const size_t close = text.rfind(')');
        if (close != std::string::npos && text.compare(close, 3, ") Z") == 0)
            return true;
        ::usleep(10000);
    }
    return false;
}

// A run that hangs (its input a pipe nobody writes, the child stopped as well) is killed once the
// server's time limit has passed and answered with SIGKILL; the server goes on serving. A server
// killed outright takes its run with it.
TEST(DorvServer, HangingRunsAreKilled)
{
    TempFolder waiting;
    ASSERT_EQ(::mkfifo((waiting.path() + DorvInputFileName).c_str(), 0600), 0);
    TempFolder plain;
    plain.Write(DorvInputFileName, Join(ConfinedInput()));
    {
        Server server("1");
        const auto start = std::chrono::steady_clock::now();
        server.Send(waiting.path());
        EXPECT_EQ(server.Answer(), "s " + std::to_string(SIGKILL));
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_GE(waited, std::chrono::seconds(1));
        EXPECT_LT(waited, std::chrono::seconds(8));
        server.Send(waiting.path());
        const pid_t child = server.Child();
        ASSERT_GT(child, 0);
        ::kill(child, SIGSTOP);
        EXPECT_EQ(server.Answer(), "s " + std::to_string(SIGKILL));
        server.Send(plain.path());
        EXPECT_EQ(server.Answer(), "x 0");
        server.Close();
        EXPECT_EQ(server.Wait(), 0);
    }
    Server server;
    server.Send(waiting.path());
    const pid_t child = server.Child();
    ASSERT_GT(child, 0);
    ::kill(server.pid(), SIGKILL);
    EXPECT_EQ(server.Wait(), -1);
    const bool ended = Ends(child);
    if (!ended)
        ::kill(child, SIGKILL);
    EXPECT_TRUE(ended);
}

// The seconds a served run may take are a whole number from 1 to 86400: the day itself serves
// runs, a second more or none at all ends the server before it reads a line.
TEST(DorvServer, RunLimitIsOneSecondToADay)
{
    TempFolder plain;
    plain.Write(DorvInputFileName, Join(ConfinedInput()));
    // A server that refused its limit has closed its input: writing to it must fail, not kill us.
    const auto oldPipe = std::signal(SIGPIPE, SIG_IGN);
    const struct
    {
        const char* limit;
        bool served;
    } cases[] = {
        { "86400", true },
        { "86401", false },
        { "0", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        Server server(c.limit);
        if (c.served) {
            server.Send(plain.path());
            EXPECT_EQ(server.Answer(), "x 0");
        }
        server.Close();
        EXPECT_EQ(server.Answer(), "");
        EXPECT_EQ(server.Wait(), c.served ? 0 : 2);
    }
    std::signal(SIGPIPE, oldPipe);
}

// Lines the server cannot serve end it with status 2 and no answer, before any run: longer than
// PATH_MAX (a line of PATH_MAX is served like any other), holding a NUL byte (the folder before it
// must not be run), relative.
TEST(DorvServer, LinesItCannotServeEndIt)
{
    TempFolder folder;
    folder.Write(DorvInputFileName, Join(ConfinedInput()));
    const std::string longest = "/" + std::string(PATH_MAX - 1, 'a');
    const struct
    {
        const char* name;
        std::string line;
    } cases[] = {
        { "PATH_MAX + 1", longest + "a" },
        { "60000 characters", "/" + std::string(59999, 'a') },
        { "a NUL byte", folder.path() + std::string(1, '\0') + "x" },
        { "relative", "relative/" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Server server;
        server.Send(longest);
        EXPECT_EQ(server.Answer(), "x 127");
        server.Send(c.line);
        EXPECT_EQ(server.Answer(), "");
        EXPECT_EQ(server.Wait(), 2);
        EXPECT_FALSE(folder.Exists(DorvOutputFileName));
    }
}

} // namespace
} // namespace quelmora::dorv
