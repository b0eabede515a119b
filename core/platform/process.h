#pragma once

// Starting a helper program and waiting for its end. The caller blocks in the kernel (no
// polling) until the program ends or its time limit passes; a program still running at the
// limit is ended and reaped, so no run outlives the call.

#include <chrono>
#include <stop_token>
#include <string>
#include <vector>

namespace quelmora::platform {

struct ProcessRequest
{
    std::string program; // path of the executable; a relative one is taken from folder
    std::vector<std::string> arguments; // after the program name
    std::string folder; // working folder of the program; empty: the caller's
    std::chrono::milliseconds timeLimit { 60000 };
    // Standard input, output and error on /dev/null: the program runs "hidden" and cannot block
    // on a console or mix its output with the caller's.
    bool quiet = true;
    // With quiet, standard error goes to this descriptor of the caller (a file it reads what the
    // program said from) instead of /dev/null; -1 for none.
    int errorDescriptor = -1;
    // A stop requested before or during the run ends the program with SIGKILL (or does not start
    // it); the outcome is then Stopped.
    std::stop_token stop;
    // The program starts a process group of its own, and an end forced by the time limit or a
    // stop ends the whole group: helpers the program started itself do not stay behind.
    bool ownProcessGroup = false;
};

struct ProcessResult
{
    enum class Outcome {
        Exited, // ended by itself; exitStatus holds its status
        Signalled, // ended by a signal it did not handle (a crash); signal holds it
        TimedOut, // still running at the time limit; it was ended with SIGKILL
        StartFailed, // not started; error holds the errno
        Stopped, // a stop was requested: not started, or ended with SIGKILL
    };
    Outcome outcome = Outcome::StartFailed;
    int exitStatus = -1;
    int signal = 0;
    int error = 0;

    // Ended by itself with exit status 0.
    bool Succeeded() const { return outcome == Outcome::Exited && exitStatus == 0; }
};

// Starts the program with posix_spawn (default signal dispositions, empty signal mask) and waits
// for its end, at most request.timeLimit.
ProcessResult RunProcess(const ProcessRequest& request);

// The general "start hidden and wait" service: parameters is one text split at blanks (a part in
// double quotes may hold blanks); empty parameters and folder are passed as absent. True when the
// program was started and ended by itself within the time limit, whatever its exit status.
bool ShellAndWait(const std::string& programPath, const std::string& parameters,
    const std::string& folder, std::chrono::milliseconds timeLimit = std::chrono::minutes(1));

// A helper program kept running to serve requests one at a time: a line sent on its standard
// input is answered by a line on its standard output. Both are one socket, so that writing to a
// server that has died fails with an error instead of raising SIGPIPE in the caller. The server
// runs in the caller's process group (ending the caller with its group ends it too), with
// standard error on /dev/null and no other descriptor of the caller. Not shared between threads:
// each thread keeps its own.
class LineServer
{
public:
    LineServer() = default;
    ~LineServer() { End(); }
    LineServer(const LineServer&) = delete;
    LineServer& operator=(const LineServer&) = delete;

    // Starts program with arguments in the working folder folder (ending a server this object
    // ran before); false when it could not be started.
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
        const std::string& folder);
    bool Running() const { return m_pid > 0; }

    enum class Outcome {
        Answered, // reply holds the line, without its line end
        TimedOut, // no answer within the time limit; the server was ended
        Stopped, // a stop was requested: before sending (the server stays) or during the wait
        //          (the server was ended)
        Failed, // not running, died, or answered more than one line; the server was ended
    };
    // Sends request (one line without its line end) and waits for the answer, at most timeLimit.
    // The wait blocks in the kernel; a stop wakes it.
    Outcome Ask(const std::string& request, std::chrono::milliseconds timeLimit,
        const std::stop_token& stop, std::string& reply);

    // Ends the server: its input is closed and SIGTERM asks it to end what it is doing (its own
    // helpers included) and exit; one still running a second later is ended with SIGKILL. The
    // server is reaped before this returns. Nothing when none runs.
    void End();

private:
    int m_pid = 0;
    int m_socket = -1;
};

// parameters split as ShellAndWait splits them.
std::vector<std::string> SplitParameters(const std::string& parameters);

} // namespace quelmora::platform
