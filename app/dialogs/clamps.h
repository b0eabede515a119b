#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quelmora {

// The checks of numeric text boxes, as text-to-text functions. Each takes the box's text and
// returns the text the box must show; the number is read by the typed-number rule
// (text::TypedNumber). Limits are compared strictly: a value equal to a limit passes. Every
// check settles: running it on its own result changes nothing, so a check fired again by the
// box's change event stops there.
enum class ClampKind {
    Signed, // on leaving: -1E+30..1E+30; empty and |v| < 1E-30 become "0"
    Positive, // on leaving: 1E-30..1E+30
    PositiveLive, // on change: as Positive, but an exact 0 (empty, "-", "0") is left as typed
    SignedLive, // on change or leaving: as Signed, but 0 and empty are left as typed
    NonNegative, // 0..1E+30
    Converter, // unit-converter boxes, 0..1E+20
    FunctionArg, // function calculator, 0..1E+18, no comma step
    FunctionArgSigned, // function calculator, -1E+18..1E+18, no comma step
    AtLeastOne, // pen widths and the like, at least 1, no comma step
};

std::string ClampText(ClampKind kind, std::string text);

std::string ClampTextSigned(std::string text);
std::string ClampTextPositive(std::string text);
std::string ClampTextPositiveLive(std::string text);
std::string ClampTextSignedLive(std::string text);
std::string ClampTextNonNegative(std::string text);
std::string ClampTextConverter(std::string text);
std::string ClampTextFunctionArg(std::string text);
std::string ClampTextFunctionArgSigned(std::string text);
std::string ClampTextAtLeastOne(std::string text);

// Every "," becomes ".": numbers on screen always use ".", whatever the locale.
std::string CommaToDot(std::string text);

// The short text form of a number put into a box, cell or caption: the value rounded to single
// precision, up to seven significant digits, "." as separator ("0.0001", "1E-05", "1.234568E+07").
std::string ShortText(double value);

// A row of unit-converter boxes: factors(i) is the size of unit i in a common base unit and a
// value typed in unit `source` is shown in every unit. Box i shows value / factors(i) (kept to
// fifteen significant digits) times factors(source), in the short text form; the source box
// shows the value itself. Empty when source is outside the factors.
std::vector<std::string> ConvertUnitRowTexts(
    const std::vector<double>& factors, double value, int source);

} // namespace quelmora
