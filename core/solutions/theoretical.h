#pragma once

// The theoretical value of a plot kind: the one entry through which the plot, the matching
// dialog, the areal model and the calculation program obtain a theoretical curve value. For one
// observation well and one abscissa of the current plot kind (PlotName) it turns the abscissa
// into a time, a distance and a vertical offset, superposes every pumping well and every rate
// step that has begun (each through the scheme dispatcher), applies the recovery form of the
// test treatment, scales the dimensionless sum into a drawdown, applies the water-table
// correction and the logarithm of the logarithmic plot kinds.

#include "core/testdata/session.h"
#include "schema.h"

namespace quelmora::schema {

// The plotted theoretical value (m, a dimensionless ratio, or the decimal logarithm of either)
// for observation well obs (1..ObsCount; for the distance plot kinds of schemes without image
// wells and for "s - 1 / d", an index into Times) at the abscissa x, in the unit of the plot
// kind's horizontal axis (decimal logarithms on logarithmic axes, days, metres).
//
// InvalidPoint (-1E30) for a point that has no value: a scheme or variant without a solution, a
// plot kind the treatment has no form for, a recovery time beyond the pumping time, a value <= 0
// on a logarithmic plot kind, a numeric fault (division by zero, overflow, invalid argument) or
// an index outside the test arrays. A non-positive time on the time-power and reciprocal plot
// kinds, and a recovery time of Treatment 2 beyond the pumping period, give 0 (no drawdown).
//
// Side effects: the evaluation variables of session.Eval keep the last evaluation (EvalPumpWell
// ends at PumpCount + 1); under Treatment 1 the recovery plot kinds replace an abscissa of
// exactly 0 by 1E-7 in x. TimePower is read for "s - t ^ n" only and never changed.
float TheoreticalValue(Session& session, int obs, float& x);

// The same with the scheme already resolved from session.Analysis (ResolveScheme), for a curve
// of many points: the scheme's texts are read once per curve instead of at every point. The
// result is identical to the call above as long as the selection is unchanged.
float TheoreticalValue(Session& session, const ResolvedScheme& scheme, int obs, float& x);

// Sum of Rates(i) over the pumping wells (m3/d); 0 without pumping wells.
float TotalRate(const Session& session);

// Rate-weighted geometric mean distance (m) from observation well obs to all pumping wells:
// exp(sum of Rates(i) ln Distances(i, obs) / TotalRate), accumulated in single precision.
// InvalidPoint when the total rate is 0 or a distance is not positive.
float EquivDistance(const Session& session, int obs);

// The building blocks of TheoreticalValue, for the callers and tests that need one of them.

// Time arguments of rate step k of pumping well w at the time t (days), dt = t minus the start of
// the step: arg for the solution at t, second at tp + dt and third at tp (tp = PumpDuration), as
// the scheme and variant choose them (4 a dt by default, so that r^2 / arg is the Theis
// argument). The directional variants store their angle (radians) in Eval.EvalAux1.
// EvaluationError for a division by zero or an overflow.
struct StepArguments
{
    float arg = 0.0f;
    float second = 0.0f;
    float third = 0.0f;
};
StepArguments TimeArguments(Session& session, int w, int k, float t, float dt);

// The superposed sum of solution values scaled into a drawdown for observation well obs: by
// 4 pi T for most schemes, by the scheme's own factor for the others; InvalidPoint when the
// scheme marks a failed evaluation by a last solution value of FailedSolutionMark. A divisor of
// 0 (T = 0 on the rows that divide by T) raises EvaluationError.
float ScaleToDrawdown(const Session& session, int obs, float sum, double lastSolution);

// The water-table forms of a scaled value: the corrected drawdown of "Unconf" and "River" when
// CorrectedDrawdown is set, the head-squared transform of the schemes that compute m^2 - h^2,
// and the converted zone of "Unconf" variant 12.
float WaterTableForm(const Session& session, float value);

} // namespace quelmora::schema
