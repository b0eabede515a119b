/*
 * Keeps the aquifer parameters in "param.at", one copy in the program folder and one in each
 * test's folder. ReadParamFile and ParamFileText are the two halves of the format and must agree
 * on the order of the fields. LoadParamsForData needs the test to be loaded first, because it may
 * take the casing radius from the test's wells, and it saves through SaveParams when the test has
 * no file of its own.
 */
#include "params.h"

#include "core/platform/files.h"
#include "core/text/encoding.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"
#include "testfiles.h"

namespace quelmora {

AquiferParams DefaultAquiferParams()
{
    // The casing, skin and extra fields are not set here; they keep what AquiferParams itself
    // starts them with.
    AquiferParams p;
    p.Transmissivity = 100.0f;
    p.VerticalConductivity = 1.0f;
    p.Diffusivity = 100000.0f;
    p.Storativity = 0.001f;
    p.SpecificYield = 0.1f;
    p.LeakageFactor = 1000.0f;
    p.Transmissivity2 = 100.0f;
    p.Diffusivity2 = 100000.0f;
    p.Storativity2 = 0.001f;
    p.LeakageFactor2 = 1000.0f;
    p.AquitardConductivity = 0.01f;
    p.AquitardStorage = 0.0001f;
    p.Aquitard2Conductivity = 0.01f;
    p.Aquitard2Storage = 0.0001f;
    return p;
}

void ReadParamFile(const std::string& folder, AquiferParams& params)
{
    auto r = text::FreeFormatReader::Open(platform::ResolveFile(folder, testfiles::Params));
    AquiferParams p = params;
    p.Transmissivity = r.ReadSingle();
    p.VerticalConductivity = r.ReadSingle();
    p.Diffusivity = r.ReadSingle();
    p.Storativity = r.ReadSingle();
    p.SpecificYield = r.ReadSingle();
    p.LeakageFactor = r.ReadSingle();
    p.Transmissivity2 = r.ReadSingle();
    p.Diffusivity2 = r.ReadSingle();
    p.Storativity2 = r.ReadSingle();
    p.LeakageFactor2 = r.ReadSingle();
    p.AquitardConductivity = r.ReadSingle();
    p.AquitardStorage = r.ReadSingle();
    // The end is tested only in front of a group, so a file may stop between groups but not inside
    // one. With just the twelve values, the second aquitard repeats the first.
    if (r.AtEnd()) {
        p.Aquitard2Conductivity = p.AquitardConductivity;
        p.Aquitard2Storage = p.AquitardStorage;
    } else {
        p.Aquitard2Conductivity = r.ReadSingle();
        p.Aquitard2Storage = r.ReadSingle();
    }
    if (r.AtEnd()) {
        p.CasingRadius = 0.1f;
        p.SkinConductivity = 1.0f;
        p.SkinThickness = 0.1f;
    } else {
        p.CasingRadius = r.ReadSingle();
        p.SkinConductivity = r.ReadSingle();
        p.SkinThickness = r.ReadSingle();
    }
    p.ExtraParam = r.AtEnd() ? 1.0f : r.ReadSingle();
    p.SkinStorage = r.AtEnd() ? 1e-4f : r.ReadSingle();
    params = p;
}

std::string ParamFileText(const AquiferParams& p)
{
    int lineNumber = 0;
    // A value that would not read back (infinite, NaN) refuses the whole text, so a save keeps
    // the previous file.
    auto line = [&lineNumber](std::initializer_list<float> values) {
        ++lineNumber;
        std::string s;
        bool first = true;
        for (float v : values) {
            if (!first)
                s += ' ';
            s += text::FileNumberText(v, testfiles::Params, lineNumber);
            first = false;
        }
        return s + std::string(text::LineEnd);
    };
    std::string content = line({ p.Transmissivity, p.VerticalConductivity, p.Diffusivity,
        p.Storativity, p.SpecificYield, p.LeakageFactor });
    content += line({ p.Transmissivity2, p.Diffusivity2, p.Storativity2, p.LeakageFactor2 });
    content += line({ p.AquitardConductivity, p.AquitardStorage });
    content += line({ p.Aquitard2Conductivity, p.Aquitard2Storage });
    content += line({ p.CasingRadius, p.SkinConductivity, p.SkinThickness });
    content += line({ p.ExtraParam });
    content += line({ p.SkinStorage });
    return content;
}

bool SaveParams(const Session& session)
{
    const std::string content = ParamFileText(session.Params);
    platform::WriteFileAtomic(session.Folders.AppFolder + testfiles::Params, content);
    if (session.Folders.TestFolder.empty())
        return true;
    // The program folder's copy is already written here, so a FileError from the test folder
    // becomes false instead of undoing the save; other exceptions pass through.
    try {
        platform::WriteFileAtomic(
            platform::ResolveFile(session.Folders.TestFolder, testfiles::Params), content);
        return true;
    } catch (const text::FileError&) {
        return false;
    }
}

void LoadParamsAtStart(Session& session)
{
    const std::string path = platform::ResolveFile(session.Folders.AppFolder, testfiles::Params);
    if (!platform::FileExists(path))
        platform::WriteFileAtomic(path, ParamFileText(DefaultAquiferParams()));
    // Even defaults just written are read back from the file, so both kinds of start take their
    // values the same way.
    ReadParamFile(session.Folders.AppFolder, session.Params);
}

void LoadParamsForData(Session& session)
{
    const std::string own = platform::ResolveFile(session.Folders.TestFolder, testfiles::Params);
    if (platform::FileExists(own)) {
        ReadParamFile(session.Folders.TestFolder, session.Params);
        return;
    }
    const TestData& t = session.Test;
    // The bound is checked before element 1 is read. With no radius, or a radius of 0, and a first
    // distance of 0.15, the casing radius becomes 0.15; with neither table filled it stays as it
    // was.
    const float radius = t.WellRadii.Upper() >= 1 ? t.WellRadii(1) : 0.0f;
    if (radius > 0.0f)
        session.Params.CasingRadius = radius;
    else if (t.Distances.Upper1() >= 1 && t.Distances.Upper2() >= 1)
        session.Params.CasingRadius = t.Distances(1, 1);
    // The result is not used: a failed copy into the test folder does not stop the load, while a
    // failure in the program folder still throws.
    SaveParams(session);
}

} // namespace quelmora
