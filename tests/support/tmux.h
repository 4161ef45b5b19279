// A real terminal emulator for the tests: a tmux server of the test's own with
// one session running an interactive bash, its screen read with capture-pane,
// keys sent with send-keys. What a user would see is what the test reads. The
// server ends with the test however the test ends: failed, crashed or killed.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "font_bytes.h"
#include "process.h"

// The first child of a process (its /proc children), or 0 for none.
pid_t child_of(pid_t parent);

// The processor time (in clock ticks) that a process has used so far, as
// /proc gives it; 0 for one that has ended.
long long processor_ticks(pid_t process);

struct Tmux {
    static bool available();

    TempDir dir;    // the shell's folder, which holds the server's socket too
    TempDir state;  // XDG_STATE_HOME: what the editor remembers of a font

    // A session `columns` by `rows` in a UTF-8 locale, with these "NAME=value"
    // settings besides.
    Tmux(int columns, int rows, const std::vector<std::string>& environment = {});
    ~Tmux();
    Tmux(const Tmux&) = delete;
    Tmux& operator=(const Tmux&) = delete;

    PipedRun run(const std::vector<std::string>& arguments) const;
    // The screen as capture-pane gives it: its rows, the blanks at their ends left out.
    std::string screen() const;
    // Polls the screen until it shows `text`, for as long as the pane's
    // programs are at work (see until).
    bool shows(const std::string& text) const;
    // Polls the screen until `done` holds for it. The wait runs out only once
    // the screen has stayed the same, and the programs it waits for have used
    // no processor time, for 10 s on end: a program that is stuck or waits for
    // what never comes, not one that a loaded machine makes slow. Those
    // programs are the pane's processes (the shell, what it runs, and theirs),
    // or those whose processor time (in clock ticks) `working` adds up. Then,
    // or after 10 minutes in all, the test fails saying what it waited for
    // (`what`), how long, and the last screen.
    bool until(const std::function<bool(const std::string& screen)>& done, const std::string& what,
               const std::function<long long()>& working = {}) const;
    // Keys as tmux names them ("Space", "C-s"), or text typed as it is; a line ends with Enter.
    void keys(const std::vector<std::string>& names) const;
    void type(const std::string& text) const;
    void line(const std::string& text) const;
    // The process the shell runs now, for its command.
    pid_t running() const;

private:
    std::string socket_;
    int reaper_line_;  // held until the server is ended: at its end, the reaper ends it
};
