#pragma once
// A flight's keys by frame number: every key event a run sent, with the
// frame after whose events it went, so that another run, or another build of
// the game, sends the same events at the same frames. With the same fixed
// step and the same rules that is the same flight, frame for frame. Written
// and read as text, one event a line, in the order sent:
//
//   talvix key log 1
//   step 0.016666666666666666
//   0 Space press
//   0 Space release
//   41 D press
//
// The step is the fixed frame time in seconds the flight was told; a frame
// is counted from 0, the first frame of the run (the start screen); a key is
// the game's name for it (keyName); the action is press, repeat or release.

#include "game/Key.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct KeyEvent {
    int frame = 0;  // sent after this frame's window events, before the next frame
    Key key = Key::Other;
    KeyAction action = KeyAction::Press;

    bool operator==(const KeyEvent& other) const
    {
        return frame == other.frame && key == other.key && action == other.action;
    }
};

class KeyLog {
public:
    // step: the fixed frame time of the flight, seconds (> 0).
    explicit KeyLog(double step);

    double step() const { return step_; }
    // Appends an event; frames never go back (an earlier frame is a mistake of the caller).
    void add(int frame, Key key, KeyAction action);
    const std::vector<KeyEvent>& events() const { return events_; }

    // The log as text; parse() reads it back exactly, the step to the last bit.
    std::string text() const;
    // The log written as text, or nothing, with `error` naming the line and what is wrong with it.
    static std::optional<KeyLog> parse(std::string_view text, std::string& error);

private:
    double step_;
    std::vector<KeyEvent> events_;
};

// Sends a log's events when their frames come.
class KeyReplay {
public:
    using KeySink = std::function<void(Key key, KeyAction action)>;

    // The log must outlive the replay.
    explicit KeyReplay(const KeyLog& log) : log_(log) {}

    // Sends, in the log's order, every event not sent yet whose frame is at or before `frame`.
    void send(int frame, const KeySink& sink);
    // Every event has been sent.
    bool finished() const { return next_ == log_.events().size(); }

private:
    const KeyLog& log_;
    std::size_t next_ = 0;
};

// The game's name for a key: "Space", "Escape", "Enter", "Up", "Down",
// "Left", "Right", "F1".."F12", "0".."9", "A".."Z"; "Other" for Key::Other.
const char* keyName(Key key);
// The key of that name; Key::Other for any other text.
Key keyNamed(std::string_view name);
