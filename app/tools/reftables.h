#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quelmora::tools {

// Reference tables of typical parameter values: the files "parref/" + code + n (n = 1, 2, ...,
// no extension), read-only resources. Line 1: the title; line 2: the number of rows N; then a
// rock name and a value per row, each line taken whole. Text is UTF-8, else Windows-1251.
struct ReferenceTable
{
    std::string Title;
    std::vector<std::pair<std::string, std::string>> Rows; // rock name, value as written
};

// The parameters of the reference window in list order, with their file codes and pictures.
struct ReferenceParameter
{
    const char* English;
    const char* Russian;
    const char* Code;
    const char* Picture; // empty: no picture
    int PictureWidth; // pixels
    int PictureHeight;
};
const std::vector<ReferenceParameter>& ReferenceParameters();

// Name of table n of a parameter in the reference folder: code + n in decimal.
std::string ReferenceFileName(std::string_view code, int n);
// The titles of tables 1, 2, ... up to the first that does not exist; empty without table 1.
std::vector<std::string> ReferenceTitles(const std::string& folder, std::string_view code);
// A table from the text of its file. A count below 1, or a file that ends before its rows do,
// gives a table without rows: the table is not trusted half-way.
ReferenceTable ParseReferenceTable(std::string_view text);
// The same from a file; a file that cannot be read gives an empty table.
ReferenceTable ReadReferenceTable(const std::string& path);

// Lines of a grid row for a rock name textWidth wide in a column columnWidth wide: one when it
// fits, else the whole part of textWidth / (0.8 columnWidth) plus one (a name of 1.1 widths
// gets two lines, of 1.7 widths three).
int ReferenceRowLines(double textWidth, double columnWidth);

} // namespace quelmora::tools
