// The editor as a user starts it: under a pseudo-terminal of 80x24, the time
// from its start until its first frame is all drawn (its output holds MARKER,
// which the frame draws last), paired round after round with /bin/true started
// the same way; then, once, the bytes one pixel toggled writes, and those one
// move in the map (m, then l) writes, with the cells it draws held against
// the cells that change (the screen followed as a terminal shows it).
//
//   first_frame ROUNDS MARKER PROGRAM [ARGUMENT]...
//
// Prints four lines: "first-frame MEDIAN-US", "true MEDIAN-US", "toggle
// BYTES" and "map-move BYTES DRAWN CHANGED STRAY": the cells the move drew,
// those of them that changed, and those drawn at the ends of a run that did
// not (a run may take in a few unchanged cells between two changed ones,
// which costs less than moving the cursor past them; its ends must change).
// A tenth of the rounds more run first, untimed.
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

// The screen as a terminal shows what the editor writes: the cursor moves,
// styles, clears and characters it sends (no line wraps: it turns them off).
struct Cell {
    char32_t code = ' ';
    unsigned style = 0;  // its SGR parameters, hashed; 0 for none
    bool operator==(const Cell& other) const { return code == other.code && style == other.style; }
};
constexpr int kRows = 24;
constexpr int kColumns = 80;

struct ScreenModel {
    Cell cells[kRows][kColumns];
    int row = 0;
    int column = 0;
    unsigned style = 0;
    // Where the last output drew, run by run: each run a row and its columns.
    struct Run {
        int row;
        int first;
        int end;
    };
    std::vector<Run> runs;

    void draw(char32_t code) {
        if (row < kRows && column < kColumns) {
            cells[row][column] = Cell{code, style};
            if (runs.empty() || runs.back().row != row || runs.back().end != column) runs.push_back({row, column, column});
            runs.back().end = column + 1;
        }
        ++column;
    }
    void control(const std::string& parameters, char final) {
        if (final == 'H') {
            char* after = nullptr;
            long r = parameters.empty() ? 1 : std::strtol(parameters.c_str(), &after, 10);
            long c = after != nullptr && *after == ';' ? std::strtol(after + 1, nullptr, 10) : 1;
            row = static_cast<int>(r) - 1;
            column = static_cast<int>(c) - 1;
        } else if (final == 'J' && parameters == "2") {
            for (auto& cells_of_row : cells)
                for (Cell& cell : cells_of_row) cell = Cell{' ', style};
        } else if (final == 'm') {
            style = 0;
            if (parameters == "0" || parameters.empty()) return;
            style = 2166136261U;
            for (char byte : parameters) style = (style ^ static_cast<unsigned char>(byte)) * 16777619U;
        }
    }
    void take(const std::string& bytes) {
        runs.clear();
        for (std::size_t at = 0; at < bytes.size();) {
            auto byte = static_cast<unsigned char>(bytes[at]);
            if (byte == 0x1B && at + 1 < bytes.size() && bytes[at + 1] == '[') {
                std::size_t end = at + 2;
                while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
                if (end >= bytes.size()) break;
                control(bytes.substr(at + 2, end - at - 2), bytes[end]);
                at = end + 1;
                continue;
            }
            int length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            char32_t code = length == 1 ? byte : byte & (0x7F >> length);
            for (int i = 1; i < length && at + static_cast<std::size_t>(i) < bytes.size(); ++i)
                code = (code << 6) | (static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]) & 0x3F);
            at += static_cast<std::size_t>(length);
            if (code >= 0x20) draw(code);
            else if (code == '\r') column = 0;
        }
    }
};

struct MapMove {
    std::size_t bytes;
    int drawn;
    int changed;
    int stray;
};

// One move to the right in the map: what it writes, against what it changes.
MapMove map_move(char** argv, const char* marker) {
    static ScreenModel screen;
    Session session = start(argv);
    screen.take(read_until(session, marker, 0));
    type(session, "m");
    screen.take(read_until(session, nullptr, 200));
    static ScreenModel before;
    before = screen;
    type(session, "l");
    std::string output = read_until(session, nullptr, 200);
    screen.take(output);
    MapMove move{output.size(), 0, 0, 0};
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) move.changed += before.cells[row][column] == screen.cells[row][column] ? 0 : 1;
    for (const ScreenModel::Run& run : screen.runs) {
        move.drawn += run.end - run.first;
        auto same = [&](int column) { return before.cells[run.row][column] == screen.cells[run.row][column]; };
        int first = run.first;
        while (first < run.end && same(first)) ++first;
        int end = run.end;
        while (end > first && same(end - 1)) --end;
        move.stray += (first - run.first) + (run.end - end);
    }
    type(session, "\x1b:q!\r");
    finish(session);
    return move;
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
    MapMove move = map_move(program, marker);
    std::printf("map-move %zu %d %d %d\n", move.bytes, move.drawn, move.changed, move.stray);
    return 0;
}
