/*
 * Converts numbers to and from text with to_chars and from_chars, which do not depend on the
 * locale. The writers of significant digits round first, split the result into digits and a
 * decimal exponent, and lay these out in fixed or exponent form; they differ in the sign column,
 * the zero before the point and the limits of fixed form. AppendNumberText does the same in one
 * pass for singles, so a change of layout has to be made in both places. ParseSingle and
 * ParseDouble take an item whole or not at all, while LeadingNumber and TypedNumber take the
 * number a text begins with and give 0 where there is none. No state is kept between calls.
 */
#include "numbertext.h"

#include "fileerror.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace quelmora::text {

namespace {

// Decimal digits and exponent of a value: value = 0.d1d2... * 10^(exponent + 1), i.e. the first
// digit stands for 10^exponent.
struct Decimal
{
    bool negative = false;
    std::string digits; // no leading or trailing zeros; "0" for zero
    int exponent = 0;
};

// The value must be finite, because "inf" and "nan" have no exponent to find; the callers sort
// those out first. With precision 7, 1234.5 is written "1.234500e+03" and comes back as digits
// "12345" and exponent 3.
template <typename T> Decimal Decompose(T value, int precision)
{
    // precision <= 0: shortest round trip; otherwise that many significant digits.
    char buffer[64];
    std::to_chars_result r;
    if (precision <= 0)
        r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    else
        r = std::to_chars(
            buffer, buffer + sizeof buffer, value, std::chars_format::scientific, precision - 1);
    std::string_view s(buffer, static_cast<size_t>(r.ptr - buffer));
    Decimal d;
    if (!s.empty() && s.front() == '-') {
        d.negative = true;
        s.remove_prefix(1);
    }
    const size_t e = s.find('e');
    std::string_view mantissa = s.substr(0, e);
    int exponent = 0;
    // from_chars refuses a leading "+", so it is stepped over; a "-" is left for it to read.
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exponent);
    for (char c : mantissa)
        if (c != '.')
            d.digits += c;
    // One digit is kept, so zero ends as "0", the form the callers test for.
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    d.exponent = exponent;
    if (d.digits == "0")
        d.exponent = 0;
    return d;
}

// Lays the digits out in fixed or exponent form. Fixed form is used for exponents
// minExp..maxExp.
std::string Layout(const Decimal& d, int minExp, int maxExp, bool leadingZero)
{
    std::string out;
    if (d.digits == "0")
        return "0";
    if (d.exponent >= minExp && d.exponent <= maxExp) {
        if (d.exponent < 0) {
            if (leadingZero)
                out += '0';
            out += '.';
            // The first digit stands at place -exponent after the point: digits "5" with exponent
            // -2 need one zero and give ".05".
            out.append(static_cast<size_t>(-d.exponent - 1), '0');
            out += d.digits;
        } else {
            const size_t intDigits = static_cast<size_t>(d.exponent) + 1;
            // Digits that end before the units place are filled up with zeros: "12" with exponent
            // 6 becomes "1200000".
            if (d.digits.size() <= intDigits) {
                out = d.digits;
                out.append(intDigits - d.digits.size(), '0');
            } else {
                out = d.digits.substr(0, intDigits) + "." + d.digits.substr(intDigits);
            }
        }
    } else {
        out += d.digits[0];
        if (d.digits.size() > 1)
            out += "." + d.digits.substr(1);
        out += 'E';
        out += d.exponent < 0 ? '-' : '+';
        const int a = std::abs(d.exponent);
        // The exponent has at least two digits, and a double may need three: "1E+07", "1E-120".
        if (a < 10)
            out += '0';
        out += std::to_string(a);
    }
    return out;
}

