#pragma once
// Flies the benchmark's ship at full speed. With the test support built it is
// the dodging autopilot, which sends real key events through Game::onKey;
// without it the ship flies straight on, tapping Up whenever it is slower
// than top speed.

#include <memory>

class Game;

class Pilot {
public:
    // straightOn: fly straight on even when the autopilot is built.
    explicit Pilot(bool straightOn = false);
    ~Pilot();
    Pilot(const Pilot&) = delete;
    Pilot& operator=(const Pilot&) = delete;

    // Called once per running frame, after event polling: sends this frame's
    // key events. frameTime: the step the next frame is expected to take, seconds.
    void drive(Game& game, double frameTime);

    // Lets go of every steering key and types the ten-key sequence that swaps
    // the meteors for the duck.
    void typeDuckSequence(Game& game);

    // True when the autopilot steers around the meteors.
    bool dodges() const;

private:
    struct Autopilot;
    bool straightOn_;
    std::unique_ptr<Autopilot> autopilot_;
};
