#pragma once
// What the player's keys ask of the game. Only the key handler writes it:
// the steering keys held now, and the requests made since the game last took
// them, in the order they were made.

#include "core/Math.h"
#include "scene/ShipFlight.h"

#include <vector>

// One press or repeat of a free-camera key that moves the look-at point.
struct CameraNudge {
    float Vec3::*axis;  // the component it moves
    double by;          // model units
};

struct PlayerInput {
    // steerInput on one component while the key is held (D, A, W, S).
    Vec3 steerRight, steerLeft, steerUp, steerDown;

    // Requests, until the game takes them.
    bool start = false;                     // Space
    bool duckSwap = false;                  // the secret sequence was completed
    std::vector<SpeedTap> speedTaps;        // Up (Faster) and Down (Slower), press and repeat
    std::vector<CameraNudge> targetNudges;  // the free camera's look-at keys
    std::vector<double> lightShifts;        // keys 1 (+) and 2 (-) in light mode: the lamps' sideways step
};
