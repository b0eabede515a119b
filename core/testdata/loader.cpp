#include "loader.h"

#include "core/platform/files.h"
#include "core/text/encoding.h"
#include "core/text/freeformat.h"
#include "core/text/inputfile.h"
#include "core/text/numbertext.h"
#include "flags.h"
#include "testfiles.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace quelmora {

namespace {

using text::FileError;
using text::FreeFormatReader;

// Table cells that no file item backs (the rate table beyond "dq.at", the step tables beyond a
// well's own steps): 8 million single-precision cells, 32 MB a table, far beyond any real test.
constexpr long long MaxUnbackedCells = 8LL << 20;

// Reads one test folder into a fresh TestData. Nothing of the session changes until the whole
// test has been read.
class TestLoader
{
public:
    TestLoader(const FolderSet& folders, TestData& test)
        : m_folders(folders)
        , t(test)
    { }

    std::string Path(const char* name) const
    {
        return platform::ResolveFile(m_folders.TestFolder, name);
    }
    FreeFormatReader Open(const char* name) const { return FreeFormatReader::Open(Path(name)); }
    // Anything at the path counts: a FIFO or a folder in place of a file the test may have is
    // refused by name when it is opened, never taken as a file left out.
    bool Exists(const char* name) const { return platform::PathExists(Path(name)); }

    void ReadConditions()
    {
        auto r = Open(testfiles::TestConditions);
        t.WellCountKind = r.ReadByte() != 0 ? "Multi" : "Single";
        t.RateKind = r.ReadByte() != 0 ? "Var" : "Const";
        t.RateDelay = r.ReadByte() != 0;
        const int line = r.Line();
        t.Treatment = r.ReadByte();
        // The treatments are 0..4; any other value would leave the test without a time table.
        if (t.Treatment > 4)
            throw FileError(FileError::Kind::BadValue, r.FileName(), line,
                std::to_string(static_cast<int>(t.Treatment)));
    }

    static int16_t ReadCount(FreeFormatReader& r)
    {
        const int line = r.Line();
        const int16_t n = r.ReadInteger();
        if (n < 0)
            throw FileError(FileError::Kind::OutOfRange, r.FileName(), line, std::to_string(n));
        return n;
    }

    void ReadHeader(std::string& schemeKey, std::string& boundaryPosition)
    {
        const std::string name = m_folders.TestName + testfiles::HeaderExtension;
        auto r = FreeFormatReader::Open(platform::ResolveFile(m_folders.TestFolder, name));
        // The title is the whole first line: a title that holds a comma must not shift the
        // items after it.
        r.ReadLine();
        schemeKey = r.ReadText();
        if (schemeKey == "Slug test")
            t.Treatment = 1;
        const int pumpCountLine = r.LineOfNextItem();
        t.PumpCount = ReadCount(r);
        t.PumpNames.Redim(t.PumpCount);
        t.PumpNamesShown.Redim(t.PumpCount);
        for (int i = 1; i <= t.PumpCount; ++i) {
            t.PumpNames(i) = r.ReadText();
            t.PumpNamesShown(i) = t.PumpNames(i);
        }
        const int obsCountLine = r.LineOfNextItem();
        t.ObsCount = ReadCount(r);
        t.ObsNames.Redim(t.ObsCount);
        t.ObsNamesShown.Redim(t.ObsCount);
        for (int i = 1; i <= t.ObsCount; ++i) {
            t.ObsNames(i) = r.ReadText();
            t.ObsNamesShown(i) = t.ObsNames(i);
        }
        const int countLine = r.LineOfNextItem();
        t.PumpTimeCount = ReadCount(r);
        const int recovCountLine = r.LineOfNextItem();
        t.RecovTimeCount = ReadCount(r);
        r.ReadInteger(); // replaced by the pumping-period count
        t.RateStepColumns = t.PumpTimeCount;
        int timeCount = 0;
        switch (t.Treatment) {
        case 0:
            timeCount = t.PumpTimeCount;
            break;
        case 1:
        case 2:
        case 3:
            timeCount = t.RecovTimeCount;
            break;
        default:
            timeCount = t.PumpTimeCount + t.RecovTimeCount;
            break;
        }
        if (timeCount > std::numeric_limits<int16_t>::max())
            throw FileError(
                FileError::Kind::OutOfRange, r.FileName(), countLine, std::to_string(timeCount));
        t.TimeCount = static_cast<int16_t>(timeCount);
        // The tables are sized from these counts: each must fit what its file holds before
        // anything is allocated, so a damaged header cannot claim gigabytes.
        const std::string header = r.FileName();
        const int columns = t.ObsCount + 1;
        CheckCount(header, pumpCountLine, t.PumpCount, testfiles::Rates, t.PumpCount, 2);
        CheckCount(
            header, obsCountLine, t.ObsCount, testfiles::WellDistances, t.PumpCount, t.ObsCount);
        if (t.Treatment == 0 || t.Treatment == 4)
            CheckCount(header, countLine, t.PumpTimeCount, testfiles::PumpDrawdowns,
                t.PumpTimeCount, columns);
        if (t.Treatment != 0)
            CheckCount(header, recovCountLine, t.RecovTimeCount, testfiles::RecovDrawdowns,
                t.RecovTimeCount, columns);
        CheckRateTable(header, pumpCountLine);
        Dimension();
        boundaryPosition = r.AtEnd() ? std::string() : r.ReadText();
    }

