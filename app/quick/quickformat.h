#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelmora::quick {

// The value of a box's text by the leading-number rule of typed numbers: blanks are skipped,
// "." is the decimal separator, an exponent is allowed, and a text without a leading number
// ("", "-", "abc") is 0.
double BoxValue(std::string_view text);

// The text a result box shows: the single-precision value as its general text with "." as
// separator ("15.40192", "1E-05"). MissingValue, a value that is not a number and a value
// beyond the single-precision range all mean "cannot be evaluated" and show an empty box.
std::string ResultText(double value);

// One number item of a settings file: the general text of the value in double precision (up to
// fifteen significant digits) with a blank in the sign place of a value that is not negative.
std::string SettingsItemText(double value);
// A whole settings file: the items of a line joined by one blank, each line ended by CR LF.
std::string SettingsFileText(const std::vector<std::vector<double>>& lines);

// A settings line that holds a check box value or an option index: the whole number with one
// blank before it and one after it, ended by CR LF (" 2 \r\n").
std::string SettingsIndexLine(int index);

// Where the quick windows keep their settings: appFolder + "openf/".
std::string QuickSettingsFolder(const std::string& appFolder);
// The path of a quick window's settings file. The folder is created when missing, and a file
// the folder lacks is given the shipped default (resourceFolder + "defaults/openf/" + name)
// when there is one.
std::string QuickSettingsPath(
    const std::string& appFolder, const std::string& resourceFolder, const std::string& name);

// The first `count` items of a settings file as single-precision numbers. A missing file, a
// file that ends early or an item that is not a number leaves that item and every later one
// empty, so the window keeps the texts it has for them.
std::vector<std::optional<float>> ReadSettingsItems(const std::string& path, int count);
// A settings file read line by line: line i gives at most lineItems[i] numbers. A line that is
// empty or holds fewer numbers leaves the rest of that line's items empty, and the next line is
// read all the same, so one line written without a value never moves the values after it. The
// result has one entry per line the file holds (none for a missing file), at most
// lineItems.size().
std::vector<std::vector<std::optional<float>>> ReadSettingsLines(
    const std::string& path, const std::vector<int>& lineItems);

} // namespace quelmora::quick
