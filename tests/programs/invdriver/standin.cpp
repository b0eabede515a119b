// A stand-in model for the driver's tests: a known function of "input.atu". The first line of
// "standin.cfg" in the working folder chooses how it behaves, the second gives the number of
// observations n. It writes y_i = p1 (1 - exp(-t_i / p2)) + p3, t_i = i, i = 1..n, one per line of
// "output.atu" (a third value is optional and 0 when absent).
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

int main()
{
    std::ifstream cfg("standin.cfg");
    std::string mode;
    int n = 0;
    cfg >> mode >> n;
    std::ifstream in("input.atu");
    std::vector<double> p;
    for (double v; in >> v;)
        p.push_back(v);
    while (p.size() < 3)
        p.push_back(0);
    if (mode == "fail")
        return 3;
    if (mode == "sleep")
        ::sleep(30);
    if (mode == "hang") {
        // A helper of its own, as zirk starts DORV-v2: both must end with the driver.
        const pid_t child = ::fork();
        if (child == 0) {
            ::execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
            _exit(127);
        }
        std::ofstream("pids.txt") << ::getpid() << " " << child << "\n";
        ::waitpid(child, nullptr, 0);
    }
    if (mode == "none")
        return 0;
    if (mode == "blank") { // eight million empty lines
        std::ofstream("output.atu", std::ios::binary) << std::string(8'000'000, '\n');
        return 0;
    }
    if (mode == "endless")
        return ::symlink("/dev/zero", "output.atu") == 0 ? 0 : 4;
    // Another test or scheme opened while the inverse run lasts.
    if (mode == "touch")
        std::ofstream("zirk.opn", std::ios::app) << "other\r\n";
    if (mode == "podbor")
        std::ofstream("podbor.at") << " 0             Theis\r\n\r\n";
    std::ofstream out("output.atu", std::ios::binary);
    const int lines = mode == "short" ? n - 1 : n;
    for (int i = 1; i <= lines; ++i) {
        double y = p[0] * (1 - std::exp(-i / p[1])) + p[2];
        if (mode == "invalid" && i == 2)
            y = -1e30;
        if (mode == "ignore2")
            y = p[0] * i;
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, " %.9g\r\n", y);
        out << buffer;
    }
    return 0;
}