    // A table file of rows x columns items must exist and be large enough for them.
    void CheckCount(const std::string& header, int line, int count, const char* table,
        long long rows, long long columns) const
    {
        const std::string path = Path(table);
        const int64_t bytes = platform::FileLength(path);
        if (bytes < 0) {
            // Opening it tells why it has no length: no file, or something else in its place.
            text::InputFile::Open(path);
            throw FileError(FileError::Kind::Missing, path, 0);
        }
        if (!text::FileCanHold(bytes, rows, columns))
            throw FileError::CountBeyondFile(header, line, count, path);
    }

    // The rate table is pumping wells x times. The rows read from "dq.at" must fit that file;
    // the others hold zeros that no file backs, so their number is bounded instead: a header
    // whose counts would make them larger than any test needs is refused, not allocated.
    void CheckRateTable(const std::string& header, int pumpCountLine) const
    {
        const std::string path = Path(testfiles::RateTable);
        const bool read = platform::FileLength(path) > 0 && (t.Treatment == 0 || t.Treatment == 4);
        if (read)
            CheckCount(header, pumpCountLine, t.PumpCount, testfiles::RateTable, t.PumpTimeCount,
                t.PumpCount + 1LL);
        const long long unread
            = static_cast<long long>(t.PumpCount) * (t.TimeCount - (read ? t.PumpTimeCount : 0));
        if (unread > MaxUnbackedCells)
            throw FileError::TableTooLarge(
                header, pumpCountLine, t.PumpCount, unread, MaxUnbackedCells);
    }

    // The tables of one entry per well or per time. Those of a well by a well or a well by a time
    // are dimensioned only once their file's rows have been read (ReadRows), so that what is
    // allocated follows what the files hold, not what the header or a file's length claims.
    void Dimension()
    {
        const int p = t.PumpCount;
        const int n = t.ObsCount;
        const int times = t.TimeCount;
        t.Times.Redim(times);
        t.TimesShown.Redim(times);
        t.RateTableTimes.Redim(times);
        for (auto* a : { &t.Rates, &t.PumpStartTimes, &t.ConstHeadDrawdowns, &t.PumpBoundDist,
                 &t.PumpBoundDist2, &t.PumpScreenDepth, &t.PumpScreenLength })
            a->Redim(p);
        t.RateStepCounts.Redim(p);
        t.PumpAquifers.Redim(p);
        for (auto* a : { &t.ObsBoundDist, &t.ObsBoundDist2, &t.ObsScreenDepth, &t.ObsScreenLength,
                 &t.EndDrawdowns })
            a->Redim(n);
        t.ObsAquifers.Redim(n);
        t.WellRadii.Redim(p + n);
    }

