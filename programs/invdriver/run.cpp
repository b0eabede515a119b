#include "run.h"

#include "core/platform/files.h"
#include "core/platform/folders.h"
#include "core/testdata/testfiles.h"
#include "core/text/fileerror.h"
#include "core/text/numbertext.h"
#include "forward.h"
#include "programs/zirk/zirkfiles.h"

#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <pthread.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace quelmora::invdriver {

namespace {

// Exchange files of the working folder the model loads its test and scheme from (the constants
// are header-only: the driver links nothing of the test data store or of zirk).
const std::vector<std::string> GuardedNames { testfiles::CurrentTestRef,
    zirk::InverseRunSetupFile };
constexpr const char* LockName = "invdriver.lock";
constexpr const char* TimeLimitVariable = "QUELMORA_FORWARD_LIMIT"; // seconds
constexpr double DefaultTimeLimit = 600; // seconds per forward run: a hung model, not a slow one

// Full precision for the estimates and their intervals; seven significant digits elsewhere.
std::string Num(double v) { return text::GeneralNumberText(v); }
std::string Short(double v)
{
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 7);
    std::string t(buffer, r.ptr);
    for (char& c : t)
        c = c == 'e' ? 'E' : c;
    return t;
}

std::string ValuesText(const MainInput& in, const std::vector<double>& values)
{
    std::string out;
    for (size_t j = 0; j < values.size(); ++j)
        out += "  " + in.parameters[j].name + " " + Short(values[j]);
    return out;
}

// SIGINT, SIGTERM and SIGHUP (the front end's Cancel) request a stop: the running model is
// ended with its process group and the driver ends with status 2. The signals are taken by a
// thread of their own, so a stop never lands in the middle of a file write.
std::stop_source& StartSignalWatch()
{
    static auto* source = new std::stop_source; // lives until the process ends
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set] {
        int sig = 0;
        while (sigwait(&set, &sig) != 0) { }
        source->request_stop();
    }).detach();
    return *source;
}

// One inverse run per working folder: the lock lasts as long as the process (the kernel drops
// it at any end, so a crash leaves nothing stale).
void TakeLock(const std::string& folder)
{
    const std::string path = folder + LockName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        throw RunFailure(path + ": the lock file cannot be created");
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        throw RunFailure("another inverse run is working in " + folder);
}

std::chrono::milliseconds TimeLimit()
{
    const char* text = std::getenv(TimeLimitVariable);
    double seconds = DefaultTimeLimit;
    if (text && *text) {
        const auto v = text::ParseDouble(text);
        if (!v || !(*v > 0))
            throw RunFailure(std::string(TimeLimitVariable) + " is not a positive number of "
                + "seconds (\"" + text + "\")");
        seconds = *v;
    }
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000 + 0.5));
}

std::string WorkingFolder()
{
    char buffer[4096];
    if (!::getcwd(buffer, sizeof buffer))
        throw RunFailure("the working folder cannot be named");
    return platform::NormaliseFolder(buffer);
}

} // namespace

std::string ReportText(const MainInput& input, const std::vector<IterationRecord>& history,
    const Estimate* estimate, int forwardRuns, const std::string& failure)
{
    const ControlData& c = input.control;
    std::string r;
    auto line = [&r](const std::string& s) { r += s + "\r\n"; };
    line("Quelmora inverse-modelling driver");
    line("Model: " + c.modelName + "   command: " + c.command);
    line("Parameters estimated: " + std::to_string(input.parameters.size())
        + "   observations: " + std::to_string(input.observations.size()));
    line(std::string("Regression: weighted least squares, ")
        + (c.transform ? "log-transformed" : "native") + " parameters, "
        + (c.senMethod == 1 ? "forward" : "central") + " differences of PerturbAmt "
        + Num(c.perturbAmt));
    line("TolPar " + Num(c.tolPar) + "   TolSOSC " + Num(c.tolSosc) + "   MaxIter "
        + std::to_string(c.maxIter) + "   MaxChange " + Num(c.maxChange) + " ("
        + (c.maxChangeRealm == ChangeRealm::Native ? "Native" : "Regression") + ")");
    line("");
    line("Iterations (sum of squared weighted residuals, parameters)");
    for (const IterationRecord& it : history)
        line("  " + std::to_string(it.iteration) + "  " + Short(it.sumOfSquares)
            + ValuesText(input, it.values)
            + (it.iteration > 0
                    ? "  (Marquardt " + Short(it.marquardt) + ", damping " + Short(it.damping) + ")"
                    : std::string()));
    line("");
    line("Forward runs: " + std::to_string(forwardRuns));
    if (!failure.empty()) {
        line("Run ended: " + failure);
        return r;
    }
    if (!estimate)
        return r;
    const Estimate& e = *estimate;
    line(e.converged ? "Converged by " + e.convergedBy + " after " + std::to_string(e.iterations)
                + " iterations"
                     : "Not converged after " + std::to_string(e.iterations) + " iterations");
    line("Sum of squared weighted residuals: " + Short(e.sumOfSquares));
    line("");
    const Statistics& st = e.statistics;
    if (!st.available) {
        line("Final estimates (no statistics: " + st.note + ")");
        for (size_t j = 0; j < e.values.size(); ++j)
            line("  " + input.parameters[j].name + "  " + Num(e.values[j]));
        return r;
    }
    line("Calculated error variance: " + Short(st.errorVariance) + "   standard error: "
        + Short(std::sqrt(st.errorVariance)) + "   Student t (95 %): " + Short(st.tValue));
    line("");
    line("Final estimates with linear 95 % intervals");
    line(std::string("  name  estimate  lower  upper  standard deviation")
        + (c.transform ? " (of ln)" : ""));
    for (size_t j = 0; j < e.values.size(); ++j)
        line("  " + input.parameters[j].name + "  " + Num(e.values[j]) + "  " + Num(st.lower[j])
            + "  " + Num(st.upper[j]) + "  " + Short(st.standardDeviation[j]));
    line("");
    line("Correlation of the estimates");
    for (size_t j = 0; j < e.values.size(); ++j) {
        std::string row = "  " + input.parameters[j].name;
        for (double v : st.correlation[j])
            row += "  " + text::FixedText(v, 4);
        line(row);
    }
    return r;
}

