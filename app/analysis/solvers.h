#pragma once

// The solver catalogue: per scheme key, the solution variants the analytical core knows, in
// variant order, with their names in both interface languages. An entry's variant number is what
// every consumer reads (the core, the parameter panel, the calculation program); its position in
// a list offered to the user may differ, when entries are withdrawn for a plot kind.

#include "core/solutions/plotkind.h"

#include <string>
#include <string_view>
#include <vector>

namespace quelmora::matching {

struct SolverEntry
{
    int Variant = 0;
    std::string_view English;
    std::string_view Russian;

    std::string_view Name(bool english) const { return english ? English : Russian; }
};

// The whole list of a scheme key (empty for a key without solvers). BoundaryPosition matters
// only for the "Line-II-II" family, whose lists exist for "TB" alone.
std::vector<SolverEntry> SolverList(std::string_view key, std::string_view boundaryPosition);

// The list offered in the matching dialog: the "Unconf" solvers 10 and 11 are withdrawn on the
// difference and ratio plots of two wells over lg(t), where they have no meaning.
std::vector<SolverEntry> OfferedSolvers(
    std::string_view key, std::string_view boundaryPosition, PlotKind plot);

// Position of a variant in an offered list; 0 for a variant the list does not hold (a stored
// variant beyond the list, or a withdrawn one).
int PositionOfVariant(const std::vector<SolverEntry>& list, int variant);

// The name the saved-plot description shows for the chosen solver: the entry of the variant in
// the whole list when the list has two entries or more, else "".
std::string SolverName(
    std::string_view key, std::string_view boundaryPosition, int variant, bool english);

// Solvers of the drawdown in the pumping well itself: refused for tests with several pumping
// wells.
bool IsSingleWellSolver(std::string_view key, std::string_view boundaryPosition, int variant);

} // namespace quelmora::matching
