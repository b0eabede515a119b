/*
 * Turns the three search settings into one line of text and back, checking the whole line before
 * the file is touched when writing.
 */
#include "mlsfile.h"

#include "core/platform/files.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"
#include "testfiles.h"

#include <cmath>

namespace quelmora {

std::string AutoSearchSettingsText(const AutoSearchSettings& settings, const std::string& file)
{
    const float values[] = { settings.StartValue, settings.StepValue, settings.StepDivisor };
    std::string line;
    for (const float v : values) {
        // WriteAutoSearchSettings builds this text before it calls WriteFileAtomic, so a throw
        // here leaves the old file as it was. The reported line is 1 because the file has no
        // other.
        if (!std::isfinite(v))
            throw text::FileError(text::FileError::Kind::NotFinite, file, 1);
        if (!line.empty())
            line += ',';
        text::AppendNumberText(line, v, false);
    }
    return line + "\r\n";
}

AutoSearchSettings ReadAutoSearchSettings(const std::string& testFolder)
{
    const std::string path = platform::ResolveFile(testFolder, testfiles::AutoSearchSettings);
    AutoSearchSettings settings;
    if (!platform::FileExists(path))
        return settings;
    text::FreeFormatReader reader = text::FreeFormatReader::Open(path);
    AutoSearchSettings read;
    // These reads follow the order of values[] in AutoSearchSettingsText; changing one order
    // without the other would swap settings unnoticed.
    read.StartValue = reader.ReadSingle();
    read.StepValue = reader.ReadSingle();
    read.StepDivisor = reader.ReadSingle();
    return read;
}

void WriteAutoSearchSettings(const std::string& testFolder, const AutoSearchSettings& settings)
{
    const std::string path = testFolder + testfiles::AutoSearchSettings;
    platform::WriteFileAtomic(path, AutoSearchSettingsText(settings, path));
}

} // namespace quelmora
