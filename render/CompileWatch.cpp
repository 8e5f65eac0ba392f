#include "render/CompileWatch.h"

#include "core/Console.h"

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
    unsigned long long watchNumber = 0;  // tells one watch from the next
    double startCpu = 0;                 // the process's processor time when the watch started, seconds
    double limit = 0;                    // processor seconds the call may take
    std::string crashLine, lateLine;
    std::atomic<bool> crashed{false};
};

Watcher* watcher = nullptr;

// The crash line for the handler's last resort, written before the watch
// starts: a signal handler may not build strings.
char rawCrashLine[1024];
std::size_t rawCrashLength = 0;

// Processor time of every thread of the process, so a driver that hands the
// work to a thread of its own is still counted; the game's other threads
// stand idle while it compiles. Time the process spends stopped (Ctrl-Z, a
// debugger) is not processor time.
double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

[[noreturn]] void endWith(const std::string& line)
{
    console::line(line);
    console::flush();
    _exit(255);
}

// Sleeps until the semaphore is posted or `seconds` of the clock on the wall have passed.
void waitAtMost(sem_t& wake, double seconds)
{
    timespec until{};
    clock_gettime(CLOCK_MONOTONIC, &until);
    const auto whole = static_cast<time_t>(seconds);
    until.tv_sec += whole;
    until.tv_nsec += static_cast<long>((seconds - static_cast<double>(whole)) * 1e9);
    if (until.tv_nsec >= 1000000000L) {
        until.tv_sec += 1;
        until.tv_nsec -= 1000000000L;
    }
    sem_clockwait(&wake, CLOCK_MONOTONIC, &until);
}

void watch(Watcher& w)
{
    // Between two looks at the processor time, the watch sleeps for as long
    // as the call has left of it: one working thread cannot use that up any
    // sooner, so the limit is seen when it is reached (later only when more
    // threads work), and a call that was stopped or waited in the meantime
    // gets its next look after what it still has left.
    constexpr double shortestSleep = 0.01;
    for (;;) {
        bool armed = false;
        unsigned long long number = 0;
        double left = 0;
        {
            std::lock_guard<std::mutex> lock(w.mutex);
            armed = w.armed;
            number = w.watchNumber;
            left = w.limit - (processCpuSeconds() - w.startCpu);
        }
        if (!armed)
            sem_wait(&w.wake);
        else if (left > 0)
            waitAtMost(w.wake, std::max(left, shortestSleep));
        std::lock_guard<std::mutex> lock(w.mutex);
        if (w.crashed.load()) endWith(w.crashLine);
        if (w.armed && w.watchNumber == number && processCpuSeconds() - w.startCpu >= w.limit) endWith(w.lateLine);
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

CompileWatch::CompileWatch(const std::string& crashLine, const std::string& lateLine, double cpuSeconds)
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
        watcher->startCpu = processCpuSeconds();
        watcher->limit = cpuSeconds;
        ++watcher->watchNumber;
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
