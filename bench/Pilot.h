#pragma once
// Flies the benchmark's ship at full speed: with the dodging autopilot, which
// sends real key events through Game::onKey, or straight on, tapping Up
// whenever the ship is slower than top speed.

#include "tools/autopilot/Autopilot.h"
#include "tools/autopilot/FlightKeys.h"

class Game;

class Pilot {
public:
    // straightOn: no dodging, full speed straight ahead.
    Pilot(Game& game, bool straightOn);

    // Called once per running frame, after event polling: sends this frame's
    // key events. frameTime: the step the next frame is expected to take, seconds.
    void drive(double frameTime);

    // Lets go of every steering key and types the ten-key sequence that swaps
    // the meteors for the duck.
    void typeDuckSequence();

    // True when the autopilot steers around the meteors.
    bool dodges() const { return !straightOn_; }

private:
    Game& game_;
    bool straightOn_;
    Autopilot autopilot_;
    FlightKeys keys_;
};
