// Times commands in one paired run: round after round, each command once, in an
// order shuffled anew each round, started directly (no shell) with fork and exec.
//
//   paired_time ROUNDS -- COMMAND [-- COMMAND]...
//
// A COMMAND is a program and its arguments; an argument "<FILE" makes FILE its
// standard input, "2>FILE" its standard error (standard output always goes to
// /dev/null). Prints, per
// command, the median and the mean wall time in microseconds. A tenth of the
// rounds more run first, untimed, to warm the caches.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

struct Command {
    std::vector<char*> argv;
    const char* input = "/dev/null";
    const char* errors = nullptr;  // standard error as it is
    std::vector<double> micros;
    std::string text;
};

double run_once(Command& command) {
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        int in = open(command.input, O_RDONLY);
        int out = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0) _exit(126);
        int errors = command.errors != nullptr ? open(command.errors, O_WRONLY | O_CREAT | O_TRUNC, 0644) : 2;
        if (errors < 0 || dup2(errors, 2) < 0) _exit(126);
        execvp(command.argv[0], command.argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "paired_time: '%s' failed\n", command.text.c_str());
        std::exit(1);
    }
    return std::chrono::duration<double, std::micro>(end - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: paired_time ROUNDS -- COMMAND [-- COMMAND]...\n", stderr);
        return 2;
    }
    char* end = nullptr;
    long rounds = std::strtol(argv[1], &end, 10);
    if (*end != '\0' || rounds < 1 || rounds > 1000000) {
        std::fputs("paired_time: ROUNDS must be a whole number from 1 to 1000000\n", stderr);
        return 2;
    }
    std::vector<Command> commands;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            commands.emplace_back();
        } else if (!commands.empty() && argv[i][0] == '<') {
            commands.back().input = argv[i] + 1;
        } else if (!commands.empty() && std::strncmp(argv[i], "2>", 2) == 0) {
            commands.back().errors = argv[i] + 2;
        } else if (!commands.empty()) {
            commands.back().argv.push_back(argv[i]);
            commands.back().text += (commands.back().text.empty() ? "" : " ") + std::string(argv[i]);
        }
    }
    for (Command& command : commands) command.argv.push_back(nullptr);

    // A new order each round: a command that always followed the same one
    // (a rotation keeps neighbours) would pay for what that one leaves behind,
    // the caches it filled and the memory the system is still giving back.
    std::vector<std::size_t> order(commands.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::mt19937 shuffler(20261225);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same orders every run, on purpose
    for (long round = -rounds / 10; round < rounds; ++round) {  // the first tenth warms up, untimed
        std::shuffle(order.begin(), order.end(), shuffler);
        for (std::size_t k : order) {
            double micros = run_once(commands[k]);
            if (round >= 0) commands[k].micros.push_back(micros);
        }
    }
    for (Command& command : commands) {
        std::vector<double>& t = command.micros;
        std::sort(t.begin(), t.end());
        double mean = 0;
        for (double v : t) mean += v / static_cast<double>(t.size());
        std::printf("%.1f %.1f %s\n", t[t.size() / 2], mean, command.text.c_str());
    }
    return 0;
}
