/*
 * Splits one input line into Fortran list-directed values and converts them to doubles, ints and
 * fixed-width names. A read asks NextValue for text, which replays a pending repeat, reports an
 * unchanged item as no value, or cuts a token and steps over its separator; the two parsers then
 * convert that text strictly. Position, slash flag and repeat state carry over from read to read,
 * so values must be asked for in the order they stand on the line.
 */
#include "listread.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace quelmora::dorv {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool EndsToken(char c) { return IsBlank(c) || c == ',' || c == '/'; }

} // namespace

ListLine::ListLine(std::string_view text)
    : m_text(text)
{ }

void ListLine::SkipBlanks()
{
    while (m_pos < m_text.size() && IsBlank(m_text[m_pos]))
        ++m_pos;
}

// A plain token or a quoted string (a doubled quote stands for one quote).
std::string ListLine::Token()
{
    std::string token;
    if (m_pos < m_text.size() && (m_text[m_pos] == '\'' || m_text[m_pos] == '"')) {
        const char quote = m_text[m_pos++];
        // Blanks, commas and slashes are ordinary text in here; only the matching quote ends the
        // value, so 'a''b' yields a'b.
        for (;;) {
            if (m_pos >= m_text.size())
                throw LineTooShort("unterminated quoted value");
            if (m_text[m_pos] == quote) {
                if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == quote) {
                    token += quote;
                    m_pos += 2;
                    continue;
                }
                ++m_pos;
                break;
            }
            token += m_text[m_pos++];
        }
        // Quoted values are marked by a leading NUL so that a number never accepts them.
        return std::string(1, '\0') + token;
    }
    while (m_pos < m_text.size() && !EndsToken(m_text[m_pos]))
        token += m_text[m_pos++];
    return token;
}

std::optional<std::string> ListLine::NextValue()
{
    // Copies left over from r*c are served before the line is looked at again: with 3*1.5 / three
    // reads give 1.5 and only the fourth meets the slash.
    if (m_repeatLeft > 0) {
        --m_repeatLeft;
        return m_repeatValue;
    }
    if (m_slashed)
        return std::nullopt;
    SkipBlanks();
    // A trailing comma does not count as an empty item, so asking "1," for two values ends here.
    if (m_pos >= m_text.size())
        throw LineTooShort("line ended before all values were read");
    const char c = m_text[m_pos];
    if (c == '/') {
        m_slashed = true;
        return std::nullopt;
    }
    // A comma met here, not after a value, marks an empty item. In 1,,2 the first read takes 1 and
    // one comma, the second starts on the other comma and returns nothing, the third gets 2.
    if (c == ',') {
        ++m_pos;
        SkipBlanks();
        return std::nullopt;
    }
    // A repeat count: digits followed by '*'.
    size_t digitsEnd = m_pos;
    while (digitsEnd < m_text.size() && IsDigit(m_text[digitsEnd]))
        ++digitsEnd;
    int repeat = 1;
    // Without the '*' the digits belong to the value itself, as in 12.5, and m_pos has not moved,
    // so Token reads them again.
    if (digitsEnd > m_pos && digitsEnd < m_text.size() && m_text[digitsEnd] == '*') {
        repeat = ParseFortranInteger(m_text.substr(m_pos, digitsEnd - m_pos));
        if (repeat < 1)
            throw ConversionError("repeat count below 1");
        m_pos = digitsEnd + 1;
    }
    std::optional<std::string> value;
    if (m_pos < m_text.size() && !EndsToken(m_text[m_pos]))
        value = Token();
    else if (repeat == 1)
        throw ConversionError("empty value");
    // The separator after the value: blanks, then at most one comma and its blanks.
    SkipBlanks();
    if (m_pos < m_text.size() && m_text[m_pos] == ',') {
        ++m_pos;
        SkipBlanks();
    }
    // An empty value is stored too, so 3* leaves three variables in a row unchanged.
    m_repeatLeft = repeat - 1;
    m_repeatValue = value;
    return value;
}

// Checks the grammar while building text that std::from_chars accepts: the sign is held apart, a
// bare leading point gets a 0, and D becomes e. Thus -.5D+3 turns into 0.5e+3 and returns -500.
double ParseFortranReal(const std::string& text)
{
    // sign? (digits [. digits?] | . digits) ([EeDd] sign? digits)?
    size_t i = 0;
    std::string normal;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    size_t mantissaDigits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        normal += text[i++];
        ++mantissaDigits;
    }
    if (i < text.size() && text[i] == '.') {
        normal += text[i++];
        while (i < text.size() && IsDigit(text[i])) {
            normal += text[i++];
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        throw ConversionError("not a real number");
    if (normal.front() == '.')
        normal.insert(normal.begin(), '0');
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        normal += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            normal += text[i++];
        size_t exponentDigits = 0;
        while (i < text.size() && IsDigit(text[i])) {
            normal += text[i++];
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            throw ConversionError("not a real number");
    }
    if (i != text.size())
        throw ConversionError("not a real number");
    double value = 0;
    const auto result = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    // from_chars reports too large and too small alike, so log10 of the mantissa plus the exponent
    // tells them apart: 1e-400 gives -400 and reads as 0, while 1e400 gives 400 and throws.
    if (result.ec == std::errc::result_out_of_range) {
        // Underflow reads as 0; overflow cannot be held in a double.
        const auto ePos = normal.find('e');
        if (ePos == std::string::npos)
            throw ConversionError("real number out of range");
        double mantissa = 0;
        std::from_chars(normal.data(), normal.data() + ePos, mantissa);
        long long exponent = 0;
        const char* first = normal.data() + ePos + 1;
        // The integer from_chars takes a minus sign but no plus.
        if (*first == '+')
            ++first;
        const auto exponentResult = std::from_chars(first, normal.data() + normal.size(), exponent);
        // An exponent too long even for long long is replaced by one of the same sign, far outside
        // the range of a double.
        if (exponentResult.ec == std::errc::result_out_of_range)
            exponent = *first == '-' ? -100000 : 100000;
        if (mantissa != 0 && std::log10(mantissa) + static_cast<double>(exponent) > 0)
            throw ConversionError("real number out of range");
        value = 0;
    } else if (result.ec != std::errc() || result.ptr != normal.data() + normal.size()) {
        throw ConversionError("not a real number");
    }
    return negative ? -value : value;
}

int ParseFortranInteger(const std::string& text)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size())
        throw ConversionError("not an integer");
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            throw ConversionError("not an integer");
        value = value * 10 + (text[i] - '0');
        // One more than the largest int passes for now, because it is the magnitude of the
        // smallest int; the test after the sign is applied rejects it when positive. Stopping here
        // also keeps the long long from overflowing on long digit strings.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            throw ConversionError("integer out of range");
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        throw ConversionError("integer out of range");
    return static_cast<int>(value);
}

void ListLine::Real(double& value)
{
    const auto text = NextValue();
    if (text)
        value = ParseFortranReal(*text);
}

void ListLine::Integer(int& value)
{
    const auto text = NextValue();
    if (text)
        value = ParseFortranInteger(*text);
}

void ListLine::Name(std::string& value, size_t width)
{
    const auto text = NextValue();
    if (!text)
        return;
    // Drops the mark Token puts before quoted text, so it never becomes part of the name or its
    // width.
    std::string name = (!text->empty() && text->front() == '\0') ? text->substr(1) : *text;
    name.resize(width, ' ');
    value = name;
}

} // namespace quelmora::dorv