    // Rows 1..rows of `columns` items each, read in turn; the result grows with the rows read,
    // so a file that stops holding numbers fails at that row with no more memory taken than
    // the rows before it fill.
    static std::vector<float> ReadRows(FreeFormatReader& r, int rows, int columns)
    {
        std::vector<float> values;
        std::vector<float> row(static_cast<size_t>(columns));
        for (int j = 1; j <= rows; ++j) {
            r.ReadRow(j, row.data(), columns);
            values.insert(values.end(), row.begin(), row.end());
        }
        return values;
    }

    void ReadRecovery()
    {
        if (!Exists(testfiles::Recovery))
            return;
        auto r = Open(testfiles::Recovery);
        std::vector<float> row(static_cast<size_t>(t.ObsCount) + 1);
        r.ReadRow(1, row.data(), t.ObsCount + 1);
        t.PumpDuration = row[0];
        for (int i = 1; i <= t.ObsCount; ++i)
            t.EndDrawdowns(i) = row[static_cast<size_t>(i)];
    }

    // Rows first..first + count - 1 of the drawdown table, held in `values` (time row by
    // observation well). A recovery row holds the residual drawdown: it becomes the recovery
    // (drawdown at the end of pumping minus the value) and its time may be shifted.
    void ReadDrawdownTable(const char* name, int first, int count, bool asRecovery, float shift,
        std::vector<float>& values, std::vector<uint8_t>& flags)
    {
        auto r = Open(name);
        const int columns = t.ObsCount + 1;
        const std::vector<float> rows = ReadRows(r, count, columns);
        for (int j = first; j < first + count; ++j) {
            const float* row = rows.data() + static_cast<size_t>(j - first) * columns;
            t.Times(j) = row[0] + shift;
            for (int i = 1; i <= t.ObsCount; ++i) {
                const float value = row[i];
                const bool missing = value == MissingValue;
                values.push_back(missing || !asRecovery ? value : t.EndDrawdowns(i) - value);
                flags.push_back(missing ? 0 : 1);
            }
        }
    }

    void ReadDrawdowns()
    {
        std::vector<float> values;
        std::vector<uint8_t> flags;
        switch (t.Treatment) {
        case 0:
            ReadDrawdownTable(testfiles::PumpDrawdowns, 1, t.TimeCount, false, 0.0f, values, flags);
            break;
        case 1:
            ReadDrawdownTable(testfiles::RecovDrawdowns, 1, t.TimeCount, true, 0.0f, values, flags);
            break;
        case 2:
        case 3:
            ReadDrawdownTable(
                testfiles::RecovDrawdowns, 1, t.TimeCount, false, 0.0f, values, flags);
            break;
        case 4:
            ReadDrawdownTable(
                testfiles::PumpDrawdowns, 1, t.PumpTimeCount, false, 0.0f, values, flags);
            ReadDrawdownTable(testfiles::RecovDrawdowns, t.PumpTimeCount + 1, t.RecovTimeCount,
                true, t.PumpDuration, values, flags);
            break;
        default:
            break;
        }
        // Every row has been read: the tables take what the files held.
        const int n = t.ObsCount;
        t.Drawdowns.Redim(n, t.TimeCount);
        t.PointFlags.Redim(n, t.TimeCount);
        const int rows = static_cast<int>(values.size() / std::max<size_t>(n, 1));
        for (int j = 1; j <= rows && n > 0; ++j) {
            for (int i = 1; i <= n; ++i) {
                const size_t k = static_cast<size_t>(j - 1) * n + (i - 1);
                t.Drawdowns(i, j) = values[k];
                t.PointFlags(i, j) = flags[k];
            }
        }
    }

    // An optional table that is empty counts as absent and is removed (best effort: a
    // read-only test folder still opens).
    bool OptionalTablePresent(const char* name) const
    {
        const std::string path = Path(name);
        const int64_t length = platform::FileLength(path);
        if (length == 0)
            platform::RemoveFile(path);
        return length > 0;
    }

