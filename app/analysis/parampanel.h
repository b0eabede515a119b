#pragma once

// The parameter panel of the matching dialog as a model without widgets: which parameter rows
// of the panel frame are shown for a scheme and solver, at which Tops (twips), under which
// captions, which option controls go with them, and how tall the frame is. The dialog and the
// inverse-solution front end apply this state to their controls; the front end numbers the shown
// parameters by label Top / row spacing, so the rows are binding.
//
// The option flags' handlers live here too: each sets its member of SolutionFlags and rewrites
// its flag file at once. A check box set from code runs its handler only when its value changes.

#include "core/testdata/session.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quelmora::matching {

// The parameter rows: a text box T_x and its label L_x, in panel order.
enum Row : int {
    km,
    kz,
    a,
    S,
    Sy,
    B,
    km2,
    a2,
    S2,
    B2,
    k_aqtrd,
    S_aqtrd,
    k2_aqtrd,
    S2_aqtrd,
    rcasing,
    k_skin,
    m_skin,
    S_skin,
    Dop,
    RowCount
};

// The option controls that go with the rows.
enum Option : int {
    PiezomDelay, // Ch_PiezomDelay
    Isotrop, // Ch_isotrop
    Skin, // Ch_skin
    SkinFr, // Ch_skinFr
    Multi, // Cmb_Multi
    Drainage, // Ch_Drainage
    DrainageParam, // C_DrainageParam
    CorrectDD, // Ch_CorrectDD
    OptionCount
};

std::string_view BoxName(Row row); // "T_km"
std::string_view LabelName(Row row); // "L_km"
std::string_view OptionName(Option option); // "Ch_isotrop"
// The AquiferParams member a row's box edits, the same in every scheme.
float& Member(AquiferParams& params, Row row);

struct RowState
{
    bool Visible = false;
    bool Enabled = true;
    int BoxTop = 0;
    int LabelTop = 0;
    std::string Caption;
    std::string Text; // the box's text, kept in step with the widget by the dialog
};

struct OptionState
{
    bool Visible = false;
    int Top = 0;
};

// Design positions, twips: the frame and the controls are placed in one panel whose origin is
// the frame's top left; the solver label sits in the row above it.
inline constexpr int DesignFrameHeight = 2532;
inline constexpr int DesignMethodLabelTop = 180;

struct PanelState
{
    std::array<RowState, RowCount> Rows {};
    std::array<OptionState, OptionCount> Options {};
    bool IsotropValue = true; // Ch_isotrop, ticked by design
    bool CorrectDDValue = true; // Ch_CorrectDD, ticked by design
    int FrameHeight = DesignFrameHeight;
    bool MethodLabelVisible = true; // L_method "Solver:"
    int MethodLabelTop = DesignMethodLabelTop;
    int RowSpacing = 360;
    std::string LD = "360"; // the hidden T_LD: the row spacing for the inverse front end
};

// The panel as the dialog loads: design positions, every row hidden, the load captions of the
// language.
PanelState LoadPanel(bool english);

// Lays the panel out for session.Analysis.SchemeKey and SchemeVariant. Reads IsEnglish, the
// isotropy and skin flags and SingleWellMethod; writes "isotrop.at" and "correctdd.at" when it
// changes the value of their check boxes (saves of a window's loading: SaveWhileLoading).
void LayoutParamPanel(PanelState& panel, Session& session);

// Frame height for n rows (360 n + 372 up to six rows, 300 n + 312 from seven) and the places
// of the option controls under it.
void SetParamFrameHeight(PanelState& panel, const Session& session, int n);
void SetIsotropLabels(PanelState& panel, Session& session);
void SetIsotropLabelsK(PanelState& panel, Session& session);
void ShowSkinFields(PanelState& panel, const Session& session);
void ShowFractureSkin(PanelState& panel, const Session& session);

// Check boxes set from code or by the user: the handler runs only when the value changes.
void SetIsotropBox(PanelState& panel, Session& session, bool value);
void SetCorrectDDBox(PanelState& panel, Session& session, bool value);
// The handlers themselves.
void Ch_isotrop_Click(PanelState& panel, Session& session);
void Ch_CorrectDD_Click(PanelState& panel, Session& session);
void Ch_skin_Click(PanelState& panel, Session& session, bool ticked);
void Ch_skinFr_Click(PanelState& panel, Session& session, bool ticked);
// Returns whether "Parameters..." is enabled.
bool Ch_Drainage_Click(Session& session, bool ticked);

// The observation-zone list of a scheme, in the language.
std::vector<std::string> ZoneItems(std::string_view key, bool english);
// A zone chosen (index -1: none): zone 2 with a solver above 2 becomes zone 1; the zone is saved
// ("nlay.at", a save of a window's loading where one is under way: SaveWhileLoading). Returns
// the index the combo shows.
int ZoneChosen(Session& session, int index);

// What a choice in the solver combo leaves: the position the combo shows and the zone index.
struct SolverChoice
{
    int Position = 0;
    int ZoneIndex = -1;
};
// A solver chosen at `position` of the offered list (whose entries carry their variant numbers):
// SchemeVariant is the entry's variant; a solver of the pumping well itself falls back to entry 0
// for several pumping wells; the panel is laid out and the zone applied.
SolverChoice SolverChosen(PanelState& panel, Session& session, const std::vector<int>& variants,
    int position, int zoneIndex);

// The box T_km edited: with the isotropy box shown and the aquifer isotropic, T_kz follows.
void KmTextChanged(PanelState& panel, const Session& session);
// A parameter box left: its text checked (positive, or signed for T_Dop) and its value stored.
void ParamBoxLeft(PanelState& panel, Session& session, Row row);

} // namespace quelmora::matching
