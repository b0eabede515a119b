#include "input.h"

#include "stehfest.h"

#include <cmath>
#include <functional>

namespace quelmora::dorv {

namespace {

constexpr double Pi4 = 12.566370614359172; // 4 pi
constexpr int MaxObservationWells = 24; // the pumped well and 24 observation wells
constexpr int MaxDrainageConstants = 5;
constexpr int MaxStehfestTerms = 20;
// No drawdown table needs more generated times; a larger count would write millions of lines or
// claim gigabytes for its tables.
constexpr int MaxGeneratedTimes = 100000;
// De Hoog's tables grow with NNN and its work with NNN squared; far fewer terms reach double
// precision.
constexpr int MaxDeHoogTerms = 1000;

const char* const LineNames[19] = { "TITLE", "ANALYSIS FORMAT", "AQUIFER TYPE",
    "AQUIFER PROPERTIES", "DRAINAGE TYPE AND NUMBER OF DRAINAGE PARAMETERS",
    "DRAINAGE OR UNSATURATED-ZONE PARAMETERS", "TDLAST NLC NOX", "ITS IMEAS", "TLAST NLC NOX",
    "SOLUTION TYPE AND VARIABLES", "IPWS IPWD", "PUMPED-WELL CHARACTERISTICS", "NTSPW IRUN",
    "PUMPED-WELL MEASURED TIME-DRAWDOWN DATA", "NOBWC", "IOWS IDPR IRUN",
    "OBSERVATION-WELL CHARACTERISTICS", "NTSOB", "OBSERVATION-WELL MEASURED TIME-DRAWDOWN DATA" };

bool IsSwitch(int value) { return value == 0 || value == 1; }

std::string Fixed(const std::string& text, size_t width)
{
    std::string fixed = text.substr(0, width);
    fixed.resize(width, ' ');
    return fixed;
}

// Reads one line of the given name and parses it with the given reader; a value of the wrong
// type writes the four records of a read error and stops, a line short of values is an abnormal
// end.
void ParseLine(
    InputFile& in, OutputFile& out, int nameNumber, const std::function<void(ListLine&)>& parse)
{
    const std::string line = Fixed(in.NextLine(nameNumber), 80);
    ListLine list(line);
    try {
        parse(list);
    } catch (const ConversionError&) {
        std::string number = std::to_string(nameNumber);
        out.Record(" Aborting due to error in line from input file:  "
            + Blanks(5 - static_cast<int>(number.size())) + number);
        out.Record(line);
        out.Record(" While attempting to read variables" + LineName(nameNumber).substr(0, 40));
        out.Record(" Check for incorrect positions or data types...");
        throw StopRun {};
    } catch (const LineTooShort&) {
        throw AbnormalEnd(
            "input line \"" + std::string(LineNames[nameNumber - 1]) + "\" holds too few values");
    }
}

// Given times of a well (and their measured drawdowns), one line each.
void ReadTimes(DorvState& s, InputFile& in, OutputFile& out, int nameNumber, int count,
    std::vector<double>& times, std::vector<double>& measured)
{
    // The tables grow with the lines actually read, so a huge count cannot claim memory first.
    times.assign(1, 0.0);
    measured.assign(1, 0.0);
    for (int i = 1; i <= count; ++i) {
        double time = 0, drawdown = 0;
        ParseLine(in, out, nameNumber, [&](ListLine& l) {
            l.Real(time);
            if (s.IMEAS == 1)
                l.Real(drawdown);
        });
        times.push_back(time);
        measured.push_back(drawdown);
    }
}

} // namespace

InputFile::InputFile(const std::string& content)
{
    std::string line;
    size_t i = 0;
    bool pending = false;
    while (i < content.size()) {
        const char c = content[i++];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i < content.size() && content[i] == '\n')
                ++i;
            m_lines.push_back(line);
            line.clear();
            pending = false;
        } else {
            line += c;
            pending = true;
        }
    }
    if (pending)
        m_lines.push_back(line);
}

