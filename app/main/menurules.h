#pragma once

#include "core/testdata/session.h"

#include <string>
#include <vector>

namespace quelmora {

// Which analysis commands of the main window fit the open test. The rules are plain C++ so that
// they are tested with a table; the main window only copies the result onto its menu items and
// toolbar buttons.

// What the rules read.
struct MenuInputs
{
    std::string SchemeKey;
    std::string PlotName;
    int Treatment = 0; // 0 pumping, 1..3 recovery forms, 4 pumping and recovery
    std::string RateKind = "Const"; // "Const" or "Var"
    std::string WellCountKind = "Single"; // "Single" or "Multi"
    bool RateDelay = false; // the pumping wells start at different times
    int ObsCount = 0;
    bool RateTableExists = false; // the test folder holds "dq.at" (measured rates)
};

// The inputs as the session holds them; the measured-rate file is looked up in the test folder.
MenuInputs MenuInputsFrom(const Session& session);

// The enabled flags that EnableRunMenus sets. Button11 and Button12 follow Direct solution and
// Graphical method; Button13 follows Inversion.
struct RunMenuState
{
    bool Mrun_dm = false; // Direct solution
    bool Mrun_grm = false; // Graphical method
    bool Mrun_bisector = false; // Bisecting line method
    bool Mrun_im = false; // Inverse solution (submenu)
    bool Mrun_mls = false; // Least-squares method
    bool Mch_type = false; // Test conditions
    bool Mt_stepdq = false; // Step-function
    bool Mt_Q_lgt = false; // Overlay rate plot
    bool Mt_s1s2 = false; // Inversion
    bool Button11 = false;
    bool Button12 = false;
    bool Button13 = false;

    bool operator==(const RunMenuState&) const = default;
};

// The difference and ratio plots whose two wells can be exchanged.
bool InversionEnabled(const std::string& plotName);

// The analysis methods that fit the scheme, the test conditions and the plot kind.
RunMenuState EnableRunMenus(const MenuInputs& in);

// Menus and File items that need a test open for analysis: MainMenuFalse disables them all
// (with Fix and Escape from mode), opening a test enables them (without those two).
const std::vector<std::string>& TestMenuNames();
inline constexpr const char* FixItem = "Mv_Enter";
inline constexpr const char* EscapeItem = "Mv_escape";
// Toolbar buttons 4 to 21 need an open test; 1 to 3 (separator, Create, Open) never change.
inline constexpr int FirstTestButton = 4;
inline constexpr int LastButton = 21;
inline constexpr int InversionButton = 13;

} // namespace quelmora
