/*
 * Turns keystrokes into the text of a grid cell, working on plain UTF-8 strings without touching a
 * grid. The key-down and key-press rules change the caller's edit text and then pass it through
 * StoreGridCellText, which limits its length and its value. Separately, a time typed in one unit
 * is converted to the other three, and a block of cells is joined into tab-separated text. Nothing
 * is kept between calls.
 */
#include "gridcell.h"

#include "app/dialogs/clamps.h"
#include "core/text/numbertext.h"

#include <cmath>

namespace quelmora {

namespace {

// Byte length of the first `count` characters of a UTF-8 text.
size_t PrefixBytes(const std::string& text, size_t count)
{
    size_t i = 0;
    for (size_t n = 0; i < text.size() && n < count; ++n) {
        // Steps over a lead byte and then its continuation bytes (10xxxxxx), so a cut here never
        // splits a character: for "aéb" and a count of 2 the result is 3.
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
    }
    return i;
}

size_t CharacterCount(const std::string& text)
{
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

void AppendUtf8(std::string& text, char32_t c)
{
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        // The lead byte takes the top bits and each further byte six more: U+00E9 becomes C3 A9.
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

const std::string& StoreGridCellText(std::string& editText)
{
    // Cut before the number is read, so that the range checks judge the text that stays.
    if (CharacterCount(editText) > CellTextLimit)
        editText.resize(PrefixBytes(editText, CellTextLimit));
    double v = text::TypedNumber(editText);
    if (v > 1e30)
        editText = "1E+30";
    else if (v < -1e30)
        editText = "-1E+30";
    // Read again because the text may just have been replaced. An exact zero is left as typed, so
    // "0.0" can still grow into "0.05".
    v = text::TypedNumber(editText);
    if (v != 0.0 && std::fabs(v) < 1e-30)
        editText = "0";
    return editText;
}

bool GridKeyDownEdit(int keyCode, std::string& editText)
{
    if (keyCode == 8) {
        if (CharacterCount(editText) < 2)
            editText.clear();
        else
            editText.resize(PrefixBytes(editText, CharacterCount(editText) - 1));
    } else if (keyCode == 46) {
        editText.clear();
    } else {
        return false;
    }
    StoreGridCellText(editText);
    return true;
}

bool IsTypedCharacter(char32_t character)
{
    return character >= 32 && (character < 127 || character >= 160);
}

bool GridKeyPressEdit(char32_t character, std::string& editText)
{
    if (!IsTypedCharacter(character))
        return false;
    AppendUtf8(editText, character);
    // A fourteenth character is cut off again here, yet the key still counts as handled.
    StoreGridCellText(editText);
    return true;
}

std::array<float, 5> ConvertTimeUnits(std::string& text, int column)
{
    // Factors from the typed column's unit to each column's unit, held in single precision.
    static const float factors[5][5] = {
        { 0, 0, 0, 0, 0 },
        { 0, 0, 24.0f, 1440.0f, 86400.0f },
        { 0, 1.0f / 24, 0, 60.0f, 3600.0f },
        { 0, 1.0f / 1440, 1.0f / 60, 0, 60.0f },
        { 0, 1.0f / 86400, 1.0f / 3600, 1.0f / 60, 0 },
    };
    std::array<float, 5> values {};
    text = CommaToDot(std::move(text));
    if (column < 1 || column > 4)
        return values;
    // For "1,5" in column 2 the text becomes "1.5", giving 0.0625 days, 90 minutes and 5400
    // seconds.
    const float v = static_cast<float>(text::TypedNumber(text));
    for (int k = 1; k <= 4; ++k)
        if (k != column)
            values[static_cast<size_t>(k)] = v * factors[column][k];
    return values;
}

bool TimeColumnTexts(const std::string& text, int column, TimeColumnUpdate& update)
{
    if (column < 1 || column > 4)
        return false;
    update = {};
    if (text.find_first_not_of(' ') == std::string::npos) {
        for (size_t k = 1; k <= 4; ++k)
            update.write[k] = true;
        return true;
    }
    // A copy, since the conversion rewrites commas in the text it is given.
    std::string typed = text;
    const auto values = ConvertTimeUnits(typed, column);
    for (int k = 1; k <= 4; ++k) {
        if (k == column)
            continue;
        update.write[static_cast<size_t>(k)] = true;
        update.texts[static_cast<size_t>(k)] = ShortText(values[static_cast<size_t>(k)]);
    }
    return true;
}

std::string GridRangeText(const std::vector<std::vector<std::string>>& rows)
{
    std::string out;
    for (const auto& row : rows) {
        for (size_t c = 0; c < row.size(); ++c) {
            out += row[c];
            out += c + 1 < row.size() ? "\t" : "\r\n";
        }
        // A row without cells never enters the loop above, so its line end is added here and the
        // line count still matches the row count.
        if (row.empty())
            out += "\r\n";
    }
    return out;
}

} // namespace quelmora
