/*
 * Writes the report as records ended by CR LF, formats numbers in the Fortran D11.4 layout, and
 * ends a run with a fixed message. StopWithMessage looks up the records of a key, sends them
 * through OutputFile::Record and then throws StopRun. OutputFile owns one C stream and remembers
 * its path, which lets Record open the file on demand. Write errors collect in the stream and
 * surface as AbnormalEnd only in Close.
 */
#include "report.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace quelmora::dorv {

// Closes without reporting a failure, since an exception leaving a destructor would end the
// process. Call Close first wherever a failed write must be noticed.
OutputFile::~OutputFile()
{
    if (m_file)
        std::fclose(m_file);
}

void OutputFile::Open(const std::string& path)
{
    m_path = path;
    // Binary mode keeps the CR LF written by Record as it is; text mode on Windows would turn it
    // into CR CR LF.
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file)
        throw AbnormalEnd("cannot write " + path);
}

void OutputFile::Record(std::string_view text)
{
    // A known path with no open stream is opened by the next record. The "wb" mode empties an
    // existing file, so a record written after Close starts the file afresh.
    if (!m_file && !m_path.empty())
        Open(m_path);
    // With neither a stream nor a path the record is dropped silently.
    if (!m_file)
        return;
    // The results are not tested here; the stream keeps its error flag until Close reads it.
    std::fwrite(text.data(), 1, text.size(), m_file);
    std::fwrite("\r\n", 1, 2, m_file);
}

void OutputFile::Close()
{
    if (!m_file)
        return;
    // The flag has to be read before fclose, after which the stream no longer exists. fclose can
    // fail on its own while flushing buffered text, so both results count.
    const bool failed = std::ferror(m_file) != 0;
    const bool closeFailed = std::fclose(m_file) != 0;
    // Cleared before the throw, or the destructor would close the same stream a second time.
    m_file = nullptr;
    if (failed || closeFailed)
        throw AbnormalEnd("cannot write " + m_path);
}

// A negative count gives an empty string; converted to an unsigned length it would be enormous.
std::string Blanks(int count) { return std::string(count > 0 ? count : 0, ' '); }

// Returns exactly 11 characters, right-aligned. 1234 becomes 1.234e+03, then digits 1234 with
// exponent 4, then 0.1234D+04 behind one blank.
std::string D11_4(double value)
{
    std::string text;
    if (std::isnan(value)) {
        text = "NaN";
    } else if (std::isinf(value)) {
        text = value < 0 ? "-Infinity" : "Infinity";
    } else if (value == 0) {
        // Zero needs its own case, as the general path would add 1 to its exponent and print D+01.
        // Negative zero also lands here and loses its sign.
        text = "0.0000D+00";
    } else {
        // d.dddE+x from the correctly rounded conversion gives the four digits of 0.dddd *
        // 10^(x+1).
        char buffer[40];
        // Rounding happens before the exponent is read, so a carry is already in it: 9.9996
        // converts to 1.000e+01 and prints as 0.1000D+02.
        const auto result = std::to_chars(
            buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 3);
        const std::string scientific(buffer, result.ptr);
        const auto ePos = scientific.find('e');
        const std::string digits = scientific.substr(0, 1) + scientific.substr(2, 3);
        // The added 1 makes up for moving the point one place to the left, from d.ddd to 0.dddd.
        const int exponent = std::atoi(scientific.c_str() + ePos + 1) + 1;
        const int magnitude = std::abs(exponent);
        std::string exponentText = std::to_string(magnitude);
        // A three-digit exponent drops the letter D to keep the width: 1e-200 prints as
        // 0.1000-199.
        if (magnitude <= 99) {
            if (exponentText.size() < 2)
                exponentText = "0" + exponentText;
            exponentText = std::string("D") + (exponent < 0 ? "-" : "+") + exponentText;
        } else {
            exponentText = std::string(exponent < 0 ? "-" : "+") + exponentText;
        }
        text = std::string(value < 0 ? "-" : "") + "0." + digits + exponentText;
    }
    // Only padding is needed: a minus sign, 0.dddd and a four-character exponent come to 11 at
    // most.
    if (text.size() < 11)
        text = Blanks(11 - static_cast<int>(text.size())) + text;
    return text;
}

