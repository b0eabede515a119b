#pragma once

#include <string>
#include <vector>

namespace quelmora::platform {

// One line of a popup menu. The caption may hold a tab: the text after it is shown
// right-aligned as a second column ("Seconds\t-->   Days").
struct PopupLine
{
    int id = 0; // reported back when the line is chosen
    std::string caption;
    bool checked = false;

    bool operator==(const PopupLine&) const = default;
};

using PopupLines = std::vector<PopupLine>;

// The popup service's answer when the menu was dismissed without a choice.
inline constexpr int PopupDismissed = -1;

} // namespace quelmora::platform