    void ReadRates()
    {
        {
            auto r = Open(testfiles::Rates);
            float row[2] = {};
            for (int i = 1; i <= t.PumpCount; ++i) {
                r.ReadRow(i, row, 2);
                t.Rates(i) = row[0];
                t.PumpStartTimes(i) = row[1];
            }
        }
        if (OptionalTablePresent(testfiles::ConstHeads)) {
            auto r = Open(testfiles::ConstHeads);
            ReadOneRow(r, t.ConstHeadDrawdowns, t.PumpCount);
        }
        // The cells beyond the rows "dq.at" backs are bounded (CheckRateTable): the table is
        // dimensioned once those rows have been read.
        const bool ratesPresent = OptionalTablePresent(testfiles::RateTable);
        const bool ratesRead = ratesPresent && (t.Treatment == 0 || t.Treatment == 4);
        std::vector<float> rateRows;
        if (ratesRead) {
            auto r = Open(testfiles::RateTable);
            rateRows = ReadRows(r, t.PumpTimeCount, t.PumpCount + 1);
        }
        t.RateTable.Redim(t.PumpCount, t.TimeCount);
        if (ratesPresent) {
            if (ratesRead) {
                const size_t columns = static_cast<size_t>(t.PumpCount) + 1;
                for (int j = 1; j <= t.PumpTimeCount; ++j) {
                    const float* row = rateRows.data() + static_cast<size_t>(j - 1) * columns;
                    t.RateTableTimes(j) = row[0];
                    for (int i = 1; i <= t.PumpCount; ++i)
                        t.RateTable(i, j) = row[i];
                }
                for (int j = t.PumpTimeCount + 1; j <= t.TimeCount; ++j)
                    t.RateTableTimes(j) = t.Times(j);
            } else {
                for (int j = 1; j <= t.TimeCount; ++j)
                    t.RateTableTimes(j) = t.Times(j);
            }
        }
        BuildRateSteps();
    }

    void BuildRateSteps()
    {
        t.RateStepCounts.Redim(t.PumpCount);
        if (t.RateKind == "Var") {
            t.RateStepRates.Redim(t.PumpCount, 0);
            t.RateStepEnds.Redim(t.PumpCount, 0);
            ReadRateSteps();
            return;
        }
        const float tend = t.Times(t.TimeCount);
        const float tp = t.PumpDuration;
        const bool delayed = t.WellCountKind == "Multi" && t.RateDelay;
        const int columns = !delayed ? (t.Treatment == 4 ? 2 : 1) : (t.Treatment == 4 ? 3 : 2);
        t.RateStepColumns = static_cast<int16_t>(columns);
        t.RateStepRates.Redim(t.PumpCount, columns);
        t.RateStepEnds.Redim(t.PumpCount, columns);
        for (int i = 1; i <= t.PumpCount; ++i) {
            const float q = t.Rates(i);
            const float s = t.PumpStartTimes(i);
            int k = 0;
            auto step = [&](float rate, float end) {
                ++k;
                t.RateStepRates(i, k) = rate;
                t.RateStepEnds(i, k) = end;
            };
            if (!delayed) {
                if (t.Treatment == 4) {
                    step(q, tp);
                    step(0.0f, tend);
                } else {
                    step(q, tend);
                }
            } else if (t.Treatment == 4) {
                if (s > 0.0f)
                    step(0.0f, s);
                step(q, tp);
                step(0.0f, tend);
            } else {
                if (s != 0.0f)
                    step(0.0f, s);
                step(q, tend);
            }
            t.RateStepCounts(i) = static_cast<int16_t>(k);
        }
    }

