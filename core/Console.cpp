#include "core/Console.h"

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

void setSink(Sink sink) { currentSink() = std::move(sink); }

Capture::Capture()
{
    setSink([this](const std::string& l) { text_ += l + "\n"; });
}

Capture::~Capture() { setSink(nullptr); }

}  // namespace console
