#pragma once
// Flies the benchmark's ship at full speed: with the dodging autopilot, or
// straight on, tapping Up whenever the ship is slower than top speed. Every
// key goes to the sink it is given (the benchmark's, which hands it on to the
// game's own key handler and may record it).

#include "tools/autopilot/Autopilot.h"
#include "tools/autopilot/FlightKeys.h"

class Game;

class Pilot {
public:
    // straightOn: no dodging, full speed straight ahead.
    Pilot(const Game& game, bool straightOn, FlightKeys::KeySink keys);

    // Called once per running frame, after event polling: sends this frame's
    // key events. frameTime: the step the next frame is expected to take, seconds.
    void drive(double frameTime);

    // Lets go of every steering key and types the ten-key sequence that swaps
    // the meteors for the duck.
    void typeDuckSequence();

    // True when the autopilot steers around the meteors.
    bool dodges() const { return !straightOn_; }

private:
    void tap(Key key);

    const Game& game_;
    bool straightOn_;
    FlightKeys::KeySink send_;
    Autopilot autopilot_;
    FlightKeys keys_;
};