    // Steps of a variable-rate test from "dqstep.at". An absent file is left behind empty (best
    // effort), as the rate-step dialog expects to find it.
    void ReadRateSteps()
    {
        const std::string path = Path(testfiles::RateSteps);
        int64_t length = platform::FileLength(path);
        // Something other than a file in its place is refused by name, never written to.
        if (length < 0 && platform::PathExists(path))
            text::InputFile::Open(path);
        if (length < 0) {
            platform::TouchFile(path);
            length = 0;
        }
        const float tend = t.Times(t.TimeCount);
        std::optional<FreeFormatReader> reader;
        if (length > 0) {
            reader.emplace(FreeFormatReader::Open(path));
            if (reader->AtEnd())
                reader.reset(); // nothing but blanks: as empty
        }
        if (!reader) {
            // One step per well. With recovery the rate drops to 0 at the end of pumping, as for
            // a constant rate: otherwise recovery would be computed as continued pumping.
            const int columns = t.Treatment == 4 ? 2 : 1;
            t.RateStepRates.RedimPreserve(t.PumpCount, columns);
            t.RateStepEnds.RedimPreserve(t.PumpCount, columns);
            for (int i = 1; i <= t.PumpCount; ++i) {
                if (t.Treatment == 4) {
                    t.RateStepRates(i, 1) = t.Rates(i);
                    t.RateStepEnds(i, 1) = t.PumpDuration;
                    t.RateStepRates(i, 2) = 0.0f;
                    t.RateStepEnds(i, 2) = tend;
                    t.RateStepCounts(i) = 2;
                } else {
                    t.RateStepRates(i, 1) = t.Rates(i);
                    t.RateStepEnds(i, 1) = tend;
                    t.RateStepCounts(i) = 1;
                }
            }
            return;
        }
        auto& r = *reader;
        // The tables are pumping wells x the most steps of any well. They grow as steps are
        // read (doubling, so a long well costs no quadratic copying), never to a count the file
        // merely claims, and are cut to the most steps at the end.
        int most = 1;
        int capacity = 0;
        int countLine = 0;
        auto grow = [&](int n) {
            most = std::max(most, n);
            if (n <= capacity)
                return;
            const long long wells = t.PumpCount;
            capacity = std::min(std::max(2 * capacity, n), std::numeric_limits<int16_t>::max() + 1);
            if (wells * capacity > MaxUnbackedCells)
                capacity = n;
            t.RateStepRates.RedimPreserve(t.PumpCount, capacity);
            t.RateStepEnds.RedimPreserve(t.PumpCount, capacity);
        };
        grow(most);
        for (int i = 1; i <= t.PumpCount; ++i) {
            countLine = r.LineOfNextItem();
            const int16_t n = ReadCount(r);
            if (static_cast<long long>(t.PumpCount) * (n + 1) > MaxUnbackedCells)
                throw FileError(
                    FileError::Kind::OutOfRange, r.FileName(), countLine, std::to_string(n));
            t.RateStepCounts(i) = n;
            for (int k = 1; k <= n; ++k) {
                const float rate = r.ReadSingle();
                const float end = r.ReadSingle();
                grow(k);
                t.RateStepRates(i, k) = rate;
                t.RateStepEnds(i, k) = end;
            }
            if (t.Treatment == 4) {
                if (n == std::numeric_limits<int16_t>::max())
                    throw FileError(FileError::Kind::OutOfRange, r.FileName(), r.Line());
                t.RateStepCounts(i) = static_cast<int16_t>(n + 1);
                grow(n + 1);
                t.RateStepRates(i, n + 1) = 0.0f;
                t.RateStepEnds(i, n + 1) = tend;
            }
        }
        if (t.RateStepRates.Upper2() != most) {
            t.RateStepRates.RedimPreserve(t.PumpCount, most);
            t.RateStepEnds.RedimPreserve(t.PumpCount, most);
        }
    }

    void ReadWidthFile()
    {
        t.StripWidth = 0.0f;
        t.Thickness = 0.0f;
        t.ReflectionCount = 20;
        t.Thickness2 = t.AquitardThickness = t.Aquitard2Thickness = 0.0f;
        t.InitialHead = 0.0f;
        t.WedgeAngle = 0.0f;
        if (!Exists(testfiles::Width))
            return;
        auto r = Open(testfiles::Width);
        t.StripWidth = r.ReadSingle();
        t.Thickness = r.ReadSingle();
        t.ReflectionCount = r.ReadInteger();
        if (!r.AtEnd()) {
            t.Thickness2 = r.ReadSingle();
            t.AquitardThickness = r.ReadSingle();
            t.Aquitard2Thickness = r.ReadSingle();
        }
        if (!r.AtEnd())
            t.InitialHead = r.ReadSingle();
        if (!r.AtEnd())
            t.WedgeAngle = r.ReadSingle();
    }

    void ReadWellDistances()
    {
        auto r = Open(testfiles::WellDistances);
        ReadMatrix(r, t.Distances);
    }

