/*
 * Turns the text of a parameter file into KrigingParams and the text of a point file into a vector
 * of Datum. LineReader wraps the free-format reader and ties a group of numbers to one line, so
 * Begin, the value reads and End must come in that order, and Fail names the line last begun. The
 * parameters have to be read first, because the point parser picks its columns by them and checks
 * them against the column count. Faults found here are thrown as FileError.
 */
#include "params.h"

#include "core/text/fileerror.h"
#include "core/text/freeformat.h"

#include <cstdint>

namespace quelmora::okb2d {

using text::FileError;
using text::FreeFormatReader;

namespace {

// Largest grid the program accepts: 1000 x 1000 nodes, far beyond the 150 x 150 of the densest
// contour map, and a run that stays within some tens of megabytes and a file of some tens. A
// larger grid (once up to 1E8 nodes: gigabytes and minutes) is refused with this limit named.
constexpr int64_t MaxNodes = 1'000'000;

// Reads the parameter file line by line: each line holds a fixed number of items and may carry
// any text after them.
class LineReader
{
public:
    // m_reader is declared before m_file and so is initialised first: it gets fileName while the
    // string is still whole, and only then is it moved into m_file. Swapping the two members would
    // hand the reader a moved-from name.
    LineReader(std::string text, std::string fileName)
        : m_reader(std::move(text), fileName)
        , m_file(std::move(fileName))
    { }

    void SkipHeader()
    {
        for (;;) {
            if (m_reader.AtEnd())
                throw FileError(
                    FileError::Kind::PastEnd, m_file, m_reader.Line(), "START OF PARAMETERS:");
            std::string line = m_reader.ReadLine();
            const size_t first = line.find_first_not_of(" \t");
            // The marker is 20 characters long, so text after it does not matter; its letter case
            // must match.
            if (first != std::string::npos && line.compare(first, 20, "START OF PARAMETERS:") == 0)
                return;
        }
    }

    // The first word of the next line (a file name).
    std::string Name()
    {
        m_line = m_reader.Line();
        const std::string line = m_reader.ReadLine();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos)
            Fail("a file name is expected");
        // The name ends at the first blank: "  a.dat note" gives first = 2, a blank at 7 and a
        // length of 5. Without a blank, npos - first exceeds what is left and substr stops at the
        // end of the line.
        return line.substr(first, line.find_first_of(" \t", first) - first);
    }

    // Starts a line of numbers.
    void Begin() { m_line = m_reader.Line(); }
    double Double()
    {
        Next();
        return m_reader.ReadDouble();
    }
    int Count(int least)
    {
        Next();
        const int32_t v = m_reader.ReadLong();
        if (v < least)
            Fail(std::to_string(v) + " is below " + std::to_string(least));
        return v;
    }
    // Drops whatever text follows the numbers of the line.
    void End()
    {
        // If the reader has already left this line, one more ReadLine would swallow the next
        // group.
        if (m_reader.Line() == m_line && !m_reader.AtEnd())
            m_reader.ReadLine();
    }

    int LineNumber() const { return m_line; }
    [[noreturn]] void Fail(const std::string& what) const
    {
        throw FileError(FileError::Kind::BadValue, m_file, m_line, what);
    }

private:
    // Keeps a short line from borrowing numbers from the line below, which would shift the later
    // values into the wrong fields.
    void Next()
    {
        if (m_reader.AtEnd())
            throw FileError(FileError::Kind::PastEnd, m_file, m_line);
        if (m_reader.LineOfNextItem() != m_line)
            Fail("the line holds too few numbers");
    }

    FreeFormatReader m_reader;
    std::string m_file;
    int m_line = 0;
};

} // namespace

