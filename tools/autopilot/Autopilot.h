#pragma once
// A deterministic pilot for replays and the benchmark: from where the ship's
// next flight step starts, the meteor centres and the forward speed, it picks
// the steering keys to hold and the speed key to tap for the next frame.
//
// It plans frame by frame, the way the game samples hits: each future frame
// advances the game by its game time (the frame time, at most the game's
// quarter second), moves the ship by one lateral step (32 units/s x that
// time) per held axis and by 40 x |forwardSpeed| x that time along -z. A
// frame of several of the game's sub-steps is traced move by move: the keys
// are held the whole frame, so the ship goes straight from one lattice point
// to the next and each sub-step's position is tested against the hit boxes.
// Frames of one step are judged by where they end. Over a horizon of frames
// it searches the lattice of reachable (x, y) positions for a path whose
// tested positions stay out of every box (grown by the margins), preferring
// clearance from the boxes and the middle of the corridor, and returns the
// first move of the best path; when the frames are slow, among equally good
// first moves it takes one that a frame longer than planned would not carry
// into a rock. When no path survives the whole horizon it takes the one that
// survives longest.

#include "core/Math.h"
#include "scene/ShipFlight.h"

#include <vector>

// What the pilot wants for the next frame.
struct FlightDecision {
    enum class Tap { None, Up, Down };

    bool holdW = false;   // up (+y)
    bool holdA = false;   // left (-x)
    bool holdS = false;   // down (-y)
    bool holdD = false;   // right (+x)
    Tap tap = Tap::None;  // Up makes the ship faster, Down slower
};

class Autopilot {
public:
    struct Options {
        float targetSpeed = topSpeed;  // forwardSpeed to hold, in [topSpeed, 0]
        float lateralMargin = 0.05f;   // extra reach of every hit box in x and y, model units
        float depthMargin = 0.1f;      // extra reach along z, model units
        float horizon = 90.0f;         // look-ahead along -z, model units
        int maxFrames = 80;            // at most this many frames are planned
    };

    Autopilot();
    explicit Autopilot(const Options& options);

    // position: where the ship's next flight step starts (its probe position once it
    // has flown a frame). centres: the meteor field's centres, parked ones included.
    // frameTime: the time the next frames are expected to take, in seconds (> 0);
    // the game advances at most its quarter second of it.
    FlightDecision decide(Vec3 position, const std::vector<Vec3>& centres, float forwardSpeed, double frameTime) const;

    // The speed key that brings forwardSpeed towards the target, one tap per frame.
    FlightDecision::Tap speedTap(float forwardSpeed) const;

    const Options& options() const { return options_; }

private:
    Options options_;
};
