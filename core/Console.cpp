#include "core/Console.h"

#include "core/ConsoleQueue.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace console {
namespace {
Sink& currentSink()
{
    static Sink sink;
    return sink;
}

// Lines wait in a ConsoleQueue for the writer thread, so the game's thread
// never waits for a reader. One megabyte holds any burst of the game's
// lines and a shader's compile log several times over; beyond it the
// reader has stopped.
constexpr std::size_t queueLimit = std::size_t{1} << 20;
// How long an exit waits for a console that takes nothing at all.
constexpr auto exitPatience = std::chrono::seconds(1);

// The writer's record. Made once and never destroyed: the writer may still be
// blocked in a write while the process exits.
struct Writer {
    std::mutex mutex;
    std::condition_variable wake;     // the writer: a line waits, or a count of lost ones
    std::condition_variable written;  // a flush: a line went out
    ConsoleQueue queue{queueLimit};
    bool writing = false;  // the writer holds a line it is writing
    unsigned long long linesOut = 0;
    int failedErrno = 0;  // of the latest failed write since the last flush
};

// 0 when all of text was written, else the errno of the failure.
int writeAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A descriptor another program made non-blocking: wait until it takes more.
            pollfd ready{fd, POLLOUT, 0};
            ::poll(&ready, 1, -1);
        } else if (!(n < 0 && errno == EINTR)) {
            return n < 0 ? errno : EIO;
        }
    }
    return 0;
}

void runWriter(Writer& w)
{
    std::unique_lock<std::mutex> lock(w.mutex);
    for (;;) {
        ConsoleQueue::Line next;
        w.wake.wait(lock, [&] { return w.queue.pop(next); });
        w.writing = true;
        lock.unlock();
        const int failure = writeAll(next.fd, next.text);
        lock.lock();
        w.writing = false;
        if (failure != 0) w.failedErrno = failure;
        ++w.linesOut;
        w.written.notify_all();
    }
}

Writer& writer()
{
    static Writer* const w = [] {
        auto* made = new Writer;
        std::thread(runWriter, std::ref(*made)).detach();
        // However the game ends through exit() (the end of main among them),
        // its last lines go out first.
        std::atexit([] { flush(); });
        return made;
    }();
    return *w;
}

void write(const std::string& text, int fd)
{
    if (currentSink()) {
        currentSink()(text);
        return;
    }
    Writer& w = writer();
    std::lock_guard<std::mutex> lock(w.mutex);
    w.queue.push(text, fd);
    w.wake.notify_one();
}
}  // namespace

void line(const std::string& text) { write(text, STDOUT_FILENO); }

void errorLine(const std::string& text) { write(text, STDERR_FILENO); }

int flush()
{
    if (currentSink()) return 0;
    Writer& w = writer();
    std::unique_lock<std::mutex> lock(w.mutex);
    unsigned long long seen = w.linesOut;
    while (!w.queue.empty() || w.writing) {
        const bool moved = w.written.wait_for(lock, exitPatience, [&] { return w.linesOut != seen; });
        if (!moved) return ETIMEDOUT;  // nothing went out for a whole patience: the reader is stuck
        seen = w.linesOut;
    }
    const int failure = w.failedErrno;
    w.failedErrno = 0;
    return failure;
}

void keepStandardStreamsOpen()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free descriptor is the closed one, as every lower one is open.
        const int opened = open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

namespace {
// Whether a player can answer the pause: standard input and output are one
// terminal, and the game is its foreground job. A job in the background
// would be stopped by its read and wait unseen (started with &, or put there
// while it waits); with output in a file or pipe the prompt goes where the
// player does not look.
bool playerAtTerminal()
{
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return false;
    struct stat in {
    }, out{};
    if (fstat(STDIN_FILENO, &in) != 0 || fstat(STDOUT_FILENO, &out) != 0 || in.st_rdev != out.st_rdev) return false;
    return tcgetpgrp(STDIN_FILENO) == getpgrp();
}
}  // namespace

void pause()
{
    if (!playerAtTerminal()) return;
    line("Press Enter to continue . . .");
    flush();
    // Put in the background while it waits (Ctrl-Z, then bg), the game would
    // be stopped by its next read; with SIGTTIN ignored the read fails instead
    // and the game ends.
    struct sigaction ignore {
    }, earlier{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGTTIN, &ignore, &earlier);
    char c = 0;
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n != 1 || c == '\n') break;
    }
    sigaction(SIGTTIN, &earlier, nullptr);
}

void setSink(Sink sink) { currentSink() = std::move(sink); }

Capture::Capture()
{
    setSink([this](const std::string& l) { text_ += l + "\n"; });
}

Capture::~Capture() { setSink(nullptr); }

}  // namespace console
