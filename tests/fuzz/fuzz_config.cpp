// libFuzzer target for the config.cfg reader: any bytes at all make a
// settings record, and the record is either exactly what a plain second
// reading of the same bytes expects, or all defaults with the one German line.
// Built and run by scripts/fuzz-config.sh.

#include "config/GameSettings.h"
#include "core/Console.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string configPath;

[[noreturn]] void fault(const char* what)
{
    std::fprintf(stderr, "config reader fault: %s\n", what);
    std::abort();
}

// What the four lines say, read independently of the game's reader: lines end
// at '\n' (a '\r' right before it is dropped), the value follows the first
// colon, lines 1-3 are base-10 integers after optional C white space and a
// sign with anything after the digits ignored, line 4 is "true" or "false"
// byte for byte. False when any of that does not hold.
struct Expected {
    std::int32_t values[3] = {0, 0, 0};
    bool fullscreen = false;
};

bool isCSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool parseInt(const std::string& v, std::int32_t& out)
{
    std::size_t i = 0;
    while (i < v.size() && isCSpace(static_cast<unsigned char>(v[i]))) ++i;
    bool negative = false;
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) negative = v[i++] == '-';
    const std::size_t firstDigit = i;
    std::int64_t magnitude = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (v[i] - '0');
        if (magnitude > 2147483648LL) return false;
    }
    if (i == firstDigit) return false;
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > 2147483647LL) return false;
    out = static_cast<std::int32_t>(value);
    return true;
}

bool expectedFrom(const std::string& bytes, Expected& e)
{
    std::size_t pos = 0;
    for (int line = 0; line < 4; ++line) {
        if (pos >= bytes.size()) return false;  // no further line
        const std::size_t lf = bytes.find('\n', pos);
        std::string text = bytes.substr(pos, lf == std::string::npos ? std::string::npos : lf - pos);
        if (lf != std::string::npos && !text.empty() && text.back() == '\r') text.pop_back();
        pos = lf == std::string::npos ? bytes.size() : lf + 1;

        const std::size_t colon = text.find(':');
        if (colon == std::string::npos) return false;
        const std::string value = text.substr(colon + 1);
        if (line < 3) {
            if (!parseInt(value, e.values[line])) return false;
        } else if (value == "true") {
            e.fullscreen = true;
        } else if (value != "false") {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // In memory where there is a tmpfs: millions of rewrites of one small file.
    std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    pattern += "/talvix-fuzz-config-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) fault("no temporary file");
    close(fd);
    configPath = pattern;
    std::atexit([] { std::remove(configPath.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::FILE* f = std::fopen(configPath.c_str(), "wb");
    if (!f) fault("cannot write the temporary file");
    if (size && std::fwrite(data, 1, size, f) != size) fault("short write");
    std::fclose(f);

    std::string printed;
    GameSettings settings = [&] {
        console::Capture capture;
        GameSettings s = readGameSettings(configPath);
        printed = capture.text();
        return s;
    }();

    if (settings.offscreenDivisor != 4) fault("offscreenDivisor is not 4");
    if (settings.shadowMapScale != 0.5f) fault("shadowMapScale is not 0.5");

    Expected e;
    if (expectedFrom(bytes, e)) {
        if (!printed.empty()) fault("a readable file printed a line");
        if (settings.width != e.values[0] || settings.height != e.values[1] || settings.refreshRate != e.values[2] ||
            settings.fullscreen != e.fullscreen)
            fault("values differ from the file");
    } else {
        if (printed != "Config konnte nicht gelesen werden, verwende Standardwerte\n")
            fault("an unreadable file did not print the German line exactly once");
        if (settings.width != 800 || settings.height != 600 || settings.refreshRate != 60 || settings.fullscreen)
            fault("an unreadable file did not give all defaults");
    }
    return 0;
}
