/*
 * Moves option flags, the current test reference and the point flags between the session and small
 * text files. Two flags belong to a test: they are saved to the program folder and then to the
 * test folder, and loading prefers the test's copy. The other flags live in the program folder
 * only, so they carry over from one test to the next. Readers of several values collect them in
 * locals first, so that a read error leaves the session as it was.
 */
#include "flags.h"

#include "core/platform/files.h"
#include "core/text/encoding.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"
#include "testfiles.h"

namespace quelmora {

namespace {

// Each value brings its own line end, so two results can be joined into a two-line file.
std::string BooleanLine(bool value)
{
    return std::string(value ? "#TRUE#" : "#FALSE#") + std::string(text::LineEnd);
}

// Writes the program folder's file, then (with a test open) its copy in the test folder.
bool WriteWithTestCopy(const Session& session, const char* name, const std::string& content)
{
    // Stands outside the try block: if this write throws, the test copy is not attempted. The
    // folder and name are joined directly, so AppFolder must end with a separator.
    platform::WriteFileAtomic(session.Folders.AppFolder + name, content);
    // Without an open test there is nothing to copy, which counts as success.
    if (session.Folders.TestFolder.empty())
        return true;
    try {
        platform::WriteFileAtomic(platform::ResolveFile(session.Folders.TestFolder, name), content);
        return true;
    } catch (const text::FileError&) {
        return false;
    }
}

// The fallback covers only an absent file; errors while reading an existing one go to the caller.
bool ReadBooleanFile(const std::string& path, bool fallback)
{
    if (!platform::FileExists(path))
        return fallback;
    auto reader = text::FreeFormatReader::Open(path);
    return reader.ReadBoolean();
}

// The test folder's copy when there is one, else the program folder's.
std::string TestOwnedFlagPath(const FolderSet& folders, const char* name)
{
    // The test's copy wins even when the program folder holds a different value.
    if (!folders.TestFolder.empty()) {
        const std::string own = platform::ResolveFile(folders.TestFolder, name);
        if (platform::FileExists(own))
            return own;
    }
    return platform::ResolveFile(folders.AppFolder, name);
}

} // namespace

bool SaveIsotropFlag(const Session& session)
{
    return WriteWithTestCopy(session, testfiles::IsotropFlag, BooleanLine(session.Flags.Isotropic));
}

bool SaveCorrectDdFlag(const Session& session)
{
    return WriteWithTestCopy(
        session, testfiles::CorrectDdFlag, BooleanLine(session.Flags.CorrectedDrawdown));
}

void SaveSkinFlags(const Session& session)
{
    // Well skin first, fracture skin second; LoadSkinFlags tells the two lines apart by this order
    // alone.
    platform::WriteFileAtomic(session.Folders.AppFolder + testfiles::SkinFlags,
        BooleanLine(session.Flags.WellSkin) + BooleanLine(session.Flags.FractureSkin));
}

void SaveDrainageFlag(const Session& session)
{
    platform::WriteFileAtomic(
        session.Folders.AppFolder + testfiles::DrainageFlag, BooleanLine(session.Flags.Drainage));
}

void SaveObservationZone(const Session& session)
{
    platform::WriteFileAtomic(session.Folders.AppFolder + testfiles::ObservationZone,
        text::NumberText(static_cast<float>(session.Flags.ObservationZone)) + " "
            + std::string(text::LineEnd));
}

void LoadIsotropFlag(const FolderSet& folders, SolutionFlags& flags)
{
    flags.Isotropic = ReadBooleanFile(TestOwnedFlagPath(folders, testfiles::IsotropFlag), false);
}

void LoadCorrectDdFlag(const FolderSet& folders, SolutionFlags& flags)
{
    flags.CorrectedDrawdown
        = ReadBooleanFile(TestOwnedFlagPath(folders, testfiles::CorrectDdFlag), false);
}

void LoadSkinFlags(const FolderSet& folders, SolutionFlags& flags)
{
    const std::string path = platform::ResolveFile(folders.AppFolder, testfiles::SkinFlags);
    if (!platform::FileExists(path)) {
        flags.WellSkin = false;
        flags.FractureSkin = false;
        return;
    }
    auto reader = text::FreeFormatReader::Open(path);
    // Both values are read before either is stored, so an error on the second line does not leave
    // one new flag beside one old flag.
    const bool wellSkin = reader.ReadBoolean();
    const bool fractureSkin = reader.ReadBoolean();
    flags.WellSkin = wellSkin;
    flags.FractureSkin = fractureSkin;
}

void LoadDrainageFlag(const FolderSet& folders, SolutionFlags& flags)
{
    flags.Drainage
        = ReadBooleanFile(platform::ResolveFile(folders.AppFolder, testfiles::DrainageFlag), false);
}

void LoadObservationZone(const FolderSet& folders, SolutionFlags& flags)
{
    const std::string path = platform::ResolveFile(folders.AppFolder, testfiles::ObservationZone);
    if (!platform::FileExists(path)) {
        flags.ObservationZone = 0;
        return;
    }
    auto reader = text::FreeFormatReader::Open(path);
    flags.ObservationZone = reader.ReadByte();
}

void WriteCurrentTestRef(const Session& session)
{
    const std::string content = session.Folders.TestFolder + std::string(text::LineEnd)
        + session.Folders.TestName + std::string(text::LineEnd);
    platform::WriteFileAtomic(session.Folders.AppFolder + testfiles::CurrentTestRef, content);
}

void ReadCurrentTestRef(FolderSet& folders)
{
    auto reader = text::FreeFormatReader::Open(
        platform::ResolveFile(folders.AppFolder, testfiles::CurrentTestRef));
    // Whole lines are read because the writer puts the folder and name there without quotes.
    const std::string folder = reader.ReadLine();
    const std::string name = reader.ReadLine();
    folders.TestFolder = platform::NormaliseFolder(folder);
    folders.TestName = name;
}

void WriteObservationFlags(const Session& session)
{
    const TestData& t = session.Test;
    std::string content;
    // A well "A" with flags 1 and 0 gives the line "A" in quotes and then " 1  0 ". With no times
    // the flag line is still written, but empty.
    for (int i = 1; i <= t.ObsCount; ++i) {
        content += '"' + t.ObsNamesShown(i) + '"' + std::string(text::LineEnd);
        for (int j = 1; j <= t.TimeCount; ++j)
            content += t.PointFlags(i, j) ? " 1 " : " 0 ";
        content += text::LineEnd;
    }
    platform::WriteFileAtomic(
        platform::ResolveFile(session.Folders.TestFolder, testfiles::ObservationFlags), content);
}

void ReadObservationFlags(Session& session)
{
    TestData& t = session.Test;
    auto reader = text::FreeFormatReader::Open(
        platform::ResolveFile(session.Folders.TestFolder, testfiles::ObservationFlags));
    // Working copies take the new values and already have the right dimensions; the session's
    // arrays stay untouched until the whole file has been read.
    Array1D<std::string> shown = t.ObsNamesShown;
    Array2D<uint8_t> flags = t.PointFlags;
    for (int i = 1; i <= t.ObsCount; ++i) {
        shown(i) = reader.ReadText();
        for (int j = 1; j <= t.TimeCount; ++j)
            flags(i, j) = reader.ReadByte() == 1 ? 1 : 0; // only 1 marks a used point
        // With no times the inner loop reads nothing, so the blank line has to be stepped over
        // here for the next well to start at its name. The end test allows for a last line that is
        // absent.
        if (t.TimeCount == 0 && !reader.AtEnd())
            reader.ReadLine(); // the empty flag line
    }
    // Past this point nothing more is read, so names and flags are replaced together.
    t.ObsNamesShown = std::move(shown);
    t.PointFlags = std::move(flags);
}

} // namespace quelmora
