#include "render/CompileWatch.h"

#include "core/Console.h"
#include "core/InputLimits.h"

#include <semaphore.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The watch thread's record: made once, never destroyed (the thread lives
// as long as the process).
struct Watcher {
    sem_t wake;  // posted when a watch starts, and by the crash handler
    std::mutex mutex;
    bool armed = false;
    timespec until{};  // CLOCK_MONOTONIC
    std::string crashLine, lateLine;
    std::atomic<bool> crashed{false};
};

Watcher* watcher = nullptr;

// The crash line for the handler's last resort, written before the watch
// starts: a signal handler may not build strings.
char rawCrashLine[1024];
std::size_t rawCrashLength = 0;

[[noreturn]] void endWith(const std::string& line)
{
    console::line(line);
    console::flush();
    _exit(255);
}

void watch(Watcher& w)
{
    for (;;) {
        bool armed = false;
        timespec until{};
        {
            std::lock_guard<std::mutex> lock(w.mutex);
            armed = w.armed;
            until = w.until;
        }
        const int waited = armed ? sem_clockwait(&w.wake, CLOCK_MONOTONIC, &until) : sem_wait(&w.wake);
        const bool late = waited != 0 && errno == ETIMEDOUT;
        std::lock_guard<std::mutex> lock(w.mutex);
        if (w.crashed.load()) endWith(w.crashLine);
        if (late && w.armed && w.until.tv_sec == until.tv_sec && w.until.tv_nsec == until.tv_nsec) endWith(w.lateLine);
    }
}

extern "C" void onCrash(int)
{
    watcher->crashed.store(true);
    sem_post(&watcher->wake);
    // The watch thread writes the line behind the ones before it and ends
    // the process; should it not within two seconds, the line goes out here.
    timespec rest{2, 0};
    while (nanosleep(&rest, &rest) == -1 && errno == EINTR) {}
    const ssize_t ignored = write(STDOUT_FILENO, rawCrashLine, rawCrashLength);
    (void)ignored;
    _exit(255);
}

constexpr int crashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};

// What a watch changed on its thread, to be put back.
struct Installed {
    stack_t earlierStack{};
    struct sigaction earlier[std::size(crashSignals)]{};
};
thread_local Installed installed;

}  // namespace

CompileWatch::CompileWatch(const std::string& crashLine, const std::string& lateLine)
{
    static std::once_flag started;
    std::call_once(started, [] {
        watcher = new Watcher;
        sem_init(&watcher->wake, 0, 0);
        std::thread(watch, std::ref(*watcher)).detach();
    });

    const std::string raw = crashLine.substr(0, sizeof rawCrashLine - 1) + "\n";
    rawCrashLength = raw.size();
    std::copy(raw.begin(), raw.end(), rawCrashLine);

    // The handler runs where the overflowed stack cannot be: on a stack of
    // its own, made for this thread once.
    thread_local std::vector<char> handlerStack(std::max<std::size_t>(SIGSTKSZ, std::size_t{64} << 10));
    stack_t own{};
    own.ss_sp = handlerStack.data();
    own.ss_size = handlerStack.size();
    sigaltstack(&own, &installed.earlierStack);
    struct sigaction action {};
    action.sa_handler = onCrash;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(crashSignals); ++i)
        sigaction(crashSignals[i], &action, &installed.earlier[i]);

    {
        std::lock_guard<std::mutex> lock(watcher->mutex);
        watcher->crashLine = crashLine;
        watcher->lateLine = lateLine;
        clock_gettime(CLOCK_MONOTONIC, &watcher->until);
        watcher->until.tv_sec += limits::compileSeconds;
        watcher->armed = true;
    }
    sem_post(&watcher->wake);
}

CompileWatch::~CompileWatch()
{
    {
        std::lock_guard<std::mutex> lock(watcher->mutex);
        watcher->armed = false;
    }
    for (std::size_t i = 0; i < std::size(crashSignals); ++i)
        sigaction(crashSignals[i], &installed.earlier[i], nullptr);
    sigaltstack(&installed.earlierStack, nullptr);
}
