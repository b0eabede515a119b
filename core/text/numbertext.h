#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quelmora::text {

// The number text of every file the system writes: a leading blank for a value that is not
// negative, "." as the decimal separator whatever the locale, no zero before the point of a
// magnitude below 1 (" .5"), exponent form for very small or very large magnitudes
// (" 1E-30", "-1.5E+07"). A single-precision value carries at most 7 significant digits, in the
// shortest form of them (123.456789f is written " 123.4568", 0.175f " .175"); a double carries
// at most 15, in the shortest form of them (1.0 / 3 is written " .333333333333333").
std::string NumberText(float value);
// Appends the number text of value to out, with or without its leading blank (files whose items
// are separated by commas carry none); the allocation-free form for large files.
void AppendNumberText(std::string& out, float value, bool leadingBlank = true);
std::string NumberText(double value);
// The number text of a value for a file that must read back: an infinite value or NaN would be
// written as a word the reader refuses, so it throws FileError (NotFinite) naming file and line
// before anything is written.
std::string FileNumberText(float value, const std::string& file, int line);

// The general number text shown to people: no leading blank, a zero before the point ("0.5"),
// up to seven significant digits for single and fifteen for double precision, exponent form for
// very small or very large magnitudes ("1E-05", "1.234568E+07").
std::string GeneralNumberText(float value);
std::string GeneralNumberText(double value);
// The same digits as printed into a picture or a log: a leading blank for a value that is not
// negative and no zero before the point (" .5", "-1.234568E+07", " 10000").
std::string PrintedNumberText(float value);
std::string PrintedNumberText(double value);

// The double nearest to the shortest decimal that reads back as the single-precision value:
// 0.688f gives 0.688, not the 0.6880000233650208 that widening gives. For outputs that hold
// doubles (a spreadsheet's cells) and must show the number the user measured. A value that is not
// finite is only widened.
double ShortestDecimal(float value);

// The fixed form shown in tables: exactly `decimals` digits after the point ("1.50" for 1.5 with
// two), "." whatever the locale, a zero before the point. A value that rounds to zero has no
// sign ("0.00", never "-0.00"); values that are not finite read "inf", "-inf" or "nan".
std::string FixedText(double value, int decimals);

// The text of a value under a display pattern: "0" (whole number), "0." (whole number with a
// point), "0.000" (that many decimals), each optionally followed by "e+00" for the exponent form
// ("1.500e+03"). "." whatever the locale. A value that rounds to zero has no sign; values that
// are not finite read "inf", "-inf" or "nan".
std::string PatternText(double value, std::string_view pattern);

// A number item of the free format: optional sign, digits with an optional ".", an optional
// exponent with "E" or "D". Returns nothing when the whole text is not such a number.
// Single-precision items are converted directly to float, so "1E-30" gives exactly the float
// nearest to 1E-30.
std::optional<float> ParseSingle(std::string_view item);
std::optional<double> ParseDouble(std::string_view item);

// The leading-number rule for texts typed by people or stored as texts: blanks are skipped and
// the longest leading number is taken ("12.5 m" gives 12.5, "abc" gives 0). Numbers typed with
// a decimal comma are accepted: "," is taken as ".".
double LeadingNumber(std::string_view text);

// The leading-number rule of numbers typed into text boxes and grid cells: blanks, tabs and line
// ends anywhere in the text are ignored ("1 2" reads 12); then the longest leading part that
// forms a number is taken: an optional sign, digits with "." as the only decimal separator, an
// optional exponent with E or D; or a whole number in hexadecimal after "&H" or in octal after
// "&O". A text that does not begin with a number reads 0 ("", "-", ".", "abc"); "12abc" reads
// 12 and "2,5" reads 2. A number beyond the range of double reads as +-infinity: the overflow
// that the numeric-box checks catch. One too small to be held reads 0.
double TypedNumber(std::string_view text);

} // namespace quelmora::text
