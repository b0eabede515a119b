#pragma once

// Weighted nonlinear least squares by the modified Gauss-Newton method: sensitivities by
// finite differences, normal equations scaled to a unit diagonal and solved by Cholesky
// factorisation with a Marquardt parameter, steps damped to MaxChange and against oscillation.
// The rules and constants are listed in this folder's README.md.

#include "inputs.h"

#include <functional>
#include <string>
#include <vector>

namespace quelmora::invdriver {

struct RegressionSettings
{
    double tolPar = 0.01;
    double tolSosc = 0; // 0: off
    int maxIter = 5;
    double maxChange = 2;
    ChangeRealm realm = ChangeRealm::Native;
    bool transform = false; // every parameter estimated as its natural logarithm
    double perturbAmt = 0.01;
    int senMethod = 1; // 1 forward, 2 central differences
    bool statsOnNonconverge = true;
};

// Simulated values, one per observation, for the native parameter values given. A failed run
// throws; the exception ends the regression.
using ForwardModel = std::function<std::vector<double>(const std::vector<double>&)>;

struct IterationRecord
{
    int iteration = 0; // 0: the start values
    double sumOfSquares = 0; // weighted
    std::vector<double> values; // native
    double marquardt = 0; // of the step that led here
    double damping = 1;
    double largestChange = 0; // fractional, native, of that step
};

struct Statistics
{
    bool available = false;
    std::string note; // why not, when not available
    double errorVariance = 0;
    double tValue = 0; // Student's t for two-sided 95 % at N - NP degrees of freedom
    std::vector<double> standardDeviation; // in the regression realm (ln b when transformed)
    std::vector<double> lower, upper; // native, linear 95 % interval
    std::vector<std::vector<double>> correlation;
};

struct Estimate
{
    bool converged = false;
    std::string convergedBy; // "TolPar" or "TolSOSC"
    int iterations = 0;
    std::vector<double> values; // native, the lowest sum of squares reached
    double sumOfSquares = 0;
    std::vector<double> simulated;
    std::vector<IterationRecord> history;
    Statistics statistics;
};

// observed and weights: one entry per observation; names: of the parameters, for messages.
// progress is told of every iteration (the start included). A parameter to which no observation
// is sensitive throws std::runtime_error naming it.
Estimate Regress(const RegressionSettings& settings, const std::vector<std::string>& names,
    const std::vector<double>& start, const std::vector<double>& observed,
    const std::vector<double>& weights, const ForwardModel& model,
    const std::function<void(const IterationRecord&)>& progress = {});

// The damping against oscillation for t, the ratio of a parameter's new step to its previous
// damped step (Cooley 1983): (3 + t) / (3 + |t|) for t >= -1, 1 / (2 |t|) below.
double OscillationDamping(double t);

// Two-sided critical value of Student's t: P(|T| <= t) = confidence at dof degrees of freedom.
double StudentT(double confidence, int dof);

// Sum of w (y - y')^2.
double SumOfSquares(const std::vector<double>& observed, const std::vector<double>& weights,
    const std::vector<double>& simulated);

} // namespace quelmora::invdriver