std::string NonFinite(double value)
{
    // NaN has to be tested first: it compares false with 0 and would come out as "Infinity" below.
    if (std::isnan(value))
        return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

// The first character is the sign column, "-" or a blank, so 0.5 gives " .5" and -0.5 gives "-.5".
// NaN gets the blank, and a negative zero is written " 0" without its sign.
template <typename T> std::string FileText(T value, int maxExp, int precision = 0)
{
    if (!std::isfinite(value))
        return (value < 0 ? "" : " ") + NonFinite(value);
    const Decimal d = Decompose(value, precision);
    const std::string body = Layout(d, -4, maxExp, false);
    if (d.digits == "0")
        return " 0";
    return (d.negative ? "-" : " ") + body;
}

// Has no sign column and keeps the zero before the point: 0.5 gives "0.5". The digit count also
// sets where exponent form begins, as a larger whole number would need filler zeros for digits
// that were rounded away.
template <typename T> std::string ShownText(T value, int digits)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    const Decimal d = Decompose(value, digits);
    if (d.digits == "0")
        return "0";
    return (d.negative ? "-" : "") + Layout(d, -4, digits - 1, true);
}

// Rounds and picks the form as ShownText does, but with a sign column and no zero before the
// point: 0.5 gives " .5".
template <typename T> std::string PrintedText(T value, int digits)
{
    if (!std::isfinite(value))
        return (value < 0 ? "" : " ") + NonFinite(value);
    const Decimal d = Decompose(value, digits);
    if (d.digits == "0")
        return " 0";
    return (d.negative ? "-" : " ") + Layout(d, -4, digits - 1, false);
}

// Accepts [sign] digits [. digits] [(E|D) [sign] digits], with at least one mantissa digit.
// Writes the text in the form from_chars takes (no "+", "e" for the exponent) into out, which
// holds capacity characters; returns the length written, or 0 when the item is not a number.
size_t Normalise(std::string_view item, char* out, size_t capacity)
{
    size_t i = 0;
    size_t o = 0;
    const size_t n = item.size();
    // Each character read writes at most one, so this single test keeps all the writes below
    // inside out.
    if (n >= capacity)
        return 0; // no number of the files is that long
    if (i < n && (item[i] == '+' || item[i] == '-')) {
        if (item[i] == '-')
            out[o++] = '-';
        ++i;
    }
    size_t mantissaDigits = 0;
    while (i < n && item[i] >= '0' && item[i] <= '9') {
        out[o++] = item[i++];
        ++mantissaDigits;
    }
    if (i < n && item[i] == '.') {
        out[o++] = item[i++];
        while (i < n && item[i] >= '0' && item[i] <= '9') {
            out[o++] = item[i++];
            ++mantissaDigits;
        }
    }
    // Refuses an empty item, a lone sign or point, and an exponent without a mantissa such as
    // "E5".
    if (mantissaDigits == 0)
        return 0;
    if (i < n && (item[i] == 'E' || item[i] == 'e' || item[i] == 'D' || item[i] == 'd')) {
        out[o++] = 'e';
        ++i;
        if (i < n && (item[i] == '+' || item[i] == '-')) {
            if (item[i] == '-')
                out[o++] = '-';
            ++i;
        }
        size_t expDigits = 0;
        while (i < n && item[i] >= '0' && item[i] <= '9') {
            out[o++] = item[i++];
            ++expDigits;
        }
        if (expDigits == 0)
            return 0;
    }
    // Anything left over, even a trailing blank, makes the whole item invalid: "12 " and "12x"
    // both give 0.
    return i == n ? o : 0;
}

template <typename T> std::optional<T> Parse(std::string_view item)
{
    char text[128];
    const size_t length = Normalise(item, text, sizeof text);
    if (length == 0)
        return std::nullopt;
    const char* end = text + length;
    T value {};
    const auto r = std::from_chars(text, end, value);
    if (r.ec == std::errc::result_out_of_range) {
        // Underflow reads as 0; overflow is not a number the program can hold.
        const std::string_view normal(text, length);
        const auto e = normal.find('e');
        if (e != std::string_view::npos && e + 1 < length && normal[e + 1] == '-')
            return text[0] == '-' ? -T(0) : T(0);
        return std::nullopt;
    }
    if (r.ec != std::errc() || r.ptr != end)
        return std::nullopt;
    return value;
}

} // namespace

