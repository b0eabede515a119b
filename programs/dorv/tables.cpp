#include "tables.h"

#include "drainage.h"
#include "solutions.h"

#include <cmath>
#include <vector>

namespace quelmora::dorv {

namespace {

// Drawdowns below this are written as zero; on the Stehfest path the first one ends the
// computation of all earlier times.
constexpr double SmallestDrawdown = 1e-5;

void Notice(OutputFile& out)
{
    out.Record("");
    out.Record("");
    out.Record(Blanks(13) + "****   DRAWDOWN NOT CALCULATED   ****");
}

void Header(const DorvState& s, OutputFile& out)
{
    if (s.IFORM == 0) {
        out.Record("");
        out.Record(Blanks(3) + "DIMENSIONLESS TIME   DIMENSIONLESS DRAWDOWN");
        out.Record(Blanks(7) + "(TDRDSQ)" + Blanks(18) + "(HD)");
        out.Record(Blanks(3) + "------------------" + "   ----------------------");
    } else if (s.IMEAS != 1) {
        out.Record("");
        out.Record(Blanks(17) + "CALCULATED");
        out.Record(Blanks(6) + "TIME        DRAWDOWN");
        out.Record(Blanks(6) + "----       ----------");
    } else {
        out.Record("");
        out.Record(Blanks(48) + "RELATIVE");
        out.Record(Blanks(18) + "MEASURED" + Blanks(6) + "CALCULATED" + Blanks(7) + "ERROR");
        out.Record(Blanks(6) + "TIME        DRAWDOWN       DRAWDOWN     " + "  (PERCENT)");
        out.Record(Blanks(6) + "----       ----------     ----------    " + " ---------- ");
    }
}

void ComputeAndWrite(DorvState& s, OutputFile& out, OutputFile& besselLog)
{
    const bool typeCurve = s.IFORM == 0;
    const bool given = s.ITS == 1;
    const std::vector<double>& times = s.IWELL == 1 ? s.TIMEPW : s.TIMEOB;
    const std::vector<double>& measured = s.IWELL == 1 ? s.MEASPW : s.MEASOB;
    double time = 0;
    if (given) {
        s.NT = s.IWELL == 1 ? s.NTSPW : s.NTSOB;
    } else {
        s.NT = s.NOX * s.NLC + 1;
        // RDSQ keeps the well's value in dimensional runs too: the unsaturated-zone drainage
        // term pairs it with BETA = RDSQ * BETAW.
        time = typeCurve ? s.TSTEP * s.TDLAST * s.RDSQ : s.TSTEP * s.TLAST / s.TSCALE;
    }
    // The tables are sized from the input: any number of given or generated times fits.
    std::vector<double> timeTable(static_cast<size_t>(s.NT) + 1, 0.0);
    std::vector<double> drawdownTable(static_cast<size_t>(s.NT) + 1, 0.0);
    bool proceed = true;
    // An input value near the largest double (1E308) overflows somewhere on the way: a table of
    // NaN or Infinity would pass for a result, so the run stops with its message instead.
    auto finite = [&out](double value) {
        if (!std::isfinite(value)) {
            out.Record(" PROGRAM STOPPED BECAUSE A COMPUTED VALUE IS NOT FINITE");
            throw StopRun {};
        }
        return value;
    };
    for (int k = 1; k <= s.NT; ++k) {
        CountWork(s);
        if (given)
            time = times[s.NT + 1 - k] / s.TSCALE;
        else
            time = time / s.TSTEP;
        double hd = 0;
        // At time 0 nothing has moved yet; the inversions are undefined there.
        if (time > 0) {
            if (s.IAQ == 0) {
                if (proceed) {
                    hd = ConfinedDrawdown(s, out, time);
                    if (std::fabs(hd) < SmallestDrawdown)
                        proceed = false;
                }
            } else if (s.ISOLN == 1) {
                if (proceed) {
                    hd = WaterTableDrawdown(s, out, time);
                    if (std::fabs(hd) < SmallestDrawdown)
                        proceed = false;
                }
            } else {
                hd = DrainageDrawdown(s, out, besselLog, time);
            }
        }
        if (hd < SmallestDrawdown)
            hd = 0;
        if (typeCurve) {
            timeTable[k] = finite(time / s.RDSQ);
            drawdownTable[k] = finite(hd);
        } else {
            timeTable[k] = finite(time * s.TSCALE);
            drawdownTable[k] = finite(s.SSCALE * hd);
        }
    }
    for (int k = s.NT; k >= 1; --k) {
        const int j = s.NT + 1 - k;
        if (typeCurve) {
            out.Record(Blanks(5) + D11_4(timeTable[k]) + Blanks(12) + D11_4(drawdownTable[k]));
        } else if (s.IMEAS != 1) {
            out.Record(Blanks(1) + D11_4(timeTable[k]) + Blanks(4) + D11_4(drawdownTable[k]));
        } else {
            // Generated times come without measurements: they count as measured zero.
            const double measuredDrawdown
                = j < static_cast<int>(measured.size()) ? measured[j] : 0.0;
            if (measuredDrawdown == 0) {
                out.Record(Blanks(1) + D11_4(timeTable[k]) + Blanks(4) + D11_4(measuredDrawdown)
                    + Blanks(4) + D11_4(drawdownTable[k]) + Blanks(8) + "****");
            } else if (measuredDrawdown > 0) {
                const double relativeError
                    = finite((measuredDrawdown - drawdownTable[k]) * 100.0 / measuredDrawdown);
                out.Record(Blanks(1) + D11_4(timeTable[k]) + Blanks(4) + D11_4(measuredDrawdown)
                    + Blanks(4) + D11_4(drawdownTable[k]) + Blanks(4) + D11_4(relativeError));
            }
        }
    }
}

} // namespace

void WellTurn(DorvState& s, OutputFile& out, OutputFile& besselLog)
{
    if (s.IWELL == 1) {
        if (s.IPUMP == 0) {
            Notice(out);
            return;
        }
        if (s.IRUN == 0)
            return;
        s.IOWS = 2;
        s.RD = 1;
        s.RDSQ = 1;
        s.ZD = 0;
        s.WDP = 0;
        s.BETA = s.BETAW;
        Header(s, out);
    } else {
        if ((s.ITS == 1 && s.NTSOB == 0) || s.IRUN == 0) {
            Notice(out);
            return;
        }
        if (s.IFORM == 1)
            Header(s, out);
    }
    ComputeAndWrite(s, out, besselLog);
}

} // namespace quelmora::dorv
