/*
 * Turns the settings and selections of an inverse run into the text files UCODE works from, and
 * reads the estimated parameters back afterwards. One UcodeRun supplies the main input, the
 * instructions and the template, which have to agree on observation names, observation order and
 * parameter numbers. WriteRunFiles composes and writes them with the settings and "podbor.at",
 * which records the scheme, solver and boundary position of the run. ReadInverseResult compares
 * that record with the session before it takes any value from "input.atu".
 */
#include "app/analysis/ucodefiles.h"

#include "core/platform/files.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"
#include "core/text/roundedinteger.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace quelmora::inverse {

namespace {

constexpr const char* Crlf = "\r\n";

// An empty text gives a blank line, which the main input uses between its blocks.
void Line(std::string& out, std::string_view text)
{
    out += text;
    out += Crlf;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// "param2005.uco"

namespace {

// The settings are box texts written as quoted items, and a quoted item cannot hold a double
// quote: one would end the item early and the file would no longer read. It is dropped on
// writing and on reading alike, so a text reads back exactly as it was written.
std::string Unquoted(std::string text)
{
    std::erase(text, '"');
    return text;
}

} // namespace

// Reads the items in the order UcodeSettingsText writes them, since nothing in the file names
// them. A missing file and a read that throws both give nullopt, so the caller gets a whole set or
// none.
std::optional<UcodeSettings> ReadUcodeSettings(const std::string& path)
{
    if (!platform::FileExists(path))
        return std::nullopt;
    try {
        auto reader = text::FreeFormatReader::Open(path);
        UcodeSettings s;
        // Any number but 1 becomes 2, so a stray 0 or 7 still gives one of the two choices; the
        // writer folds the value the same way.
        s.SenMethod = reader.ReadInteger() == 1 ? 1 : 2;
        s.TolPar = Unquoted(reader.ReadText());
        s.TolSOSC = Unquoted(reader.ReadText());
        s.MaxIter = Unquoted(reader.ReadText());
        s.MaxChange = Unquoted(reader.ReadText());
        s.PerturbAmt = Unquoted(reader.ReadText());
        // The last item may be absent: a file that ends after the five texts gives 1, while a
        // number that is present and not 1 gives 2.
        s.MaxChangeRealm = reader.AtEnd() ? 1 : (reader.ReadInteger() == 1 ? 1 : 2);
        return s;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string UcodeSettingsText(const UcodeSettings& s)
{
    std::string out;
    Line(out, IntegerForm(s.SenMethod == 1 ? 1 : 2));
    // The five texts share one line as quoted items parted by commas. The quotes added here are
    // the only ones on the line, because each text loses its own first.
    out += '"' + Unquoted(s.TolPar) + "\",\"" + Unquoted(s.TolSOSC) + "\",\"" + Unquoted(s.MaxIter)
        + "\",\"" + Unquoted(s.MaxChange) + "\",\"" + Unquoted(s.PerturbAmt) + '"';
    out += Crlf;
    Line(out, IntegerForm(s.MaxChangeRealm == 1 ? 1 : 2));
    return out;
}

// ---------------------------------------------------------------------------------------------
// The run's files

std::vector<bool> PlotWells(const TestData& test)
{
    // Slot 0 stays false and unused so that wells are indexed by their number from 1; a negative
    // count is taken as 0.
    std::vector<bool> out(static_cast<size_t>(std::max<int>(0, test.ObsCount)) + 1, false);
    for (int w = 1; w <= test.ObsCount; ++w)
        out[static_cast<size_t>(w)] = test.ObsNamesShown(w) == test.ObsNames(w);
    return out;
}

// Goes well by well and by time within a well, and the run's texts keep this order. A well number
// beyond the end of `usedWells` counts as not used, so a short vector is allowed.
std::vector<Observation> Observations(const TestData& test, const std::vector<bool>& usedWells)
{
    std::vector<Observation> out;
    for (int w = 1; w <= test.ObsCount; ++w) {
        if (static_cast<size_t>(w) >= usedWells.size() || !usedWells[static_cast<size_t>(w)])
            continue;
        for (int t = 1; t <= test.TimeCount; ++t)
            if (test.PointFlags(w, t) == 1)
                out.push_back({ w, t, test.Drawdowns(w, t) });
    }
    return out;
}

// The time comes before the well: well 3 at time 12 is "h12.3". The dot keeps it apart from well
// 23 at time 1, "h1.23". Both the main input and the instructions take their names from here, so
// they match.
void AppendObservationName(std::string& out, const Observation& o)
{
    out += 'h';
    out += std::to_string(o.Time);
    out += '.';
    out += std::to_string(o.Well);
}

// A blank stands where the minus sign would be, and another follows the number: 5 gives " 5 " and
// -5 gives "-5 ".
std::string IntegerForm(int value) { return (value < 0 ? "" : " ") + std::to_string(value) + " "; }

std::string ShortDecimal(float value) { return text::PrintedNumberText(value); }

// The number is padded to 14 characters, so the key starts in column 15; SameSetup relies on a
// blank between the two when it splits the line.
std::string PodborAtText(std::string_view key, int variant, std::string_view position)
{
    std::string first = IntegerForm(variant);
    if (first.size() < 14)
        first.resize(14, ' ');
    std::string out;
    Line(out, first + std::string(key));
    Line(out, position);
    return out;
}

namespace {

// Parameters are numbered from 1, so slot 0 is never counted.
int EstimatedCount(const UcodeRun& run)
{
    int n = 0;
    for (size_t i = 1; i < run.Estimated.size(); ++i)
        n += run.Estimated[i] ? 1 : 0;
    return n;
}

} // namespace

// Only the estimated parameters are listed here; the fixed ones reach the model through
// TemplateText. `StartValues` must have a slot for each estimated index.
std::string MainInputText(const UcodeRun& run)
{
    const UcodeSettings& s = run.Settings;
    std::string out;
    out.reserve(1024 + run.Observations.size() * 32);
    for (const char* l : { "BEGIN Options KEYWORDS", "  Verbose=0", "END Options", "",
             "BEGIN UCODE_CONTROL_DATA KEYWORDS", "  ModelName=QUELMORA", "  Optimize=yes",
             "  DataExchange=yes", "END UCODE_CONTROL_DATA", "", "BEGIN REG_GN_CONTROLS KEYWORDS" })
        Line(out, l);
    Line(out, "  TolPar=" + s.TolPar);
    Line(out, "  TolSOSC=" + s.TolSOSC);
    Line(out, "  MaxIter=" + s.MaxIter);
    Line(out, "  MaxChange=" + s.MaxChange);
    Line(out, std::string("  MaxChangeRealm=") + (s.MaxChangeRealm == 1 ? "Native" : "Regression"));
    for (const char* l : { "  Stats_On_Nonconverge=yes", "END REG_GN_CONTROLS", "",
             "BEGIN MODEL_COMMAND_LINES KEYWORDS", "  Command=zirk.exe", "  Purpose=forward",
             "  CommandId=zirk", "END MODEL_COMMAND_LINES", "", "BEGIN PARAMETER_GROUPS KEYWORDS",
             "  GroupName=Default", "  Adjustable=yes", "  Transform=yes" })
        Line(out, l);
    Line(out, "  PerturbAmt=" + s.PerturbAmt);
    Line(out, "  SenMethod=" + IntegerForm(s.SenMethod == 1 ? 1 : 2));
    Line(out, "END PARAMETER_GROUPS");
    Line(out, "");
    Line(out, "BEGIN PARAMETER_DATA TABLE");
    // The row count must equal the rows written below, so EstimatedCount and the loop apply the
    // same test from index 1.
    Line(out,
        "  nrow=" + IntegerForm(EstimatedCount(run)) + "  ncol=2  columnlabels groupname=default");
    Line(out, "  paramname startvalue");
    // The names keep the gaps: with parameters 1 and 3 estimated the rows are P1 and P3 and nrow
    // is 2. TemplateText uses the same numbers.
    for (size_t i = 1; i < run.Estimated.size(); ++i)
        if (run.Estimated[i])
            Line(out, "  P" + std::to_string(i) + "  " + ShortDecimal(run.StartValues[i]));
    Line(out, "END PARAMETER_DATA");
    Line(out, "");
    Line(out, "BEGIN OBSERVATION_DATA TABLE");
    Line(out,
        "  NROW=" + IntegerForm(static_cast<int>(run.Observations.size()))
            + "  NCOL=4  COLUMNLABELS");
    Line(out, "  obsname    obsvalue     statistic  statflag");
    // The statistic 1 with the flag "wt" gives each observation the same weight.
    for (const Observation& o : run.Observations) {
        out += "  ";
        AppendObservationName(out, o);
        out += ' ';
        out += ShortDecimal(o.Value);
        out += "  1  wt\r\n";
    }
    // The template and instruction names must stay those WriteRunFiles uses, and "input.atu" is
    // the file ReadInverseResult opens, so a rename has to be made in each place.
    for (const char* l : { "END OBSERVATION_DATA TABLE", "", "BEGIN MODEL_INPUT_FILES KEYWORDS",
             "  ModInFile=input.atu", "  TemplateFile=zirk.in.tpl", "END MODEL_INPUT_FILES", "",
             "BEGIN MODEL_OUTPUT_FILES KEYWORDS", "  ModOutFile=output.atu",
             "  InstructionFile=ucode_zirk.ins", "  Category=obs", "END MODEL_OUTPUT_FILES" })
        Line(out, l);
    return out;
}

// The StandardFile line asks for no skipped lines, column 1 and as many values as there are
// observations. Values are matched to names by position alone, so "output.atu" must hold them in
// the order of `Observations`.
std::string InstructionText(const UcodeRun& run)
{
    std::string out;
    out.reserve(64 + run.Observations.size() * 12);
    Line(out, "jif @");
    Line(out, "StandardFile 0  1  " + IntegerForm(static_cast<int>(run.Observations.size())));
    for (const Observation& o : run.Observations) {
        AppendObservationName(out, o);
        out += Crlf;
    }
    return out;
}

// Writes one line per parameter in index order. An estimated one becomes a field between "!" marks
// that UCODE fills with its current value; P1 takes 16 characters with both marks. A fixed one is
// written as its start value, so the model's input still has a line for it.
std::string TemplateText(const UcodeRun& run)
{
    std::string out;
    Line(out, "jtf !");
    for (size_t i = 1; i < run.Estimated.size(); ++i)
        Line(out,
            run.Estimated[i] ? "!P" + std::to_string(i) + std::string(12, ' ') + "!"
                             : ShortDecimal(run.StartValues[i]));
    return out;
}

// The parameters are tested first, so with nothing selected at all the message is about them;
// nullopt means the run may go on.
std::optional<Message> SelectionRefusal(int selectedWells, int selectedParams)
{
    if (selectedParams == 0)
        return Message { "Select at least one parameter to estimate.",
            "Выберите хотя бы один подбираемый параметр." };
    if (selectedWells == 0)
        return Message { "Select at least one observation well.",
            "Выберите хотя бы одну наблюдательную скважину." };
    return std::nullopt;
}

// The first refusal that applies is returned. No observations at all has its own message ahead of
// the comparison of counts; equal counts pass, so 3 observations for 3 parameters are accepted and
// 2 are refused.
std::optional<Message> RunRefusal(
    const UcodeRun& run, int selectedWells, bool singleWellMethod, bool driverScriptExists)
{
    if (singleWellMethod && selectedWells > 1)
        return Message { "Select one well", "Выберите одну скважину" };
    if (run.Observations.empty())
        return Message { "The selected wells have no used observation.",
            "В выбранных скважинах нет учитываемых наблюдений." };
    const int estimated = EstimatedCount(run);
    if (static_cast<int>(run.Observations.size()) < estimated)
        return Message { "There are fewer observations (" + std::to_string(run.Observations.size())
                + ") than estimated parameters (" + std::to_string(estimated) + ").",
            "Наблюдений (" + std::to_string(run.Observations.size())
                + ") меньше, чем подбираемых параметров (" + std::to_string(estimated) + ")." };
    if (!driverScriptExists)
        return Message { "The inverse-modelling program \"ucode2005.bat\" is not installed.",
            "Программа обратного решения \"ucode2005.bat\" не установлена." };
    return std::nullopt;
}

// The folders are joined to the names as they are, so both must end in a separator. Only the
// settings go to the test's folder.
void WriteRunFiles(const UcodeRun& run, const std::string& appFolder, const std::string& testFolder)
{
    // Composed first, so a fault in one text leaves every file as it was.
    const std::pair<std::string, std::string> files[] = {
        { appFolder + "podbor.at", PodborAtText(run.SchemeKey, run.Variant, run.BoundaryPosition) },
        { testFolder + "param2005.uco", UcodeSettingsText(run.Settings) },
        { appFolder + "ucode_zirk.in", MainInputText(run) },
        { appFolder + "ucode_zirk.ins", InstructionText(run) },
        { appFolder + "zirk.in.tpl", TemplateText(run) },
    };
    for (const auto& [path, content] : files)
        platform::WriteFileAtomic(path, content);
}

// ---------------------------------------------------------------------------------------------
// Read-back

Message OtherSetupMessage()
{
    return { "The inverse solution in the program folder was made for another scheme, solver or "
             "boundary position; nothing was read.",
        "Обратное решение в папке программы получено для другой схемы, решателя или положения "
        "границ; значения не прочитаны." };
}

namespace {

// Whether "podbor.at" names the current scheme, solver and boundary position (a missing one
// cannot say otherwise).
bool SameSetup(const Session& session)
{
    const std::string path = platform::ResolveFile(session.Folders.AppFolder, "podbor.at");
    if (!platform::FileExists(path))
        return true;
    try {
        auto reader = text::FreeFormatReader::Open(path);
        std::string first = reader.ReadLine();
        // A missing second line reads as an empty position and so matches only a session whose
        // position is empty.
        std::string second = reader.AtEnd() ? std::string() : reader.ReadLine();
        auto trim = [](std::string t) {
            const auto b = t.find_first_not_of(" \t\r");
            if (b == std::string::npos)
                return std::string();
            const auto e = t.find_last_not_of(" \t\r");
            return t.substr(b, e - b + 1);
        };
        first = trim(first);
        // The first blank ends the number and the rest, trimmed of its padding, is the key, which
        // may itself hold blanks. A line without a blank has no key and cannot match.
        const auto blank = first.find(' ');
        if (blank == std::string::npos)
            return false;
        const auto variant = text::ParseSingle(first.substr(0, blank));
        const std::string key = trim(first.substr(blank));
        // Text that is not a number leaves `whole` empty, and the comparison below then fails.
        const auto whole = variant ? text::RoundedInteger<int>(*variant) : std::nullopt;
        return whole && *whole == session.Analysis.SchemeVariant
            && key == session.Analysis.SchemeKey
            && trim(second) == session.Analysis.BoundaryPosition;
    } catch (const std::exception&) {
        // A file that is there but cannot be read counts as another setup, unlike a missing one.
        return false;
    }
}

} // namespace

// The session is not changed; the values are returned paired with the members they belong to.
// Without "input.atu" the result keeps its default state and holds no values.
ReadBack ReadInverseResult(const Session& session)
{
    ReadBack out;
    const std::string path = platform::ResolveFile(session.Folders.AppFolder, "input.atu");
    if (!platform::FileExists(path))
        return out;
    if (!SameSetup(session)) {
        out.State = ReadBack::Status::OtherSetup;
        return out;
    }
    // Set before the reading starts, so a file that breaks off midway still reports Read, with the
    // values that came before the break.
    out.State = ReadBack::Status::Read;
    const InverseLayout layout = InverseLayoutOf(session);
    try {
        auto reader = text::FreeFormatReader::Open(path);
        // Starts from the session's value, for members that follow transmissivity but come before
        // it in the layout, or when the layout lacks it.
        float transmissivity = session.Params.Transmissivity;
        // The numbers carry no names: each goes to the member at the same place in the layout's
        // order.
        for (InverseMember member : InverseParamMembers(layout)) {
            float value = reader.ReadSingle();
            if (member == &AquiferParams::Transmissivity)
                transmissivity = value;
            // The number has already been consumed, which keeps the later members in step, and is
            // then replaced: with 120 read for transmissivity, a following member whose line says
            // 35 gets 120.
            if (session.Flags.Isotropic && FollowsTransmissivityWhenIsotropic(layout, member))
                value = transmissivity;
            out.Values.emplace_back(member, value);
        }
    } catch (const std::exception&) {
        // A short file or an unreadable line ends the reading; what was read stays.
    }
    return out;
}

} // namespace quelmora::inverse
