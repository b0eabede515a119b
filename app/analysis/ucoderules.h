#pragma once

// The inverse-solution front end's rows: the parameter rows it lists from the matching dialog's
// panel, numbered as zirk and the read-back order them (core/testdata/inverseorder.h). The files
// of a run and the read-back are in ucodefiles.h.

#include "app/analysis/parampanel.h"
#include "app/analysis/ucodefiles.h"
#include "core/testdata/inverseorder.h"
#include "core/testdata/session.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelmora::inverse {

// The row of a label: its Top divided by the row spacing, to the nearest integer.
int ParamRowFromTop(int top, int rowSpacing);

// The text of the vertical-conductivity row of an isotropic aquifer (43 hyphens).
inline constexpr std::string_view DashedRow = "-------------------------------------------";
std::string VerticalConductivityCaption(bool english);

// One parameter row of the list.
struct ParamRow
{
    int Number = 0; // 1-based row of the panel
    matching::Row PanelRow = matching::km;
    std::string Caption;
    float Value = 0.0f; // the number read from the box's text
};

// The qualifying rows of a laid-out panel, in row order: a label shown (rows 13 to 18 shown and
// enabled), numbered by its Top; the fracture-skin rows of "Fracture" close the gap of the three
// well-skin rows when the well skin is off.
std::vector<ParamRow> ParamRows(const matching::PanelState& panel, const Session& session);

// The panel as the matching dialog lays it out when it loads for the current scheme and solver,
// with its side effects on the session: the zone clamped to the scheme's list and saved, a
// single-well solver falling back to the first entry for several pumping wells. The box texts are
// the shared parameters.
matching::PanelState LoadMatchingPanel(Session& session, int* zoneIndex = nullptr);

// The panel row of a member of AquiferParams.
matching::Row PanelRowOf(InverseMember member);

} // namespace quelmora::inverse
