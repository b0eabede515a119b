/*
 * Converts between numbers and the text of result boxes and settings files, and finds those files.
 * Writing gives non-negative numbers a blank in the sign place and ends lines with CR LF.
 * QuickSettingsPath settles where a file lies and may fill it from the shipped defaults, after
 * which the two readers take the path. They report no errors: an item that could not be read stays
 * empty, so a damaged or short file still yields its readable part.
 */
#include "quickformat.h"

#include "app/dialogs/clamps.h"
#include "core/platform/files.h"
#include "core/platform/folders.h"
#include "core/testdata/session.h"
#include "core/text/encoding.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

namespace quelmora::quick {

double BoxValue(std::string_view text) { return text::TypedNumber(text); }

std::string ResultText(double value)
{
    // The range is tested before the cast, because converting a double beyond the float range is
    // undefined behaviour.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return {};
    const float single = static_cast<float>(value);
    if (single == MissingValue)
        return {};
    return CommaToDot(text::GeneralNumberText(single));
}

std::string SettingsItemText(double value)
{
    const std::string text = text::GeneralNumberText(value);
    return value < 0 ? text : " " + text;
}

std::string SettingsIndexLine(int index) { return " " + std::to_string(index) + " \r\n"; }

std::string SettingsFileText(const std::vector<std::vector<double>>& lines)
{
    std::string out;
    for (const auto& line : lines) {
        for (size_t i = 0; i < line.size(); ++i) {
            if (i > 0)
                out += ' ';
            out += SettingsItemText(line[i]);
        }
        out += "\r\n";
    }
    return out;
}

std::string QuickSettingsFolder(const std::string& appFolder) { return appFolder + "openf/"; }

std::string QuickSettingsPath(
    const std::string& appFolder, const std::string& resourceFolder, const std::string& name)
{
    const std::string folder = QuickSettingsFolder(appFolder);
    std::error_code ec;
    // A failure is left in ec and not thrown, so the caller gets a path even when the folder
    // cannot be made.
    std::filesystem::create_directories(folder, ec);
    const std::string path = platform::ResolveFile(folder, name);
    // The defaults are copied only while the file is absent, so saved settings are not
    // overwritten.
    if (!platform::FileExists(path)) {
        const std::string shipped
            = resourceFolder + platform::DefaultSettingsFolder + "openf/" + name;
        if (platform::FileExists(shipped)) {
            try {
                platform::CopyFileAtomic(shipped, path);
            } catch (const text::FileError&) {
                // An unwritable folder: the window starts from its design texts.
            }
        }
    }
    return path;
}

std::vector<std::optional<float>> ReadSettingsItems(const std::string& path, int count)
{
    // A negative count converted to size_t would become enormous; it is treated as 0.
    std::vector<std::optional<float>> items(static_cast<size_t>(count > 0 ? count : 0));
    if (!platform::FileExists(path))
        return items;
    try {
        auto reader = text::FreeFormatReader::Open(path);
        for (auto& item : items) {
            if (reader.AtEnd())
                break;
            item = reader.ReadSingle();
        }
    } catch (const text::FileError&) {
        // The items read so far are used; the rest keep the window's texts.
    }
    return items;
}

std::vector<std::vector<std::optional<float>>> ReadSettingsLines(
    const std::string& path, const std::vector<int>& lineItems)
{
    std::vector<std::vector<std::optional<float>>> lines;
    if (!platform::FileExists(path))
        return lines;
    std::vector<std::string> texts;
    try {
        texts = text::SplitLines(text::ReadTextFile(path));
    } catch (const text::FileError&) {
        return lines;
    }
    // Lines beyond the shorter of the two lists are left out, so the result may hold fewer lines
    // than lineItems.
    for (size_t i = 0; i < lineItems.size() && i < texts.size(); ++i) {
        std::vector<std::optional<float>>& items
            = lines.emplace_back(static_cast<size_t>(std::max(lineItems[i], 0)));
        try {
            // Each line gets its own reader and its own catch, so a short or faulty line neither
            // shifts nor stops the ones after it. ReadSettingsItems, by contrast, reads straight
            // across line ends.
            text::FreeFormatReader reader(texts[i], path);
            for (auto& item : items) {
                if (reader.AtEnd())
                    break;
                item = reader.ReadSingle();
            }
        } catch (const text::FileError&) {
            // The items of this line read so far are used.
        }
    }
    return lines;
}

} // namespace quelmora::quick
