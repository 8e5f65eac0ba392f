/*
 * Writes and reads the text form of a key log, and replays it. Key names come from one table
 * indexed by the Key enum, and action names from one switch, so text() and parse() use the same
 * spellings both ways. parse walks the text line by line: first the header, then the step line,
 * which creates the log, then one event per line, checked for frame order, key and action.
 * KeyReplay keeps a cursor into the log's events so that each event is sent once.
 */
#include "tools/autopilot/KeyLog.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::string_view header = "talvix key log 1";

// Every key's name, in the order of the enum.
constexpr std::array<const char*, static_cast<std::size_t>(Key::Z) + 1> names = {
    "Other", "Space", "Escape", "Enter", "Up",  "Down", "Left", "Right", "F1", "F2", "F3", "F4", "F5", "F6",
    "F7",    "F8",    "F9",     "F10",   "F11", "F12",  "0",    "1",     "2",  "3",  "4",  "5",  "6",  "7",
    "8",     "9",     "A",      "B",     "C",   "D",    "E",    "F",     "G",  "H",  "I",  "J",  "K",  "L",
    "M",     "N",     "O",      "P",     "Q",   "R",    "S",    "T",     "U",  "V",  "W",  "X",  "Y",  "Z"};
static_assert(names.size() == static_cast<std::size_t>(Key::Z) + 1, "a name for every key");

const char* actionName(KeyAction action)
{
    switch (action) {
    case KeyAction::Press: return "press";
    case KeyAction::Repeat: return "repeat";
    case KeyAction::Release: return "release";
    }
    // Reached only for a value outside the three enumerators, which is written as press.
    return "press";
}

std::optional<KeyAction> actionNamed(std::string_view name)
{
    // The lookup goes back through actionName, so reading and writing cannot spell an action
    // differently.
    for (KeyAction a : {KeyAction::Press, KeyAction::Repeat, KeyAction::Release})
        if (name == actionName(a)) return a;
    return std::nullopt;
}

// The words of a line, split at single spaces.
std::vector<std::string_view> words(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    // The <= keeps a trailing empty word: "a " gives "a" and "", and an empty line gives one empty
    // word. A doubled or trailing space therefore changes the word count, and the line is
    // rejected.
    while (start <= line.size()) {
        const std::size_t end = std::min(line.find(' ', start), line.size());
        out.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// A frame number: decimal digits only, within int.
std::optional<int> frameNumber(std::string_view text)
{
    int value = 0;
    // from_chars accepts a leading minus sign, so requiring a digit first keeps negative frames
    // out.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value beyond int gives result_out_of_range; trailing characters, as in "12x", leave end
    // short of the text's end.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A step: a positive, finite decimal number of seconds, nothing after it.
std::optional<double> stepSeconds(std::string_view text)
{
    // strtod needs a terminated string, which a string_view does not promise, hence the copy.
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // !(value > 0) also rejects NaN, and isfinite rejects the infinities that strtod reads from
    // text such as "inf".
    if (copy.empty() || end != copy.c_str() + copy.size() || !(value > 0) || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

const char* keyName(Key key)
{
    const auto i = static_cast<std::size_t>(key);
    // Out-of-range enum values come back as "Other" instead of reading past the table.
    return i < names.size() ? names[i] : "Other";
}

Key keyNamed(std::string_view name)
{
    // Starting at 1 means the text "Other" is not taken as a name; it falls through to Key::Other,
    // which parse treats as unknown.
    for (std::size_t i = 1; i < names.size(); ++i)
        if (name == names[i]) return static_cast<Key>(i);
    return Key::Other;
}

KeyLog::KeyLog(double step) : step_(step) {}

void KeyLog::add(int frame, Key key, KeyAction action)
{
    // Equal frames pass, since several events share a frame. The check disappears when NDEBUG is
    // defined.
    assert(frame >= 0 && (events_.empty() || frame >= events_.back().frame) && "a key log's frames never go back");
    events_.push_back({frame, key, action});
}

std::string KeyLog::text() const
{
    char step[64];
    std::snprintf(step, sizeof step, "%.17g", step_);  // 17 digits: the same double read back
    std::string out = std::string(header) + "\nstep " + step + "\n";
    for (const KeyEvent& e : events_)
        out += std::to_string(e.frame) + " " + keyName(e.key) + " " + actionName(e.action) + "\n";
    return out;
}

std::optional<KeyLog> KeyLog::parse(std::string_view text, std::string& error)
{
    // Empty until the step line is read; event lines dereference it only after that line has set
    // it.
    std::optional<KeyLog> log;
    int lineNumber = 0;
    const auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNumber) + ": " + what;
        // Returns nullopt_t, which converts to the empty optional at each return fail(...).
        return std::nullopt;
    };
    std::size_t start = 0;
    while (start < text.size()) {
        // A last line without a newline runs to the text's end; a trailing newline adds no empty
        // line, because the loop stops once start reaches the size.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (lineNumber == 1) {
            if (line != header) return fail("not a key log (the first line is not \"" + std::string(header) + "\")");
            continue;
        }
        const std::vector<std::string_view> w = words(line);
        if (lineNumber == 2) {
            const std::optional<double> step = w.size() == 2 && w[0] == "step" ? stepSeconds(w[1]) : std::nullopt;
            if (!step) return fail("expected \"step SECONDS\", a positive number of seconds");
            log.emplace(*step);
            continue;
        }
        if (w.size() != 3) return fail("expected \"FRAME KEY ACTION\"");
        const std::optional<int> frame = frameNumber(w[0]);
        if (!frame) return fail("the frame \"" + std::string(w[0]) + "\" is not a whole number of frames");
        // Only a frame lower than the last event's is refused, the same rule add asserts, so a
        // parsed log never trips that assert.
        if (!log->events().empty() && *frame < log->events().back().frame)
            return fail("frame " + std::to_string(*frame) + " comes after frame " +
                        std::to_string(log->events().back().frame));
        const Key key = keyNamed(w[1]);
        // keyNamed reports an unknown name as Key::Other, so Other never appears in a parsed log.
        if (key == Key::Other) return fail("no key is named \"" + std::string(w[1]) + "\"");
        const std::optional<KeyAction> action = actionNamed(w[2]);
        if (!action) return fail("the action \"" + std::string(w[2]) + "\" is not press, repeat or release");
        log->add(*frame, key, *action);
    }
    // lineNumber counts the lines read: 0 for empty text, 1 when only the header came. The
    // increment points the error at the missing line.
    if (!log) {  // it ended before its step line
        ++lineNumber;
        return fail(lineNumber == 1 ? "not a key log (it is empty)" : "expected \"step SECONDS\"");
    }
    return log;
}

void KeyReplay::send(int frame, const KeySink& sink)
{
    const std::vector<KeyEvent>& events = log_.events();
    // next_ only moves forward, so calling again with the same or an earlier frame sends nothing
    // twice.
    for (; next_ < events.size() && events[next_].frame <= frame; ++next_)
        sink(events[next_].key, events[next_].action);
}