void AppendNumberText(std::string& out, float value, bool leadingBlank)
{
    if (!std::isfinite(value)) {
        const std::string text = FileText(value, 6);
        out.append(!leadingBlank && text.front() == ' ' ? text.substr(1) : text);
        return;
    }
    // Seven significant digits, correctly rounded ("d.dddddde+XX"), then the shortest form of
    // them: trailing zeros dropped, fixed notation for the exponents -4 to 6 of the rounded
    // value. Written straight into out: large files are made of nothing else.
    char buffer[32];
    const auto r
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 6);
    const char* p = buffer;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    char digits[7];
    int count = 0;
    // The text has a fixed shape at this precision: p[0] is the first digit, p[1] the point and
    // p[2] to p[7] the other six. A change of precision moves these indices and the place of the
    // "e".
    digits[count++] = p[0];
    for (int k = 2; k < 8; ++k)
        digits[count++] = p[k];
    const char* e = p + 8; // 'e', then the sign
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), r.ptr, exponent);
    while (count > 1 && digits[count - 1] == '0')
        --count;
    // Zero leaves before the sign is written, so -0 reads as 0.
    if (count == 1 && digits[0] == '0') {
        out += leadingBlank ? " 0" : "0";
        return;
    }
    if (negative)
        out += '-';
    else if (leadingBlank)
        out += ' ';
    if (exponent >= -4 && exponent <= 6) {
        if (exponent < 0) {
            out += '.';
            out.append(static_cast<size_t>(-exponent - 1), '0');
            out.append(digits, static_cast<size_t>(count));
        } else if (count <= exponent + 1) {
            // 1200000 has digits "12" and exponent 6, so 6 + 1 - 2 = 5 zeros follow.
            out.append(digits, static_cast<size_t>(count));
            out.append(static_cast<size_t>(exponent + 1 - count), '0');
        } else {
            // 1234.5 has five digits and exponent 3: four go before the point and one after it.
            out.append(digits, static_cast<size_t>(exponent + 1));
            out += '.';
            out.append(digits + exponent + 1, static_cast<size_t>(count - exponent - 1));
        }
        return;
    }
    out += digits[0];
    if (count > 1) {
        out += '.';
        out.append(digits + 1, static_cast<size_t>(count - 1));
    }
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    const int magnitude = std::abs(exponent); // at most 45 for a single
    out += static_cast<char>('0' + magnitude / 10);
    out += static_cast<char>('0' + magnitude % 10);
}

std::string NumberText(float value)
{
    std::string out;
    AppendNumberText(out, value);
    return out;
}
// Fifteen significant digits, then the shortest form of them: a double's last digits are noise
// of its arithmetic that no file of the system carries.
std::string NumberText(double value) { return FileText(value, 14, 15); }

// Refuses infinities and NaN by throwing, so that they do not get into a file; the error carries
// the value's text without its sign column.
std::string FileNumberText(float value, const std::string& file, int line)
{
    if (!std::isfinite(value)) {
        std::string shown = NumberText(value);
        if (shown.front() == ' ')
            shown.erase(0, 1);
        throw FileError(FileError::Kind::NotFinite, file, line, shown);
    }
    return NumberText(value);
}
// Exponent form starts at 1E+07 for a single and at 1E+15 for a double, one place beyond the
// digits kept.
std::string GeneralNumberText(float value) { return ShownText(value, 7); }
std::string GeneralNumberText(double value) { return ShownText(value, 15); }
std::string PrintedNumberText(float value) { return PrintedText(value, 7); }
std::string PrintedNumberText(double value) { return PrintedText(value, 15); }