namespace {

// Each string returned becomes one record, and an empty string becomes a blank line.
std::vector<std::string> MessageRecords(Message key)
{
    const std::string b2 = Blanks(2), b3 = Blanks(3), b5 = Blanks(5);
    switch (key) {
    case Message::A:
        return { "", "", b3 + "ANALYSIS FORMAT (LINE 2) IS INVALID. PROGRAM STOPPED." };
    case Message::B:
        return { "", "", b3 + "AQUIFER TYPE IS INVALID. PROGRAM STOPPED." };
    case Message::C:
        return { "", b3 + "A HYDRAULIC PROPERTY OF THE AQUIFER (INPUT LINE 4) IS LESS THAN OR",
            b3 + " EQUAL TO ZERO. PROGRAM STOPPED." };
    case Message::D:
        return { "", b3 + "A DRAINAGE VARIABLE OR PROPERTY (IDRA, NGAMMA, NALPHA, GAMMA(I), OR",
            b3 + "ALPHA(I)) IS NOT CORRECT.  PROGRAM STOPPED." };
    // Adjacent literals join into one string, so this long sentence is a single record; a comma
    // between them would split it in two.
    case Message::E:
        return { "",
            b3
                + "AN UNSATURATED-ZONE CHARACTERISTIC IS SPECIFIED AS LESS THAN 0. PROGRAM "
                  "STOPPED." };
    case Message::F:
        return { "", "",
            b3 + "ACC SPECIFIED TO BE GREATER THAN AKK. ACC MUST BE LESS THAN OR EQUAL TO AKK.",
            b3 + "PROGRAM STOPPED." };
    case Message::G:
        return { "",
            b3 + "A TIME-STEP VARIABLE (TDLAST, TLAST, NLC, NOX,  ITS, OR IMEAS) IS LESS THAN",
            b3 + " ZERO.  PROGRAM STOPPED." };
    case Message::H:
        return { "", b3 + "ISOLN IS NOT EQUAL TO 1 OR 2. PROGRAM STOPPED." };
    case Message::I:
        return {
            "", "",
            b3 + "FOR CONFINED AQUIFERS, USE THE STEHFEST ALGORITHM (ISOLN = 1). PROGRAM STOPPED."
        };
    case Message::J:
        return { "", "",
            b3
                + "FOR WATER-TABLE AQUIFERS WITH IDRA = 2, USE THE DE HOOG ALGORITHM (ISOLN = 2). "
                  "PROGRAM STOPPED." };
    case Message::K:
        return { "", b3 + "A PROGRAM-SOLUTION VARIABLE (RERRNR AND SO FORTH) IS LESS THAN ZERO",
            b3 + "PROGRAM STOPPED." };
    // The limit is plain text here, so a changed limit has to be edited in this message as well.
    case Message::S:
        return {
            "", "",
            b3 + "NUMBER OF STEHFEST TERMS (NS) MUST BE LESS THAN OR EQUAL TO 20. PROGRAM STOPPED."
        };
    case Message::S1:
        return { "", "",
            b3
                + "NUMBER OF STEHFEST TERMS (NS) MUST BE AN EVEN NUMBER OF AT LEAST 2. PROGRAM "
                  "STOPPED." };
    case Message::S2:
        return { "", "",
            b3
                + "NUMBER OF DE HOOG TERMS (NNN) MUST BE LESS THAN OR EQUAL TO 1000. PROGRAM "
                  "STOPPED." };
    case Message::L:
        return { "",
            b3 + "EITHER IPWS, IPWD, OR IPUMP ARE NOT EQUAL TO 0 or 1.  PROGRAM STOPPED." };
    case Message::M:
        return { "", b3 + "A PUMPING-WELL VARIABLE (RW, RC, ZPD, ZPL, QQ, WD, OR SW) IS LESS",
            b3 + "THAN ZERO.  PROGRAM STOPPED." };
    // ZPD and ZPL are depths measured down from the aquifer top: a fully penetrating screen runs
    // from 0.0 to BB, so a ZPD larger than ZPL puts the top below the bottom.
    case Message::N1:
        return { "", "",
            b3 + "SPECIFIED TOP OF SCREENED INTERVAL OF PUMPED WELL (ZPD) IS BELOW BOTTOM",
            Blanks(12) + " OF SCREENED INTERVAL (ZPL). PROGRAM STOPPED." };
    case Message::N2:
        return { "", "",
            b3 + "SPECIFIED VALUE OF TOP (ZPD) OR BOTTOM (ZPL) OF SCREENED INTERVAL OF PUMPED WELL",
            b5 + " IS GREATER THAN SPECIFIED THICKNESS OF AQUIFER (BB). PROGRAM STOPPED." };
    case Message::N3:
        return { "", "",
            b3
                + "SPECIFIED VALUE OF BOTTOM OF SCREENED INTERVAL OF PUMPED WELL (ZPL) DOES NOT "
                  "EQUAL",
            b5 + " THICKNESS OF AQUIFER (BB). ZPD SHOULD EQUAL 0.0 AND ZPL SHOULD EQUAL BB FOR A",
            b5 + " FULLY PENETRATING WELL. PROGRAM STOPPED." };
    case Message::N4:
        return { "", b2 + "ZPL-ZPD DOES NOT EQUAL INITIAL SATURATED THICKNESS SPECIFIED FOR",
            b2 + "AQUIFER. MODIFY ZPD, ZPL, OR BB. PROGRAM STOPPED." };
    case Message::P:
        return { "",
            b3 + "INFORMATION ON PUMPED-WELL TIME-DRAWDOWN DATA (NTSPW, IRUN, OR TIMEPW(I))",
            b3 + "IS NOT CORRECT.  PROGRAM STOPPED." };
    case Message::Q:
        return { "", b2 + "SPECIFIED VALUE OF NOBWC IS LESS THAN ZERO OR GREATER THAN 24. NOBWC ",
            b2 + "MUST BE LESS THAN OR EQUAL TO (IMAXX1-1). IMAXX1 IS SPECIFIED IN THE",
            b2 + "COMPUTER CODE. REDUCE THE NUMBER OF OBSERVATION WELLS OR PIEZOMETERS",
            b2 + "OR INCREASE THE VALUE OF IMAXX1 IN THE CODE.  PROGRAM STOPPED." };
    case Message::T:
        return { "", b3 + "EITHER IOWS OR IDPR IS INCORRECT.  PROGRAM STOPPED." };
    case Message::U:
        return { "", b3 + "AN OBSERVATION-WELL VARIABLE (R, Z1, Z2, ZP, WDP, RP, OR XLL) IS LESS",
            b3 + "THAN ZERO.  PROGRAM STOPPED." };
    // V1, V2, V4 and V5 mirror N1 to N4 for observation wells, with Z1 and Z2 in place of ZPD and
    // ZPL; V3 covers the single depth ZP of a piezometer.
    case Message::V1:
        return { "", "",
            b3 + "SPECIFIED TOP OF SCREENED INTERVAL OF OBSERVATION WELL (Z1) IS BELOW BOTTOM",
            b5 + " OF SCREENED INTERVAL (Z2). PROGRAM STOPPED." };
    case Message::V2:
        return { "", "",
            b3
                + "SPECIFIED VALUE OF TOP (Z1) OR BOTTOM (Z2) OF SCREENED INTERVAL OF OBSERVATION "
                  "WELL IS",
            b5 + " GREATER THAN SPECIFIED THICKNESS OF AQUIFER (BB). PROGRAM STOPPED." };
    case Message::V3:
        return { "", "",
            b3
                + "SPECIFIED VALUE OF PIEZOMETER LOCATION (ZP) IS GREATER THAN SPECIFIED THICKNESS "
                  "OF AQUIFER (BB).",
            b5 + " PROGRAM STOPPED." };
    case Message::V4:
        return { "", "",
            b3
                + "SPECIFIED VALUE OF BOTTOM OF SCREENED INTERVAL OF OBSERVATION WELL (Z2) DOES "
                  "NOT "
                  "EQUAL",
            b5
                + " THICKNESS OF AQUIFER (BB). Z1 SHOULD EQUAL 0.0 AND Z2 SHOULD EQUAL BB FOR A "
                  "FULLY PENETRATING WELL.",
            b5 + " PROGRAM STOPPED." };
    case Message::V5:
        return { "", b2 + "Z2(I)-Z1(I) DOES NOT EQUAL SATURATED THICKNESS SPECIFIED FOR AQUIFER.",
            b2 + "MODIFY Z2(I), Z1(I), OR BB. PROGRAM STOPPED." };
    case Message::W:
        return { "", b3 + "INFORMATION ON OBSERVATION-WELL TIME-DRAWDOWN DATA (NTSOB, IRUN,",
            b3 + "OR TIMEOB(I)) IS NOT CORRECT.  PROGRAM STOPPED." };
    }
    // Reached only by a key that has no case above; StopWithMessage then writes nothing but still
    // stops the run.
    return {};
}

} // namespace

// Never returns. The stream stays open while the exception unwinds, so the last records may sit in
// its buffer until Close or the destructor runs.
void StopWithMessage(OutputFile& out, Message key)
{
    for (const auto& record : MessageRecords(key))
        out.Record(record);
    throw StopRun {};
}

} // namespace quelmora::dorv