std::string InputFile::NextLine(int nameNumber)
{
    if (m_next >= m_lines.size())
        throw AbnormalEnd(
            "end of input while reading line \"" + std::string(LineNames[nameNumber - 1]) + "\"");
    return m_lines[m_next++];
}

std::string LineName(int number) { return Fixed(std::string(" ") + LineNames[number - 1], 50); }

void ReadRunInput(DorvState& s, InputFile& in, OutputFile& out)
{
    const bool typeCurve = [&] {
        in.NextLine(1); // title: read and not used
        const std::string format = Fixed(in.NextLine(2), 25);
        if (format == Fixed("TYPE CURVE", 25))
            s.IFORM = 0;
        else if (format == Fixed("DIMENSIONAL", 25))
            s.IFORM = 1;
        else
            StopWithMessage(out, Message::A);
        return s.IFORM == 0;
    }();
    const std::string aquifer = Fixed(in.NextLine(3), 11);
    if (aquifer == "CONFINED   ")
        s.IAQ = 0;
    else if (aquifer == "WATER TABLE")
        s.IAQ = 1;
    else
        StopWithMessage(out, Message::B);
    const bool waterTable = s.IAQ == 1;

    // Line 4: aquifer properties.
    ParseLine(in, out, 4, [&](ListLine& l) {
        l.Real(s.BB);
        if (typeCurve) {
            l.Real(s.XKD);
            l.Real(s.SIGMA);
        } else {
            l.Real(s.HKR);
            l.Real(s.HKZ);
            l.Real(s.SS);
            l.Real(s.SY);
        }
    });
    if (s.BB <= 0)
        StopWithMessage(out, Message::C);
    if (typeCurve) {
        if (s.SIGMA <= 0 || s.XKD <= 0)
            StopWithMessage(out, Message::C);
    } else {
        if (s.HKR <= 0 || s.HKZ <= 0 || s.SS <= 0)
            StopWithMessage(out, Message::C);
        s.XKD = s.HKZ / s.HKR;
        if (waterTable) {
            if (s.SY <= 0)
                StopWithMessage(out, Message::C);
            s.SIGMA = s.SS * s.BB / s.SY;
        }
    }
    if (!waterTable)
        s.SIGMA = 0;

    // Line 5: drainage type and number of drainage constants.
    ParseLine(in, out, 5, [&](ListLine& l) {
        l.Integer(s.IDRA);
        l.Integer(typeCurve ? s.NGAMMA : s.NALPHA);
    });
    if (s.IDRA < 0 || s.IDRA > 2 || s.NGAMMA < 0 || s.NALPHA < 0 || s.NGAMMA > MaxDrainageConstants
        || s.NALPHA > MaxDrainageConstants)
        StopWithMessage(out, Message::D);
    if (s.IDRA == 0) {
        s.NGAMMA = 0;
        s.NALPHA = 0;
    }
    if (!waterTable) {
        s.IDRA = 0;
        s.NGAMMA = 0;
        s.NALPHA = 0;
    }

    // Line 6: drainage constants or unsaturated-zone characteristics (always consumed).
    ParseLine(in, out, 6, [&](ListLine& l) {
        if (s.IDRA == 1) {
            if (typeCurve)
                for (int i = 1; i <= s.NGAMMA; ++i)
                    l.Real(s.GAMMA[i]);
            else
                for (int i = 1; i <= s.NALPHA; ++i)
                    l.Real(s.ALPHA[i]);
        } else if (s.IDRA == 2) {
            l.Real(s.ACC);
            l.Real(s.AKK);
            l.Real(s.AMM);
            l.Real(s.AXMM);
        }
    });
    if (s.IDRA == 1) {
        if (!typeCurve) {
            for (int i = 1; i <= s.NALPHA; ++i)
                s.GAMMA[i] = s.BB * s.ALPHA[i] * s.SY / s.HKZ;
            s.NGAMMA = s.NALPHA;
        }
        for (int i = 1; i <= s.NGAMMA; ++i)
            if (s.GAMMA[i] < 0)
                StopWithMessage(out, Message::D);
        // Delayed drainage without a single drainage constant has no drainage term at all.
        if (s.NGAMMA == 0)
            StopWithMessage(out, Message::D);
    } else if (s.IDRA == 2) {
        if (s.ACC < 0 || s.AKK < 0 || s.AMM < 0 || s.AXMM < 0)
            StopWithMessage(out, Message::E);
        if (s.ACC > s.AKK)
            StopWithMessage(out, Message::F);
        s.ADC = s.ACC * s.BB;
        s.ADK = s.AKK * s.BB;
        s.ADM = s.AMM / s.BB;
        s.XMAXDM = s.AXMM / s.BB;
    }

    // Lines 7 to 9: times.
    if (typeCurve) {
        ParseLine(in, out, 7, [&](ListLine& l) {
            l.Real(s.TDLAST);
            l.Integer(s.NLC);
            l.Integer(s.NOX);
        });
        s.ITS = 0;
        s.IMEAS = 0;
    } else {
        ParseLine(in, out, 8, [&](ListLine& l) {
            l.Integer(s.ITS);
            l.Integer(s.IMEAS);
        });
        ParseLine(in, out, 9, [&](ListLine& l) {
            l.Real(s.TLAST);
            l.Integer(s.NLC);
            l.Integer(s.NOX);
        });
    }
    if (s.TDLAST < 0 || s.TLAST < 0 || s.NLC < 0 || s.NOX < 0 || s.ITS < 0 || s.IMEAS < 0)
        StopWithMessage(out, Message::G);
    // Generated times need at least one value per log cycle (the step is 10^(1 / NOX)), and
    // their count NOX * NLC + 1 must stay within what a drawdown table needs.
    if (s.ITS != 1 && (s.NOX == 0 || static_cast<long long>(s.NOX) * s.NLC + 1 > MaxGeneratedTimes))
        StopWithMessage(out, Message::G);

    // Line 10: solution type and its variables (two lines).
    ParseLine(in, out, 10, [&](ListLine& l) { l.Integer(s.ISOLN); });
    if (s.ISOLN != 1 && s.ISOLN != 2)
        StopWithMessage(out, Message::H);
    if (!waterTable && s.ISOLN != 1)
        StopWithMessage(out, Message::I);
    if (waterTable && s.IDRA == 2 && s.ISOLN != 2)
        StopWithMessage(out, Message::J);
    ParseLine(in, out, 10, [&](ListLine& l) {
        l.Real(s.RERRNR);
        if (s.ISOLN == 1) {
            l.Real(s.RERRSUM);
            l.Integer(s.NMAX);
            l.Integer(s.NTMS);
            l.Integer(s.NS);
        } else {
            l.Real(s.ERROR);
            l.Integer(s.NTMS);
            l.Integer(s.NNN);
            l.Integer(s.METHOD);
        }
    });
    if (s.ISOLN == 1) {
        if (s.RERRNR < 0 || s.RERRSUM < 0 || s.NMAX < 0 || s.NTMS < 0 || s.NS < 0)
            StopWithMessage(out, Message::K);
        if (s.NS > MaxStehfestTerms)
            StopWithMessage(out, Message::S);
        // The Stehfest sum pairs its terms: an odd count or none at all has no weights, and the
        // run would report zero drawdowns as a result.
        if (s.NS < 2 || s.NS % 2 != 0)
            StopWithMessage(out, Message::S1);
    } else {
        if (s.RERRNR < 0 || s.ERROR < 0 || s.NNN < 0 || s.NTMS < 0 || s.METHOD < 0)
            StopWithMessage(out, Message::K);
        if (s.NNN > MaxDeHoogTerms)
            StopWithMessage(out, Message::S2);
        // The contour abscissa is -ln(ERROR) / 2t: ERROR = 0 puts it at infinity.
        if (s.ERROR == 0)
            StopWithMessage(out, Message::K);
    }

    // Line 11: pumped-well switches.
    ParseLine(in, out, 11, [&](ListLine& l) {
        l.Integer(s.IPWS);
        l.Integer(s.IPWD);
        l.Integer(s.IPUMP);
    });
    if (!IsSwitch(s.IPWS) || !IsSwitch(s.IPWD) || !IsSwitch(s.IPUMP))
        StopWithMessage(out, Message::L);

    // Line 12: pumped-well characteristics.
    ParseLine(in, out, 12, [&](ListLine& l) {
        if (typeCurve) {
            l.Real(s.RW);
            l.Real(s.ZPD);
            l.Real(s.ZPL);
            l.Real(s.WD);
            l.Real(s.SW);
        } else {
            l.Real(s.QQ);
            l.Real(s.RW);
            l.Real(s.RC);
            l.Real(s.ZPD);
            l.Real(s.ZPL);
            l.Real(s.SW);
        }
    });
    // The radius scales every distance and time of the run: a zero radius is refused too.
    if (s.RW <= 0 || s.RC < 0 || s.ZPD < 0 || s.ZPL < 0)
        StopWithMessage(out, Message::M);
    if (s.IPWS == 0) {
        if (s.ZPD >= s.ZPL)
            StopWithMessage(out, Message::N1);
        if (s.ZPD > s.BB || s.ZPL > s.BB)
            StopWithMessage(out, Message::N2);
    }
    if (s.WD < 0 || s.SW < 0 || s.QQ < 0)
        StopWithMessage(out, Message::M);
    s.BETAW = (s.RW / s.BB) * (s.RW / s.BB) * s.XKD;
    if (s.IPWD == 0)
        s.WD = 0;
    else if (!typeCurve)
        s.WD = (s.RC / s.RW) * (s.RC / s.RW) / (2.0 * s.SS * (s.ZPL - s.ZPD));
    if (s.IPWS == 0) {
        s.DD = s.ZPD / s.BB;
        s.LD = s.ZPL / s.BB;
    } else {
        if (s.ZPL != s.BB)
            StopWithMessage(out, Message::N3);
        if (s.ZPL - s.ZPD != s.BB)
            StopWithMessage(out, Message::N4);
        s.DD = 0;
        s.LD = 1;
    }
    s.IRUN = 1;

    // Lines 13 and 14: given times of the pumped well.
    if (!typeCurve && s.ITS == 1) {
        ParseLine(in, out, 13, [&](ListLine& l) {
            l.Integer(s.NTSPW);
            l.Integer(s.IRUN);
        });
        if (s.NTSPW < 0 || !IsSwitch(s.IRUN))
            StopWithMessage(out, Message::P);
        if (s.NTSPW == 0)
            s.IRUN = 0;
        ReadTimes(s, in, out, 14, s.NTSPW, s.TIMEPW, s.MEASPW);
        for (int i = 1; i <= s.NTSPW; ++i)
            if (s.TIMEPW[i] < 0)
                StopWithMessage(out, Message::P);
    }

    // Line 15: number of observation wells.
    ParseLine(in, out, 15, [&](ListLine& l) { l.Integer(s.NOBWC); });
    if (s.NOBWC < 0 || s.NOBWC > MaxObservationWells)
        StopWithMessage(out, Message::Q);

    // Quantities of the whole run.
    if (!typeCurve) {
        s.TSCALE = s.SS * s.RW * s.RW / s.HKR;
        s.SSCALE = s.QQ / (Pi4 * s.HKR * s.BB);
    }
    if (s.ISOLN == 2)
        s.NS = 8;
    s.V = StehfestWeights(s.NS);
    if (s.ITS != 1) {
        s.NT = s.NOX * s.NLC + 1;
        s.TSTEP = std::pow(10.0, 1.0 / s.NOX);
    }
}

