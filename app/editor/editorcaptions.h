#pragma once

#include <string>
#include <vector>

namespace quelmora::editor {

// The texts of the editor's controls in both languages, by object name (control arrays carry
// their index: "Op_Data(3)", the tabs of "SSTab" as "SSTab(0)" .. "SSTab(2)").
struct Caption
{
    const char* Name;
    const char* English;
    const char* Russian;
};
const std::vector<Caption>& EditorCaptions();

// The items of the editor's lists in one language ("Cmb_dd_rec", "Cmb_rate", "Cmb_timeColumn";
// "Cmb_nAngle" is the same in both). Empty for any other name.
std::vector<std::string> EditorListItems(const std::string& name, bool english);

// The form caption for the test: the editor's title followed by " [" name ".eat]".
std::string EditorCaption(const std::string& testName, bool english);

// The label of the series well chooser for a series kind.
std::string SeriesWellLabel(int kind, bool english);

} // namespace quelmora::editor
