#include "config/GameSettings.h"

#include "core/Console.h"
#include "core/FileCheck.h"
#include "core/InputLimits.h"

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <limits>
#include <sstream>

namespace {

// One line up to the line feed, which is dropped together with a carriage
// return right before it. False when the file has no further line.
bool readLine(std::istream& in, std::string& line)
{
    if (!std::getline(in, line)) return false;
    const bool endedByLineFeed = !in.eof();
    if (endedByLineFeed && !line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// The value of a "label:value" line: everything after the first colon.
// The label is never looked at. False when the line has no colon.
bool readValue(std::istream& in, std::string& value)
{
    std::string line;
    if (!readLine(in, line)) return false;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) return false;
    value = line.substr(colon + 1);
    return true;
}

// Decimal integer with strtol rules: leading white space and a sign are
// accepted, text after the digits is ignored. False without digits or when
// the number does not fit 32 bits. A NUL byte in the value ends it, as any
// other character that is not a digit would.
bool toInt32(const std::string& value, std::int32_t& out)
{
    const char* begin = value.c_str();
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE) return false;
    if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
        return false;
    out = static_cast<std::int32_t>(number);
    return true;
}

bool readInt(std::istream& in, std::int32_t& out)
{
    std::string value;
    return readValue(in, value) && toInt32(value, out);
}

bool readBool(std::istream& in, bool& out)
{
    std::string value;
    if (!readValue(in, value)) return false;
    if (value == "false") {
        out = false;
        return true;
    }
    if (value == "true") {
        out = true;
        return true;
    }
    return false;
}

}  // namespace

GameSettings readGameSettings(const std::string& path)
{
    GameSettings settings;
    // Only a regular file is a config file: a missing one, a directory, a
    // FIFO or a device in its place gives the defaults silently. One larger
    // than any config could be is read no further than its size.
    std::string bytes;
    const files::ReadResult read = files::readWhole(path, limits::configBytes, bytes);
    if (read == files::ReadResult::Ok || read == files::ReadResult::TooLarge || read == files::ReadResult::ReadError) {
        std::istringstream file(bytes);
        // Each value is stored as soon as it is read; a later failure puts
        // every one of them back to its default.
        bool ok = false;
        if (read == files::ReadResult::Ok) {
            try {
                ok = readInt(file, settings.width) && readInt(file, settings.height) &&
                     readInt(file, settings.refreshRate) && readBool(file, settings.fullscreen);
            } catch (const std::exception&) {
                // Out of memory while reading is an unreadable file as well.
            }
        }
        if (!ok) {
            console::line("Config konnte nicht gelesen werden, verwende Standardwerte");
            settings = GameSettings{};
        }
    }
    return settings;
}
