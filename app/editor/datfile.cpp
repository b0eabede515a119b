// The reader of dat files, apart from the loads so that the fuzz target needs nothing else.
#include "core/text/freeformat.h"
#include "editordat.h"

namespace quelmora::editor {

namespace {

bool Separator(char c) { return c == ',' || c == ' ' || c == '\t'; }

std::string FirstLine(const std::string& text)
{
    // Without a line break find_first_of gives npos, and substr then takes the whole text.
    const size_t end = text.find_first_of("\r\n");
    return text.substr(0, end);
}

} // namespace

std::vector<std::string> DatColumns(const std::string& line)
{
    std::vector<std::string> columns;
    size_t i = 0;
    while (i < line.size()) {
        // A run of separators counts as one: "t, s1,,s2" gives three columns, so an empty column
        // cannot be expressed and a title with a space in it counts as two.
        while (i < line.size() && Separator(line[i]))
            ++i;
        const size_t start = i;
        while (i < line.size() && !Separator(line[i]))
            ++i;
        if (i > start)
            columns.push_back(line.substr(start, i - start));
    }
    return columns;
}

DatFile ReadDatText(const std::string& text, const std::string& fileName, bool titles)
{
    // The first line sets the width of the rows below, whether it holds titles or numbers.
    const std::vector<std::string> first = DatColumns(FirstLine(text));
    if (first.empty())
        throw text::FileError(text::FileError::Kind::BadValue, fileName, 1);
    DatFile d;
    d.Columns = static_cast<int>(first.size());
    // Column 0 is the time and gets no name; without titles a file of three columns names the
    // others "1p" and "2p".
    for (int k = 1; k < d.Columns; ++k)
        d.Names.push_back(titles ? first[static_cast<size_t>(k)] : std::to_string(k) + "p");
    text::FreeFormatReader reader(text, fileName);
    if (titles)
        reader.ReadLine();
    // One buffer serves the rows in turn; Times and Values grow together, one entry per row.
    std::vector<float> row(static_cast<size_t>(d.Columns));
    while (!reader.AtEnd()) {
        reader.ReadRow(d.Rows() + 1, row.data(), d.Columns);
        d.Times.push_back(CellNumberText(row[0]));
        std::vector<std::string> values;
        values.reserve(row.size() - 1);
        for (size_t k = 1; k < row.size(); ++k)
            values.push_back(CellNumberText(row[k]));
        d.Values.push_back(std::move(values));
    }
    return d;
}

DatFile ReadDatFile(const std::string& path, bool titles)
{
    return ReadDatText(text::ReadTextFile(path), path, titles);
}

} // namespace quelmora::editor
