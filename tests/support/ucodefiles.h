/*
 * Builds in memory the texts expected for an inverse run, all from one UcodeRun that the caller
 * fills with rows, observations and settings. The three text methods only read these members, so
 * they can be called in any order. Names agree between the texts because they come from the same
 * source: a parameter's number is its row's position in both main input and template, and an
 * observation is named by Name() in both main input and instructions. Each method gathers its
 * lines in a vector and ends with Join.
 */
#pragma once

// The files the inverse-solution dialog writes for an inverse run, byte for byte: the main input
// "ucode_zirk.in", the instruction file "ucode_zirk.ins" and the template "zirk.in.tpl".

#include "core/text/numbertext.h"

#include <string>
#include <vector>

namespace quelmora::testing {

// A Single with at most seven significant digits, a leading blank when not negative, no zero
// before the point: 0.01 is " .01", -0.2 "-.2", 0.00001 " 1E-05".
inline std::string ShortDecimal(float v)
{
    std::string t = text::GeneralNumberText(v);
    const bool negative = t.front() == '-';
    if (negative)
        t.erase(0, 1);
    // The sign is off by now, so a text "-0.2" is tested as "0.2" and ends as "-.2". A plain "0"
    // has no point after it and stays, giving " 0".
    if (t.size() > 1 && t[0] == '0' && t[1] == '.')
        t.erase(0, 1);
    return (negative ? "-" : " ") + t;
}

// " 3 " for 3, "-3 " for -3.
inline std::string IntegerForm(int v) { return (v < 0 ? "" : " ") + std::to_string(v) + " "; }

struct UcodeRow
{
    float start;
    // When false, the row is left out of the main input and its start value stands as a plain
    // number in the template.
    bool estimated;
};

struct UcodeObservation
{
    int well, time;
    float value;
    // The time comes first, against the order of the fields: well 2 at time 3 is "h3.2".
    std::string Name() const { return "h" + std::to_string(time) + "." + std::to_string(well); }
};

struct UcodeRun
{
    std::vector<UcodeRow> rows;
    std::vector<UcodeObservation> observations;
    // Kept as texts and pasted in unchanged, so the caller decides the exact spelling of each
    // number.
    std::string tol = "0.01", sosr = "0.00", maxIter = "5", maxChange = "2", pert = "0.01";
    bool native = true;
    int senMethod = 1;
    std::string command = "zirk.exe";

    std::string MainInput() const
    {
        std::vector<std::string> l = { "BEGIN Options KEYWORDS", "  Verbose=0", "END Options", "",
            "BEGIN UCODE_CONTROL_DATA KEYWORDS", "  ModelName=QUELMORA", "  Optimize=yes",
            "  DataExchange=yes", "END UCODE_CONTROL_DATA", "", "BEGIN REG_GN_CONTROLS KEYWORDS",
            "  TolPar=" + tol, "  TolSOSC=" + sosr, "  MaxIter=" + maxIter,
            "  MaxChange=" + maxChange,
            std::string("  MaxChangeRealm=") + (native ? "Native" : "Regression"),
            "  Stats_On_Nonconverge=yes", "END REG_GN_CONTROLS", "",
            "BEGIN MODEL_COMMAND_LINES KEYWORDS", "  Command=" + command, "  Purpose=forward",
            "  CommandId=zirk", "END MODEL_COMMAND_LINES", "", "BEGIN PARAMETER_GROUPS KEYWORDS",
            "  GroupName=Default", "  Adjustable=yes", "  Transform=yes", "  PerturbAmt=" + pert,
            "  SenMethod=" + IntegerForm(senMethod), "END PARAMETER_GROUPS", "",
            "BEGIN PARAMETER_DATA TABLE" };
        int estimated = 0;
        for (const auto& r : rows)
            estimated += r.estimated ? 1 : 0;
        l.push_back(
            "  nrow=" + IntegerForm(estimated) + "  ncol=2  columnlabels groupname=default");
        l.push_back("  paramname startvalue");
        // The number is the row's position, not its rank among the estimated ones: with the second
        // of three rows fixed, nrow is 2 and the names are P1 and P3.
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].estimated)
                l.push_back("  P" + std::to_string(i + 1) + "  " + ShortDecimal(rows[i].start));
        l.insert(l.end(), { "END PARAMETER_DATA", "", "BEGIN OBSERVATION_DATA TABLE" });
        l.push_back("  NROW=" + IntegerForm(static_cast<int>(observations.size()))
            + "  NCOL=4  COLUMNLABELS");
        l.push_back("  obsname    obsvalue     statistic  statflag");
        for (const auto& o : observations)
            l.push_back("  " + o.Name() + " " + ShortDecimal(o.value) + "  1  wt");
        l.insert(l.end(),
            { "END OBSERVATION_DATA TABLE", "", "BEGIN MODEL_INPUT_FILES KEYWORDS",
                "  ModInFile=input.atu", "  TemplateFile=zirk.in.tpl", "END MODEL_INPUT_FILES", "",
                "BEGIN MODEL_OUTPUT_FILES KEYWORDS", "  ModOutFile=output.atu",
                "  InstructionFile=ucode_zirk.ins", "  Category=obs", "END MODEL_OUTPUT_FILES" });
        return Join(l);
    }

    std::string InstructionFile() const
    {
        std::vector<std::string> l = { "jif @",
            "StandardFile 0  1  " + IntegerForm(static_cast<int>(observations.size())) };
        for (const auto& o : observations)
            l.push_back(o.Name());
        return Join(l);
    }

    std::string TemplateFile() const
    {
        std::vector<std::string> l = { "jtf !" };
        // The padding is fixed, so the field grows with the number: "!P1" gives 16 characters
        // between and including the marks, "!P10" gives 17.
        for (size_t i = 0; i < rows.size(); ++i)
            l.push_back(rows[i].estimated
                    ? "!P" + std::to_string(i + 1) + std::string(12, ' ') + "!"
                    : ShortDecimal(rows[i].start));
        return Join(l);
    }

    // The last line gets its line end too; an empty list gives an empty text.
    static std::string Join(const std::vector<std::string>& lines)
    {
        std::string out;
        for (const auto& s : lines)
            out += s + "\r\n";
        return out;
    }
};

} // namespace quelmora::testing
