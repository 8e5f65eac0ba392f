// The pause before a fatal exit, run as a job of a small shell of our own on
// a pseudo-terminal: it waits for Enter only where a player can answer.

#include "core/Console.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string prompt = "Press Enter to continue . . .";

enum class Output { Terminal, Pipe, OtherTerminal };

struct Job {
    bool stdinIsTerminal = true;
    Output output = Output::Terminal;
    bool foreground = true;
};

struct Outcome {
    int shellStatus = -1;  // 0: the pause returned; 2: the job was stopped; -1: still waiting at the deadline
    bool waited = false;   // still waiting a while after its prompt showed, before Enter
    std::string terminal;  // what the terminal showed
    std::string piped;     // what went into the pipe
};

// The job's side: its standard streams as the case says, the console
// written straight to standard output, then the pause.
[[noreturn]] void runJob(const Job& job, int terminal, int otherTerminal, int pipeEnd, int go)
{
    signal(SIGTTOU, SIG_DFL);
    char byte = 0;
    if (read(go, &byte, 1) != 1) _exit(5);  // the shell has put it in its group and, maybe, the foreground
    const int in = job.stdinIsTerminal ? terminal : open("/dev/null", O_RDONLY);
    const int out = job.output == Output::Terminal ? terminal : job.output == Output::Pipe ? pipeEnd : otherTerminal;
    dup2(in, 0);
    dup2(out, 1);
    console::setSink([](const std::string& line) {
        const std::string text = line + "\n";
        if (write(1, text.data(), text.size()) < 0) _exit(6);
    });
    console::pause();
    _exit(0);
}

// A shell with job control: a session of its own on the terminal, the job in
// a process group of its own, in the foreground or not. Exits 0 when the
// job returned from the pause, 2 when the job was stopped instead.
[[noreturn]] void runShell(const Job& job, int terminal, int otherTerminal, int pipeEnd)
{
    setsid();
    if (ioctl(terminal, TIOCSCTTY, 0) != 0) _exit(4);
    signal(SIGTTOU, SIG_IGN);  // giving the terminal away from the background
    int go[2];
    if (pipe(go) != 0) _exit(4);
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        runJob(job, terminal, otherTerminal, pipeEnd, go[0]);
    }
    setpgid(child, child);
    if (job.foreground) tcsetpgrp(terminal, child);
    if (write(go[1], "g", 1) != 1) _exit(4);
    int status = 0;
    waitpid(child, &status, WUNTRACED);
    if (WIFSTOPPED(status)) {
        kill(child, SIGKILL);
        _exit(2);
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 3);
}

// Runs the pause as the job says; presses Enter once its prompt shows, when
// pressEnter. Gives up after 10 s (a pause that waits where nobody answers).
Outcome runPause(const Job& job, bool pressEnter)
{
    Outcome o;
    int master = -1, terminal = -1, otherMaster = -1, otherTerminal = -1;
    int piped[2];
    if (openpty(&master, &terminal, nullptr, nullptr, nullptr) != 0 ||
        openpty(&otherMaster, &otherTerminal, nullptr, nullptr, nullptr) != 0 || pipe(piped) != 0) {
        ADD_FAILURE() << "no pseudo-terminal or pipe";
        return o;
    }
    const pid_t shell = fork();
    if (shell == 0) runShell(job, terminal, otherTerminal, piped[1]);
    close(terminal);
    close(otherTerminal);
    close(piped[1]);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    Clock::time_point promptSeen{};  // when the prompt first showed
    bool pressed = false;
    // The terminals and the pipe, each read until it hangs up.
    pollfd sources[] = {{master, POLLIN, 0}, {otherMaster, POLLIN, 0}, {piped[0], POLLIN, 0}};
    std::string* into[] = {&o.terminal, &o.terminal, &o.piped};
    while (o.shellStatus == -1 && Clock::now() < deadline) {
        poll(sources, 3, 50);
        for (std::size_t i = 0; i < 3; ++i) {
            if (!sources[i].revents) continue;
            char buffer[256];
            const ssize_t n = read(sources[i].fd, buffer, sizeof buffer);
            if (n > 0)
                into[i]->append(buffer, static_cast<std::size_t>(n));
            else
                sources[i].fd = -1;
        }
        int status = 0;
        if (waitpid(shell, &status, WNOHANG) == shell) {
            o.shellStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 100;
        } else if (o.terminal.find(prompt) != std::string::npos) {
            if (promptSeen == Clock::time_point{}) promptSeen = Clock::now();
            // Still there a while after its prompt: it waits. Then Enter.
            if (pressEnter && !pressed && Clock::now() - promptSeen > std::chrono::milliseconds(200)) {
                o.waited = true;
                pressed = write(master, "\n", 1) == 1;
            }
        }
    }
    if (o.shellStatus == -1) {
        kill(shell, SIGKILL);
        waitpid(shell, nullptr, 0);
    }
    close(master);
    close(otherMaster);
    close(piped[0]);
    return o;
}

}  // namespace

TEST(ConsolePause, WaitsForEnterOnlyWhereAPlayerCanAnswer)
{
    struct Case {
        const char* name;
        Job job;
        bool waits;
    };
    const std::vector<Case> cases = {
        {"the foreground job, output on its terminal", {true, Output::Terminal, true}, true},
        {"output in a pipe", {true, Output::Pipe, true}, false},
        {"output on another terminal", {true, Output::OtherTerminal, true}, false},
        {"a job in the background (started with &)", {true, Output::Terminal, false}, false},
        {"input not a terminal", {false, Output::Terminal, true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = runPause(c.job, c.waits);
        EXPECT_EQ(o.shellStatus, 0) << "2: stopped, -1: still waiting";
        EXPECT_EQ(o.waited, c.waits);
        EXPECT_EQ(o.terminal.find(prompt) != std::string::npos, c.waits) << o.terminal;
        EXPECT_EQ(o.piped, "");
    }
}
