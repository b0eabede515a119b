/*
 * Reads and replaces the values of one function's section in the text of the parameters file, and
 * labels the boxes that show them. Both section functions split the text into lines and find the
 * section by a line equal to the function's name, with the values placed relative to that line.
 * They work on strings only, so loading and saving the file is up to the caller.
 */
#include "solveoptions.h"

#include "core/text/fileerror.h"
#include "core/text/freeformat.h"

#include <vector>

namespace quelmora {

namespace {

// CR, LF and CR LF each count as one break. Blank lines are kept, since values are found by their
// distance from the name line, but a break at the very end adds no extra line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::optional<SolveValues> ParseValues(const std::string& line)
{
    try {
        text::FreeFormatReader r(line, SolveOptionsFile);
        SolveValues v;
        for (std::string& item : v)
            item = r.ReadText();
        return v;
    } catch (const text::FileError&) {
        return std::nullopt;
    }
}

} // namespace

std::string WritableItem(const std::string& item)
{
    std::string out;
    for (const char c : item)
        if (c != '"' && c != '\r' && c != '\n')
            out += c;
    return out;
}

std::optional<SolveValues> ReadSolveSection(
    const std::string& fileText, const std::string& function, bool defaults)
{
    const auto lines = Lines(fileText);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != function)
            continue;
        // The current values stand one line below the name and the defaults two below.
        const size_t at = i + (defaults ? 2 : 1);
        if (at >= lines.size())
            return std::nullopt;
        return ParseValues(lines[at]);
    }
    return std::nullopt;
}

std::string WriteSolveSection(
    const std::string& fileText, const std::string& function, const SolveValues& current)
{
    const auto lines = Lines(fileText);
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The name line is copied first, then the new values follow and the old ones are skipped.
        // The defaults line is copied by the next pass like any other line.
        out += lines[i] + "\r\n";
        if (lines[i] != function)
            continue;
        std::string values;
        for (size_t k = 0; k < current.size(); ++k)
            values += (k ? "," : "") + ("\"" + WritableItem(current[k]) + "\"");
        out += values + "\r\n";
        ++i; // the old current values
    }
    return out;
}

// Labels are laid down in layers, later ones winning: "Solve n", the general texts, the texts of
// certain functions, and last the blanks for empty boxes. Boxes 0 and 5 have no general text and
// stay "Solve 1" and "Solve 6" unless a function names them.
std::array<std::string, 10> SolveLabels(
    const std::string& f, bool english, const std::array<bool, 10>& boxEmpty)
{
    std::array<std::string, 10> l;
    for (int i = 0; i < 10; ++i)
        l[static_cast<size_t>(i)] = "Solve " + std::to_string(i + 1);
    const auto both = [&](int a, const char* en, const char* ru) {
        l[static_cast<size_t>(a)] = english ? en : ru;
        l[static_cast<size_t>(a + 5)] = english ? en : ru;
    };
    both(1, "Upper limit of integration", "Верхний предел интегрирования");
    both(2, "Number of subintervals", "Количество отрезков разбиения");
    both(3, "Accuracy of integration", "Точность интегрирования");
    both(4, "Number of partial sums", "Количество частичных сумм");
    // Changes only the first function's five boxes; a null entry leaves the label already there.
    const auto set = [&](std::array<const char*, 5> texts) {
        for (size_t i = 0; i < 5; ++i)
            if (texts[i])
                l[i] = texts[i];
    };
    if (f == "DORV2")
        set({ "RERRH (1e-6)", "RERRNR (1e-10)", "RERRSUM (1e-15)", "XMAX (1000 -- 4000)",
            "NS (4, 6, 8)" });
    else if (f == "DORV3")
        set({ nullptr, "RERRNR (1e-9 -- 1e-10)", "RERRSUM (1e-7 -- 1e-8)", "XMAX (3000)",
            "NS (4, 6, 8, 10, 12)" });
    else if (f == "DRAIN")
        set({ nullptr, "RERRNR (1e-10)", "ERROR (1e-4)", "NTMS (20, 30)", "NNN (6)" });
    else if (f == "DP_LAQ")
        set({ nullptr, nullptr, nullptr, nullptr, "N (8, 10, 12)" });
    else if (f == "WHI")
        set({ nullptr, "RERRNR (1e-10)", nullptr, "NTMS (20, 30)", "NS (8)" });
    else if (f == "J*" || f == "LeakyUnconst" || f == "A(u,b)" || f == "Z(u,b,b2)") {
        const char* start = english ? "Upper limit of integration (start)"
                                    : "Верхний предел интегрирования (начало)";
        const char* parts
            = english ? "Number of subintervals (start)" : "Количество отрезков разбиения (начало)";
        // These functions rename both halves, so `set`, which stops at box 4, does not serve here.
        l[0] = l[5] = start;
        l[4] = l[9] = parts;
    }
    for (size_t i = 0; i < 10; ++i)
        if (boxEmpty[i])
            l[i].clear();
    return l;
}

} // namespace quelmora
