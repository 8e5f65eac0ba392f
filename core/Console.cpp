#include "core/Console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace console {
namespace {
Sink& currentSink()
{
    static Sink sink;
    return sink;
}

void write(const std::string& text, std::FILE* stream)
{
    if (currentSink()) {
        currentSink()(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}
}  // namespace

void line(const std::string& text) { write(text, stdout); }

void errorLine(const std::string& text) { write(text, stderr); }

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

void pause()
{
    if (!isatty(0)) return;
    line("Press Enter to continue . . .");
    int c = 0;
    do {
        c = std::getchar();
    } while (c != '\n' && c != EOF);
}

void setSink(Sink sink) { currentSink() = std::move(sink); }

Capture::Capture()
{
    setSink([this](const std::string& l) { text_ += l + "\n"; });
}

Capture::~Capture() { setSink(nullptr); }

}  // namespace console