int InvDriverMain(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "invdriver: usage: invdriver <main input> <output prefix>\n";
        return Failed;
    }
    std::stop_source& stop = StartSignalWatch();
    // A front end that stops reading the progress lines must not end the run half-way.
    std::signal(SIGPIPE, SIG_IGN);
    const std::string prefix = argv[2];
    MainInput input;
    std::vector<IterationRecord> history;
    std::string folder;
    bool inputRead = false;
    int forwardRuns = 0;
    auto report = [&](const Estimate* e, const std::string& failure) {
        platform::WriteFileAtomic(
            folder + prefix + ".#uout", ReportText(input, history, e, forwardRuns, failure));
    };
    try {
        folder = WorkingFolder();
        TakeLock(folder);
        // An older report that stays would be read as this run's when the inputs do not read.
        const std::string oldReport = folder + prefix + ".#uout";
        if (!platform::RemoveFile(oldReport) && platform::PathExists(oldReport))
            throw text::FileError(text::FileError::Kind::Unwritable, oldReport, 0);
        const std::string mainInput = argv[1];
        input = ReadMainInput(mainInput.find('/') == std::string::npos
                ? platform::ResolveFile(folder, mainInput)
                : mainInput);
        const ControlData& c = input.control;
        const Template tpl = ReadTemplate(platform::ResolveFile(folder, c.templateFile));
        const Instructions ins = ReadInstructions(platform::ResolveFile(folder, c.instructionFile));
        CheckRunInputs(input, tpl, ins);
        const auto limit = TimeLimit();
        inputRead = true;
        // The model takes the program folder from QUELMORA_HOME: the folder of this run.
        ::setenv("QUELMORA_HOME", folder.c_str(), 1);
        const GuardedFiles guards(folder, GuardedNames);
        ForwardRunner runner(input, tpl, ins, folder,
            ResolveCommand(c.command, folder, platform::ResourceFolder()), guards, limit,
            stop.get_token());
        auto model = [&](const std::vector<double>& values) {
            auto sim = runner.Run(values);
            forwardRuns = runner.runs();
            return sim;
        };
        std::vector<double> start, observed, weights;
        std::vector<std::string> names;
        for (const Parameter& p : input.parameters) {
            start.push_back(p.start);
            names.push_back(p.name);
        }
        for (const Observation& o : input.observations) {
            observed.push_back(o.value);
            weights.push_back(o.statistic);
        }

        if (!c.optimize || !c.adjustable || start.empty()) {
            const auto sim = model(start);
            IterationRecord r;
            r.sumOfSquares = SumOfSquares(observed, weights, sim);
            r.values = start;
            history.push_back(r);
            std::cout << "forward run  sum of squares " << Short(r.sumOfSquares)
                      << ValuesText(input, start) << std::endl;
            report(nullptr, {});
            return Converged;
        }
        RegressionSettings s;
        s.tolPar = c.tolPar;
        s.tolSosc = c.tolSosc;
        s.maxIter = c.maxIter;
        s.maxChange = c.maxChange;
        s.realm = c.maxChangeRealm;
        s.transform = c.transform;
        s.perturbAmt = c.perturbAmt;
        s.senMethod = c.senMethod;
        s.statsOnNonconverge = c.statsOnNonconverge;
        const Estimate e
            = Regress(s, names, start, observed, weights, model, [&](const IterationRecord& r) {
                  history.push_back(r);
                  std::cout << "iteration " << r.iteration << "  sum of squares "
                            << Short(r.sumOfSquares) << ValuesText(input, r.values) << std::endl;
              });
        // The files hold the estimate at the end: the front end reads it back from them.
        model(e.values);
        std::cout << (e.converged ? "converged" : "not converged") << "  sum of squares "
                  << Short(e.sumOfSquares) << ValuesText(input, e.values) << std::endl;
        report(&e, {});
        return e.converged ? Converged : NotConverged;
    } catch (const std::exception& ex) {
        std::string message = ex.what();
        if (const auto* fe = dynamic_cast<const text::FileError*>(&ex))
            message = fe->Message(true);
        if (inputRead) {
            try {
                report(nullptr, message);
            } catch (const std::exception&) {
                // the one line below says what ended the run
            }
        }
        std::cerr << "invdriver: " << message << std::endl;
    }
    return Failed;
}

} // namespace quelmora::invdriver
