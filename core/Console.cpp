#include "core/Console.h"

#include <cstdio>

namespace console {
namespace {
Sink& currentSink()
{
    static Sink sink;
    return sink;
}
}  // namespace

void line(const std::string& text)
{
    if (currentSink()) {
        currentSink()(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void setSink(Sink sink) { currentSink() = std::move(sink); }

Capture::Capture()
{
    setSink([this](const std::string& l) { text_ += l + "\n"; });
}

Capture::~Capture() { setSink(nullptr); }

}  // namespace console