    // Pumping wells, then observation wells, from one file (one row).
    void ReadPerWell(FreeFormatReader& r, Array1D<float>& pump, Array1D<float>& obs)
    {
        std::vector<float> row(static_cast<size_t>(t.PumpCount + t.ObsCount));
        r.ReadRow(1, row.data(), t.PumpCount + t.ObsCount);
        for (int i = 1; i <= t.PumpCount; ++i)
            pump(i) = row[static_cast<size_t>(i - 1)];
        for (int j = 1; j <= t.ObsCount; ++j)
            obs(j) = row[static_cast<size_t>(t.PumpCount + j - 1)];
    }

    // Elements 1..count of a one-row file.
    static void ReadOneRow(FreeFormatReader& r, Array1D<float>& a, int count)
    {
        std::vector<float> row(static_cast<size_t>(count));
        r.ReadRow(1, row.data(), count);
        for (int i = 1; i <= count; ++i)
            a(i) = row[static_cast<size_t>(i - 1)];
    }

    // A (pumping well, observation well) table: one row per pumping well, dimensioned once the
    // rows have been read.
    void ReadMatrix(FreeFormatReader& r, Array2D<float>& a)
    {
        const int n = t.ObsCount;
        const std::vector<float> rows = ReadRows(r, t.PumpCount, n);
        a.Redim(t.PumpCount, n);
        for (int i = 1; i <= t.PumpCount; ++i)
            for (int j = 1; j <= n; ++j)
                a(i, j) = rows[static_cast<size_t>(i - 1) * n + (j - 1)];
    }

    // A file the loader creates when absent; best effort, so a read-only folder still opens.
    void CreateBestEffort(const char* name, const std::string& content) const
    {
        try {
            platform::WriteFileAtomic(Path(name), content);
        } catch (const FileError&) { }
    }

    void ReadBoundaryAndTopDistances()
    {
        {
            auto r = Open(testfiles::BoundaryDistances);
            ReadPerWell(r, t.PumpBoundDist, t.ObsBoundDist);
        }
        if (Exists(testfiles::BoundaryDistances2)) {
            auto r = Open(testfiles::BoundaryDistances2);
            ReadPerWell(r, t.PumpBoundDist2, t.ObsBoundDist2);
        } else {
            std::string content;
            for (int i = 0; i < t.PumpCount + t.ObsCount; ++i)
                content += text::NumberText(0.0f) + " ";
            CreateBestEffort(testfiles::BoundaryDistances2, content);
        }
        const float half = t.Thickness / 2.0f;
        if (Exists(testfiles::TopDistances)) {
            auto r = Open(testfiles::TopDistances);
            ReadPerWell(r, t.PumpScreenDepth, t.ObsScreenDepth);
            ReplaceNonPositive(t.PumpScreenDepth, t.PumpCount, half);
            ReplaceNonPositive(t.ObsScreenDepth, t.ObsCount, half);
        } else {
            Fill(t.PumpScreenDepth, t.PumpCount, half);
            Fill(t.ObsScreenDepth, t.ObsCount, half);
        }
    }

    static void ReplaceNonPositive(Array1D<float>& a, int count, float value)
    {
        for (int i = 1; i <= count; ++i)
            if (!(a(i) > 0.0f))
                a(i) = value;
    }
    static void Fill(Array1D<float>& a, int count, float value)
    {
        for (int i = 1; i <= count; ++i)
            a(i) = value;
    }

    // Without "dz.at" the offsets are zeros, a table no larger than the distances just read.
    void ReadVerticalOffsets()
    {
        t.VerticalOffsets.Redim(t.PumpCount, t.ObsCount);
        if (Exists(testfiles::VerticalOffsets)) {
            auto r = Open(testfiles::VerticalOffsets);
            ReadMatrix(r, t.VerticalOffsets);
            return;
        }
        std::string content;
        for (int i = 1; i <= t.PumpCount; ++i) {
            for (int j = 1; j <= t.ObsCount; ++j)
                content += " 0 ";
            content += text::LineEnd;
        }
        CreateBestEffort(testfiles::VerticalOffsets, content);
    }

