#pragma once

// The files of an inverse run without widgets or panel: the settings file "param2005.uco", the
// exchange files the front end writes in the program folder, and the read-back of the last trial
// values ("input.atu") in the order of the core (core/testdata/inverseorder.h).

#include "core/testdata/inverseorder.h"
#include "core/testdata/session.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quelmora::inverse {

// The settings of "param2005.uco" (test folder), kept as the texts typed.
struct UcodeSettings
{
    int SenMethod = 1; // 1 forward differences, 2 central
    std::string TolPar = "0.01";
    std::string TolSOSC = "0.00";
    std::string MaxIter = "5";
    std::string MaxChange = "2";
    std::string PerturbAmt = "0.01";
    int MaxChangeRealm = 1; // 1 "Native", 2 "Regression"
};

// Nothing for a missing or malformed file (the caller keeps its settings).
std::optional<UcodeSettings> ReadUcodeSettings(const std::string& path);
std::string UcodeSettingsText(const UcodeSettings& settings);

// One observation: time Time of observation well Well.
struct Observation
{
    int Well = 0;
    int Time = 0;
    float Value = 0.0f;
};
// The wells of a run (1-based flags, entry 0 unused): those the plot shows, the wells whose
// shown name equals their name. zirk computes the values of exactly these wells, as
// "observ.at" names them, so the observations of a run come from this set and no other.
std::vector<bool> PlotWells(const TestData& test);
// The used points of the used wells (1-based flags, entry 0 unused), wells ascending, times
// ascending within a well.
std::vector<Observation> Observations(const TestData& test, const std::vector<bool>& usedWells);
// The observation name: h<time>.<well>.
void AppendObservationName(std::string& out, const Observation& o);

// A run's input: rows 1..n (entry 0 unused) with their start values and estimation marks.
struct UcodeRun
{
    std::vector<float> StartValues; // size n + 1
    std::vector<bool> Estimated; // size n + 1
    std::vector<Observation> Observations;
    UcodeSettings Settings;
    std::string SchemeKey;
    int Variant = 0;
    std::string BoundaryPosition;
};

// The number forms of the files: " 3 " and the short decimal form (" .01", "-.2", " 1E-05").
std::string IntegerForm(int value);
std::string ShortDecimal(float value);

std::string PodborAtText(std::string_view key, int variant, std::string_view position);
std::string MainInputText(const UcodeRun& run);
std::string InstructionText(const UcodeRun& run);
std::string TemplateText(const UcodeRun& run);

// A message in both languages.
struct Message
{
    std::string English;
    std::string Russian;
    const std::string& Text(bool english) const { return english ? English : Russian; }
};

// What Run misses when no observation well or no parameter to estimate is selected; nothing
// when both are.
std::optional<Message> SelectionRefusal(int selectedWells, int selectedParams);

// Why a run cannot start, before any file is written; nothing when it can.
std::optional<Message> RunRefusal(
    const UcodeRun& run, int selectedWells, bool singleWellMethod, bool driverScriptExists);

// Writes "podbor.at", "ucode_zirk.in", "ucode_zirk.ins" and "zirk.in.tpl" in the program folder
// and "param2005.uco" in the test folder, each whole. Throws on a file that cannot be written,
// naming it.
void WriteRunFiles(
    const UcodeRun& run, const std::string& appFolder, const std::string& testFolder);

// The read-back of "input.atu" for the current scheme, solver and flags.
struct ReadBack
{
    enum class Status {
        Read, // values read (possibly fewer than the sequence: the file ended early)
        NoFile, // no "input.atu": nothing read
        OtherSetup, // "podbor.at" names another scheme, solver or boundary position
    };
    Status State = Status::NoFile;
    // Each value in file order with its member; an isotropic vertical conductivity carries the
    // transmissivity's value.
    std::vector<std::pair<InverseMember, float>> Values;
};
ReadBack ReadInverseResult(const Session& session);
Message OtherSetupMessage();

} // namespace quelmora::inverse
