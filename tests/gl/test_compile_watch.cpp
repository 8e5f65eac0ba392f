// The watch over a shader compile, on calls of our own in death tests: one
// that works past its limit ends the process with its line and -1; time the
// process spends stopped inside the call is not work.

#include "core/Console.h"
#include "render/CompileWatch.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// Inside a death test: the console goes to stderr, what the matcher sees.
void consoleToStderr()
{
    console::setSink([](const std::string& l) {
        std::fputs((l + "\n").c_str(), stderr);
        std::fflush(stderr);
    });
}

void sleepSeconds(double seconds)
{
    timespec rest{static_cast<time_t>(seconds), static_cast<long>((seconds - static_cast<time_t>(seconds)) * 1e9)};
    while (nanosleep(&rest, &rest) == -1) {}
}

// A call that never returns and keeps the processor busy, as a driver
// expanding a doubling source does.
[[noreturn]] void busyCall()
{
    consoleToStderr();
    const CompileWatch watch("crashed", "late", 0.3);
    volatile unsigned long long spin = 0;
    for (;;) spin = spin + 1;
}

// A call that takes no processor time while this process is stopped three
// times its limit and goes on waiting a while after it is continued, as a
// player's Ctrl-Z and fg (or a debugger's stop) in the middle of a compile.
[[noreturn]] void stoppedCall()
{
    consoleToStderr();
    constexpr double limit = 0.5;
    int done[2];
    if (pipe(done) != 0) std::exit(3);
    {
        const CompileWatch watch("crashed", "late", limit);
        const pid_t caller = getpid();
        if (fork() == 0) {
            // Only calls a forked child of a threaded process may make.
            kill(caller, SIGSTOP);
            sleepSeconds(3 * limit);
            kill(caller, SIGCONT);
            sleepSeconds(limit);  // a watch that counted the stop ends the caller in here
            const char byte = 1;
            _exit(write(done[1], &byte, 1) == 1 ? 0 : 1);
        }
        char byte = 0;
        while (read(done[0], &byte, 1) == -1) {}
    }
    std::fputs("returned\n", stderr);
    std::exit(0);
}

}  // namespace

TEST(CompileWatchDeath, ACallThatWorksPastItsLimitEndsTheProcess)
{
    EXPECT_EXIT(busyCall(), ::testing::ExitedWithCode(255), "^late\n$");
}

TEST(CompileWatchDeath, TimeStoppedInsideTheCallIsNotCounted)
{
    EXPECT_EXIT(stoppedCall(), ::testing::ExitedWithCode(0), "^returned\n$");
}