namespace {

// to_chars in the given style and decimals; the buffer holds the fixed form of the largest
// double with every decimal asked for.
std::string CharsText(double value, std::chars_format style, int decimals)
{
    // The largest double has 309 digits before the point; 330 leaves room for them, a sign and the
    // point, and the decimals are added to that.
    std::string buffer(static_cast<size_t>(330 + std::max(0, decimals)), '\0');
    const auto r
        = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, style, decimals);
    buffer.resize(static_cast<size_t>(r.ptr - buffer.data()));
    return buffer;
}

// A sign before a mantissa of zeros only ("-0.00", "-0.0e+00") is dropped.
void DropSignOfZero(std::string& text)
{
    // Only the part before the "e" is searched, or the whole text in fixed form. With two decimals
    // -0.004 becomes "-0.00" and loses its sign, while -0.006 becomes "-0.01" and keeps it.
    if (!text.empty() && text.front() == '-'
        && text.substr(0, text.find('e')).find_first_of("123456789") == std::string::npos)
        text.erase(0, 1);
}

} // namespace

std::string FixedText(double value, int decimals)
{
    std::string text = CharsText(value, std::chars_format::fixed, decimals);
    // "-inf" holds no digit from 1 to 9 either, so without this test it would lose its sign.
    if (std::isfinite(value))
        DropSignOfZero(text);
    return text;
}

// Only the characters between the point and "e+" are counted, and "e+" selects exponent form; the
// number of places before the point or after "e+" has no effect. "0.00" writes 1.5 as "1.50", and
// "0.0e+00" writes 1234 as "1.2e+03".
std::string PatternText(double value, std::string_view pattern)
{
    const size_t e = pattern.find("e+");
    const std::string_view body = pattern.substr(0, e);
    const size_t dot = body.find('.');
    const int decimals
        = dot == std::string_view::npos ? 0 : static_cast<int>(body.size() - dot - 1);
    const auto style
        = e == std::string_view::npos ? std::chars_format::fixed : std::chars_format::scientific;
    std::string text = CharsText(value, style, decimals);
    // to_chars writes no point when there are no decimals, so a pattern that ends its body with
    // one gets it here: "0." writes 12 as "12.", and "0.e+00" writes it as "1.e+01".
    if (dot != std::string_view::npos && decimals == 0) {
        const size_t at = text.find('e');
        text.insert(at == std::string::npos ? text.size() : at, ".");
    }
    if (std::isfinite(value))
        DropSignOfZero(text);
    return text;
}

// Goes through the shortest text that reads back as the same single, so 0.1f becomes the double
// 0.1, where a plain cast gives about 0.100000001490116.
double ShortestDecimal(float value)
{
    if (!std::isfinite(value))
        return static_cast<double>(value);
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double wide = static_cast<double>(value);
    std::from_chars(buffer, written.ptr, wide);
    return wide;
}

std::optional<float> ParseSingle(std::string_view item) { return Parse<float>(item); }
std::optional<double> ParseDouble(std::string_view item) { return Parse<double>(item); }

