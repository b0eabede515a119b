#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quelmora {

// The texts of the main window in both interface languages. Menus, menu items and toolbar
// buttons are named as the main window names them; a member of a control array carries its
// index in brackets ("Mch_choise(0)"), a toolbar button its number ("Tlbr_main(13)").
struct MainCaption
{
    std::string_view Name;
    std::string_view English;
    std::string_view Russian;
};

// The one source of the menus' captions: every menu and menu item of the main window, in the
// order of the menus. The menus are built from it and the language switch sets it again; an item
// whose caption is the same in both languages carries it twice.
const std::vector<MainCaption>& MainMenuCaptions();
// The tooltips (and texts) of the toolbar buttons; separators have none.
const std::vector<MainCaption>& ToolbarTooltips();

// The caption of a name in one language; empty when the name has no entry.
std::string MainCaptionText(std::string_view name, bool english);

// The title of the main window without an analysed test. Its first eight characters are
// "QUELMORA": the help opener chooses the help book by them.
inline constexpr const char* ProductTitle = "QUELMORA";

// Caption of the main window after a test has been opened for analysis.
std::string CaptionWithTest(const std::string& headerPath);

// Key texts shown at the right edge of the Fix and Escape-from-mode items.
inline constexpr const char* FixKeyText = "Enter";
inline constexpr const char* EscapeKeyText = "Esc";

} // namespace quelmora
