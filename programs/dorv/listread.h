#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quelmora::dorv {

// A value that cannot be converted to its variable's type (text for a number, a decimal point
// in an integer, an integer out of range).
struct ConversionError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The line ended before all of its variables were read (and held no slash).
struct LineTooShort : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// List-directed reading of one input line (Fortran rules): values separated by blanks, tabs or
// one comma with optional blanks; an empty value between commas leaves its variable unchanged;
// a slash leaves this and every later variable of the line unchanged; r*c stands for r copies of
// c and r* for r empty values. Reals take an optional sign, digits with an optional point and an
// optional exponent marked E or D in either case; integers take a sign and digits only. Values
// beyond those asked for are ignored.
class ListLine
{
public:
    explicit ListLine(std::string_view text);

    void Real(double& value);
    void Integer(int& value);
    // A name: a token ended by a blank, comma or slash, or a quoted string; cut or blank-padded.
    void Name(std::string& value, size_t width);

private:
    // The next value's text, or no value (empty item, slash, empty repeat) for "unchanged".
    std::optional<std::string> NextValue();
    void SkipBlanks();
    std::string Token();

    std::string m_text;
    size_t m_pos = 0;
    bool m_slashed = false;
    int m_repeatLeft = 0;
    std::optional<std::string> m_repeatValue;
};

// Parsers of one value's text; throw ConversionError.
double ParseFortranReal(const std::string& text);
int ParseFortranInteger(const std::string& text);

} // namespace quelmora::dorv