void ParseKrigingParams(std::string text, const std::string& fileName, KrigingParams& p)
{
    LineReader in(std::move(text), fileName);
    in.SkipHeader();
    p.dataFile = in.Name();

    in.Begin();
    p.columnsLine = in.LineNumber();
    p.xColumn = in.Count(1);
    p.yColumn = in.Count(1);
    p.valueColumn = in.Count(1);
    in.End();

    in.Begin();
    p.tmin = in.Double();
    p.tmax = in.Double();
    in.End();

    p.outputFile = in.Name();

    in.Begin();
    p.debugLevel = in.Count(0);
    in.End();
    p.debugFile = in.Name();

    in.Begin();
    p.nx = in.Count(1);
    p.xmn = in.Double();
    p.xsiz = in.Double();
    in.End();
    in.Begin();
    p.ny = in.Count(1);
    p.ymn = in.Double();
    p.ysiz = in.Double();
    // Widened before multiplying, since 100000 x 100000 = 10^10 would overflow 32 bits.
    if (int64_t { p.nx } * p.ny > MaxNodes)
        in.Fail("more than " + std::to_string(MaxNodes) + " grid nodes (1000 x 1000)");
    in.End();

    in.Begin();
    const int nxdis = in.Count(1);
    const int nydis = in.Count(1);
    if (nxdis != 1 || nydis != 1)
        in.Fail("only point kriging (1 1) is offered");
    in.End();

    in.Begin();
    p.ndmin = in.Count(0);
    p.ndmax = in.Count(1);
    in.End();

    in.Begin();
    p.radius = in.Double();
    // The negated comparison also refuses a NaN, for which > is false; the nugget, power and
    // coefficient tests rely on the same form.
    if (!(p.radius > 0))
        in.Fail("the search radius must be positive");
    in.End();

    in.Begin();
    const int nst = in.Count(1);
    p.nugget = in.Double();
    if (!(p.nugget >= 0))
        in.Fail("the nugget must not be negative");
    in.End();

    // The other fields are overwritten but this one is appended to, so structures from an earlier
    // parse must go first.
    p.structures.clear();
    for (int i = 0; i < nst; ++i) {
        in.Begin();
        Structure s;
        s.type = in.Count(1);
        if (s.type != 4)
            in.Fail("variogram type " + std::to_string(s.type) + ": only 4, the power model");
        s.omega = in.Double();
        s.c = in.Double();
        s.azimuth = in.Double();
        s.ratio = in.Double();
        if (!(s.omega > 0 && s.omega < 2))
            in.Fail("the power must lie between 0 and 2");
        if (!(s.c >= 0))
            in.Fail("the coefficient must not be negative");
        if (s.ratio != 1)
            in.Fail("only the anisotropy ratio 1 is offered");
        in.End();
        p.structures.push_back(s);
    }
}

void ReadKrigingParams(const std::string& path, KrigingParams& params)
{
    ParseKrigingParams(text::ReadTextFile(path), path, params);
}

std::vector<Datum> ParsePointData(std::string text, const std::string& fileName,
    const KrigingParams& p, const std::string& paramFile)
{
    // Must be taken before the text is moved into the reader.
    const auto bytes = static_cast<long long>(text.size());
    FreeFormatReader in(std::move(text), fileName);
    if (in.AtEnd())
        throw FileError(FileError::Kind::PastEnd, fileName, 1);
    in.ReadLine(); // title
    const int countLine = in.LineOfNextItem();
    if (in.AtEnd())
        throw FileError(FileError::Kind::PastEnd, fileName, in.Line());
    const int32_t columns = in.ReadLong();
    if (columns < 1)
        throw FileError(FileError::Kind::BadValue, fileName, countLine,
            std::to_string(columns) + " is below 1");
    // Checks the count against the file size before it drives the name loop and the size of the
    // row buffer.
    if (!text::FileCanHold(bytes, 1, columns))
        throw FileError::CountBeyondFile(fileName, countLine, columns, fileName);
    if (in.Line() == countLine && !in.AtEnd())
        in.ReadLine(); // text after the count
    for (int i = 0; i < columns; ++i) {
        if (in.AtEnd())
            throw FileError(FileError::Kind::PastEnd, fileName, in.Line());
        in.ReadLine(); // column name
    }
    // Count(1) already keeps the column numbers at 1 or more, so only the upper end is tested. The
    // message points at the parameter file, where the numbers were given.
    if (p.xColumn > columns || p.yColumn > columns || p.valueColumn > columns)
        throw FileError(FileError::Kind::BadValue, paramFile, p.columnsLine,
            "a column beyond the " + std::to_string(columns) + " of " + fileName);

    std::vector<Datum> data;
    std::vector<float> row(static_cast<size_t>(columns));
    for (int r = 1; !in.AtEnd(); ++r) {
        in.ReadRow(r, row.data(), columns);
        // Column numbers start at 1 and the buffer at 0, so column 3 is row[2]. Values outside
        // tmin and tmax are kept here; UsedData drops them later.
        data.push_back({ row[p.xColumn - 1], row[p.yColumn - 1], row[p.valueColumn - 1] });
    }
    return data;
}

std::vector<Datum> ReadPointData(
    const std::string& path, const KrigingParams& params, const std::string& paramFile)
{
    return ParsePointData(text::ReadTextFile(path), path, params, paramFile);
}

} // namespace quelmora::okb2d
