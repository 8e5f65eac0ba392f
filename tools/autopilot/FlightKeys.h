#pragma once
// Plays an autopilot's decisions as key events, so the game's own key handler
// does the rest: a steering key is pressed when it becomes held and released
// when it stops being held; a speed change is a press and release of Up or Down.

#include "game/Key.h"
#include "tools/autopilot/Autopilot.h"

#include <functional>

class Gameplay;

class FlightKeys {
public:
    // Receives the key events, e.g. Gameplay::onKey.
    using KeySink = std::function<void(Key key, KeyAction action)>;

    explicit FlightKeys(KeySink sink);

    // Sends the events that turn the keys held now into the decision's.
    void apply(const FlightDecision& decision);
    // Releases every steering key still held.
    void releaseAll();

    // The steering keys held now (tap is always None).
    const FlightDecision& held() const { return held_; }

private:
    KeySink sink_;
    FlightDecision held_;
};

// One autopilot frame for a running game: decides from the game's ship, meteor
// field and forward speed, for frames of frameTime seconds, and sends the keys.
FlightDecision flyWithAutopilot(const Gameplay& game, const Autopilot& pilot, FlightKeys& keys, double frameTime);
