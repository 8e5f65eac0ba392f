#pragma once
// What the player's keys ask of the game. Only the key handler writes it:
// the steering keys held now, and the requests made since the game last took
// them, in the order they were made.

#include "core/Math.h"
#include "scene/ShipFlight.h"

#include <tuple>
#include <vector>

// One change the keys ask of the free camera (game/GameProgress.h).
struct CameraMove {
    enum class Kind {
        NudgeEye,     // a press or repeat of J/L, I/K, O/U: the eye's offset
        NudgeTarget,  // a press or repeat of H/F, T/G, Y/R: the look-at point
        EyeHome,      // F7 off: the eye back behind the ship
    };
    enum class Axis { X, Y, Z };

    Kind kind;
    Axis axis = Axis::X;  // the component a nudge moves
    double by = 0;        // model units
};

// Every field, in order, for comparing records whole: a field added to the
// record and not named here stops the build.
inline auto fieldsOf(const CameraMove& m)
{
    const auto& [kind, axis, by] = m;
    return std::tie(kind, axis, by);
}
inline bool operator==(const CameraMove& a, const CameraMove& b) { return fieldsOf(a) == fieldsOf(b); }
inline bool operator!=(const CameraMove& a, const CameraMove& b) { return !(a == b); }

struct PlayerInput {
    // steerInput on one component while the key is held (D, A, W, S).
    Vec3 steerRight, steerLeft, steerUp, steerDown;

    // Requests, until the game takes them.
    bool start = false;                   // Space
    bool duckSwap = false;                // the secret sequence was completed
    std::vector<SpeedTap> speedTaps;      // Up (Faster) and Down (Slower), press and repeat
    std::vector<CameraMove> cameraMoves;  // the free camera's keys, and F7 off
    std::vector<double> lightShifts;      // keys 1 (+) and 2 (-) in light mode: the lamps' sideways step
};

inline auto fieldsOf(const PlayerInput& in)
{
    const auto& [steerRight, steerLeft, steerUp, steerDown, start, duckSwap, speedTaps, cameraMoves, lightShifts] = in;
    return std::tie(steerRight, steerLeft, steerUp, steerDown, start, duckSwap, speedTaps, cameraMoves, lightShifts);
}
inline bool operator==(const PlayerInput& a, const PlayerInput& b) { return fieldsOf(a) == fieldsOf(b); }
inline bool operator!=(const PlayerInput& a, const PlayerInput& b) { return !(a == b); }
