// The editor as a user starts it: under a pseudo-terminal of 80x24, the time
// from its start until its first frame is all drawn (its output holds MARKER,
// which the frame draws last), paired round after round with /bin/true started
// the same way; then, once, the bytes one pixel toggled writes.
//
//   first_frame ROUNDS MARKER PROGRAM [ARGUMENT]...
//
// Prints three lines: "first-frame MEDIAN-US", "true MEDIAN-US" and
// "toggle BYTES". A tenth of the rounds more run first, untimed.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Session {
    pid_t pid = -1;
    int terminal = -1;  // the pseudo-terminal's master side
};

Session start(char** argv) {
    Session session;
    winsize size{24, 80, 0, 0};
    int child_side = -1;
    if (openpty(&session.terminal, &child_side, nullptr, nullptr, &size) != 0) {
        std::perror("first_frame: openpty");
        std::exit(1);
    }
    session.pid = fork();
    if (session.pid == 0) {
        setsid();
        ioctl(child_side, TIOCSCTTY, 0);
        for (int standard = 0; standard < 3; ++standard) dup2(child_side, standard);
        close(child_side);
        close(session.terminal);
        execv(argv[0], argv);
        _exit(127);
    }
    close(child_side);
    return session;
}

// Reads until the output holds `marker` (or, with none, until it ends or
// pauses `quiet_ms`): the bytes read.
std::string read_until(const Session& session, const char* marker, int quiet_ms) {
    std::string output;
    for (;;) {
        pollfd ready{session.terminal, POLLIN, 0};
        if (poll(&ready, 1, marker != nullptr ? 10000 : quiet_ms) != 1) break;
        char bytes[4096];
        ssize_t count = read(session.terminal, bytes, sizeof bytes);
        if (count <= 0) break;
        output.append(bytes, static_cast<std::size_t>(count));
        if (marker != nullptr && output.find(marker) != std::string::npos) break;
    }
    return output;
}

void type(const Session& session, const char* keys) {
    if (write(session.terminal, keys, std::strlen(keys)) < 0) std::perror("first_frame: write");
}

// Reads what the program still writes, to its end (the terminal's other side
// closed, as the program and its watcher end).
void finish(Session& session) {
    read_until(session, nullptr, 5000);
    int status = 0;
    waitpid(session.pid, &status, 0);
    close(session.terminal);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fputs("first_frame: the program failed\n", stderr);
        std::exit(1);
    }
}

double micros_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

double first_frame(char** argv, const char* marker) {
    auto begun = std::chrono::steady_clock::now();
    Session session = start(argv);
    if (read_until(session, marker, 0).find(marker) == std::string::npos) {
        std::fputs("first_frame: the first frame never came\n", stderr);
        std::exit(1);
    }
    double micros = micros_since(begun);
    type(session, "q");
    finish(session);
    return micros;
}

double start_of_true() {
    char program[] = "/bin/true";
    char* argv[] = {program, nullptr};
    auto begun = std::chrono::steady_clock::now();
    Session session = start(argv);
    int status = 0;
    waitpid(session.pid, &status, 0);
    double micros = micros_since(begun);
    close(session.terminal);
    return micros;
}

// A pixel toggled inside the glyph's box: the bytes of the frame that shows it.
std::size_t toggle_bytes(char** argv, const char* marker) {
    Session session = start(argv);
    read_until(session, marker, 0);
    type(session, "jjjl ");  // the first change also marks the title
    read_until(session, nullptr, 200);
    type(session, "l");
    read_until(session, nullptr, 200);
    type(session, " ");
    std::size_t bytes = read_until(session, nullptr, 200).size();
    type(session, ":q!\r");
    finish(session);
    return bytes;
}

double median(std::vector<double>& values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: first_frame ROUNDS MARKER PROGRAM [ARGUMENT]...\n", stderr);
        return 2;
    }
    long rounds = std::strtol(argv[1], nullptr, 10);
    if (rounds < 1) return 2;
    const char* marker = argv[2];
    char** program = argv + 3;
    std::vector<double> editor;
    std::vector<double> plain;
    for (long round = -rounds / 10; round < rounds; ++round) {
        bool editor_first = round % 2 == 0;
        double a = editor_first ? first_frame(program, marker) : start_of_true();
        double b = editor_first ? start_of_true() : first_frame(program, marker);
        if (round < 0) continue;
        editor.push_back(editor_first ? a : b);
        plain.push_back(editor_first ? b : a);
    }
    std::printf("first-frame %.1f\ntrue %.1f\ntoggle %zu\n", median(editor), median(plain), toggle_bytes(program, marker));
    return 0;
}