void ReadObservationWell(DorvState& s, InputFile& in, OutputFile& out)
{
    const bool typeCurve = s.IFORM == 0;
    ParseLine(in, out, 16, [&](ListLine& l) {
        l.Name(s.OBNAME, 10);
        l.Integer(s.IOWS);
        l.Integer(s.IDPR);
    });
    if (s.IOWS < 0 || s.IOWS > 2 || s.IDPR < 0 || s.IDPR > 1)
        StopWithMessage(out, Message::T);
    ParseLine(in, out, 17, [&](ListLine& l) {
        l.Real(s.R);
        l.Real(s.Z1);
        l.Real(s.Z2);
        l.Real(s.ZP);
        if (typeCurve) {
            l.Real(s.WDP);
        } else {
            l.Real(s.RP);
            l.Real(s.XLL);
        }
    });
    // A well at the axis of the pumped well has no finite drawdown: R = 0 is refused too.
    if (s.R <= 0 || s.ZP < 0 || s.Z1 < 0 || s.Z2 < 0)
        StopWithMessage(out, Message::U);
    if (s.IOWS == 0) {
        if (s.Z1 >= s.Z2)
            StopWithMessage(out, Message::V1);
        if (s.Z1 > s.BB || s.Z2 > s.BB)
            StopWithMessage(out, Message::V2);
    } else if (s.IOWS == 2) {
        if (s.ZP > s.BB)
            StopWithMessage(out, Message::V3);
    }
    if (s.WDP < 0 || s.RP < 0 || s.XLL < 0)
        StopWithMessage(out, Message::U);
    // The delayed response of a dimensional well needs its radius and intake length.
    if (!typeCurve && s.IDPR == 1 && (s.RP <= 0 || s.XLL <= 0))
        StopWithMessage(out, Message::U);
    s.RD = s.R / s.RW;
    s.RDSQ = s.RD * s.RD;
    s.BETA = s.RDSQ * s.BETAW;
    if (s.IOWS == 0) {
        s.ZD = 0;
        s.Z1D = 1.0 - s.Z2 / s.BB;
        s.Z2D = 1.0 - s.Z1 / s.BB;
    } else if (s.IOWS == 1) {
        if (s.Z2 != s.BB)
            StopWithMessage(out, Message::V4);
        if (s.Z2 - s.Z1 != s.BB)
            StopWithMessage(out, Message::V5);
        s.ZD = 0;
        s.Z1D = 0;
        s.Z2D = 1;
    } else {
        s.ZD = 1.0 - s.ZP / s.BB;
        s.Z1D = 0;
        s.Z2D = 0;
    }
    if (s.IDPR == 0) {
        s.WDP = 0;
    } else if (!typeCurve) {
        // Hvorslev shape factor of the intake: F = XLL / asinh(XLL / (2 RP sqrt(XKD))).
        const double a = s.XLL / (2.0 * s.RP * std::sqrt(s.XKD));
        const double f = s.XLL / std::log(a + std::sqrt(a * a + 1.0));
        s.WDP = (s.RP / s.RW) * (s.RP / s.RW) / (2.0 * s.SS * f);
    }
    s.IRUN = 1;
    if (!typeCurve && s.ITS == 1) {
        ParseLine(in, out, 18, [&](ListLine& l) {
            l.Integer(s.NTSOB);
            l.Integer(s.IRUN);
        });
        if (s.NTSOB < 0 || !IsSwitch(s.IRUN))
            StopWithMessage(out, Message::W);
        ReadTimes(s, in, out, 19, s.NTSOB, s.TIMEOB, s.MEASOB);
        for (int i = 1; i <= s.NTSOB; ++i)
            if (s.TIMEOB[i] < 0)
                StopWithMessage(out, Message::W);
    }
}

} // namespace quelmora::dorv