// Collects the characters a number may hold, with a comma taken as the decimal point, and then
// cuts from the end until ParseDouble accepts the rest. "3,5 m" gives 3.5; "1,2,3" is collected as
// "1.2.3" and cut back to 1.2.
double LeadingNumber(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    std::string candidate;
    for (size_t k = i; k < text.size(); ++k) {
        char c = text[k];
        if (c == ',')
            c = '.';
        if ((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'E' || c == 'e'
            || c == 'D' || c == 'd')
            candidate += c;
        else
            break;
    }
    // The longest prefix that is a number.
    while (!candidate.empty()) {
        if (auto v = ParseDouble(candidate))
            return *v;
        candidate.pop_back();
    }
    return 0.0;
}

// Blanks, tabs and line ends are dropped wherever they stand, so "1 234" reads as 1234. A comma is
// not a decimal point here, unlike in LeadingNumber: "3,5" gives 3.
double TypedNumber(std::string_view text)
{
    std::string t;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            t += c;
    // "&H" starts a hexadecimal and "&O" an octal number, read up to the first character that is
    // not a digit of that base; with no digit the result is 0.
    if (t.size() >= 2 && t[0] == '&'
        && (t[1] == 'H' || t[1] == 'h' || t[1] == 'O' || t[1] == 'o')) {
        const bool hex = t[1] == 'H' || t[1] == 'h';
        double value = 0.0;
        for (size_t i = 2; i < t.size(); ++i) {
            const char c = t[i];
            int digit;
            if (c >= '0' && c <= (hex ? '9' : '7'))
                digit = c - '0';
            else if (hex && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else if (hex && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else
                break;
            // "&H1F" goes 1, then 1 * 16 + 15 = 31. The sum is kept in a double, so a long input
            // loses low digits instead of wrapping round.
            value = value * (hex ? 16.0 : 8.0) + digit;
        }
        return value;
    }
    // Longest leading number: [sign] digits [. digits] [(E|D) [sign] digits].
    std::string number;
    size_t i = 0;
    const size_t n = t.size();
    if (i < n && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-')
            number += '-';
        ++i;
    }
    size_t mantissaDigits = 0;
    int pointPosition = -1; // digits before the point, -1 while none was seen
    int leadingPosition = -1; // count of digits before the first non-zero one
    int digitsSeen = 0;
    // Called once for each side of the point; digitsSeen runs on across both, so the two positions
    // are counted on the same scale.
    auto takeDigits = [&] {
        while (i < n && t[i] >= '0' && t[i] <= '9') {
            if (t[i] != '0' && leadingPosition < 0)
                leadingPosition = digitsSeen;
            number += t[i++];
            ++mantissaDigits;
            ++digitsSeen;
        }
    };
    takeDigits();
    if (i < n && t[i] == '.') {
        pointPosition = digitsSeen;
        number += t[i++];
        takeDigits();
    }
    if (mantissaDigits == 0)
        return 0.0;
    // Without a point, the number is treated as if one followed its last digit.
    if (pointPosition < 0)
        pointPosition = digitsSeen;
    long exponent = 0;
    if (i + 1 < n && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
        size_t k = i + 1;
        bool negative = false;
        if (t[k] == '+' || t[k] == '-') {
            negative = t[k] == '-';
            ++k;
        }
        // The exponent is taken only if a digit follows the letter and its sign, so "5E+" and
        // "5Ex" both read as 5.
        if (k < n && t[k] >= '0' && t[k] <= '9') {
            number += 'e';
            if (negative)
                number += '-';
            while (k < n && t[k] >= '0' && t[k] <= '9') {
                // Growth stops once the value reaches 100000, which keeps it within a long however
                // many digits are typed and is still far beyond the range of a double.
                if (exponent < 100000)
                    exponent = exponent * 10 + (t[k] - '0');
                number += t[k++];
            }
            if (negative)
                exponent = -exponent;
        }
    }
    double value = 0.0;
    const auto r = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars gives one code for too large and too small, so the size is worked out here.
    // "1E400" has point 1 and leading 0: 1 - 0 - 1 + 400 = 400, infinity. "0.001E-400" has point 1
    // and leading 3: 1 - 3 - 1 - 400 = -403, zero with the sign kept.
    if (r.ec == std::errc::result_out_of_range) {
        // Magnitude of the first significant digit: 10^(pointPosition - leadingPosition - 1 +
        // exponent). A zero mantissa never gets here.
        const long magnitude = pointPosition - leadingPosition - 1 + exponent;
        if (magnitude > 0)
            return number.front() == '-' ? -std::numeric_limits<double>::infinity()
                                         : std::numeric_limits<double>::infinity();
        return number.front() == '-' ? -0.0 : 0.0;
    }
    return value;
}

} // namespace quelmora::text