    void ReadScreenLengths()
    {
        if (Exists(testfiles::ScreenLengths)) {
            auto r = Open(testfiles::ScreenLengths);
            ReadPerWell(r, t.PumpScreenLength, t.ObsScreenLength);
            ReplaceNonPositive(t.PumpScreenLength, t.PumpCount, t.Thickness);
            ReplaceNonPositive(t.ObsScreenLength, t.ObsCount, t.Thickness);
        } else {
            Fill(t.PumpScreenLength, t.PumpCount, t.Thickness);
            Fill(t.ObsScreenLength, t.ObsCount, t.Thickness);
        }
    }

    void ReadWellRadii(const std::string& schemeKey)
    {
        const int count = t.PumpCount + t.ObsCount;
        if (Exists(testfiles::WellRadii)) {
            auto r = Open(testfiles::WellRadii);
            ReadOneRow(r, t.WellRadii, count);
        }
        // A slug test's "well radius" defaults to the distance between its two wells.
        const bool slug = schemeKey == "Slug test" && t.PumpCount >= 1 && t.ObsCount >= 1;
        const float fallback = slug ? t.Distances(1, 1) : 0.1f;
        ReplaceNonPositive(t.WellRadii, count, fallback);
    }

    void ReadAquiferNumbers()
    {
        if (!Exists(testfiles::AquiferNumbers))
            return;
        auto r = Open(testfiles::AquiferNumbers);
        for (int i = 1; i <= t.PumpCount; ++i)
            t.PumpAquifers(i) = r.ReadByte();
        for (int j = 1; j <= t.ObsCount; ++j)
            t.ObsAquifers(j) = r.ReadByte();
    }

private:
    const FolderSet& m_folders;
    TestData& t;
};

} // namespace

void LoadTestData(Session& session)
{
    TestData test;
    test.SelectedStepTime = session.Test.SelectedStepTime; // belongs to the plot dialog
    SolutionFlags flags = session.Flags;
    std::string schemeKey;
    std::string boundaryPosition;

    TestLoader loader(session.Folders, test);
    loader.ReadConditions();
    loader.ReadHeader(schemeKey, boundaryPosition);
    loader.ReadRecovery();
    loader.ReadDrawdowns();
    loader.ReadRates();
    loader.ReadWidthFile();
    loader.ReadWellDistances();
    loader.ReadBoundaryAndTopDistances();
    loader.ReadVerticalOffsets();
    loader.ReadScreenLengths();
    LoadIsotropFlag(session.Folders, flags);
    LoadSkinFlags(session.Folders, flags);
    LoadDrainageFlag(session.Folders, flags);
    LoadCorrectDdFlag(session.Folders, flags);
    LoadObservationZone(session.Folders, flags);
    loader.ReadWellRadii(schemeKey);
    loader.ReadAquiferNumbers();

    // Everything has been read: swap the new test in.
    session.Test = std::move(test);
    session.Flags = flags;
    session.Analysis.MethodName.clear();
    session.Analysis.SchemeKey = std::move(schemeKey);
    session.Analysis.BoundaryPosition = std::move(boundaryPosition);
    session.Analysis.SchemeVariant = 0;
    session.Analysis.SingleWellMethod = false;
}

void LoadRateSteps(Session& session)
{
    TestData& current = session.Test;
    TestData work;
    // Only what the step building reads, plus the step tables themselves.
    work.PumpCount = current.PumpCount;
    work.TimeCount = current.TimeCount;
    work.Treatment = current.Treatment;
    work.PumpDuration = current.PumpDuration;
    work.Rates = current.Rates;
    work.Times = current.Times;
    work.RateStepRates = current.RateStepRates;
    work.RateStepEnds = current.RateStepEnds;
    work.RateStepCounts.Redim(current.PumpCount);
    TestLoader loader(session.Folders, work);
    loader.ReadRateSteps();
    current.RateStepCounts = std::move(work.RateStepCounts);
    current.RateStepRates = std::move(work.RateStepRates);
    current.RateStepEnds = std::move(work.RateStepEnds);
}

} // namespace quelmora
