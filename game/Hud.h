#pragma once
// What the heads-up display shows, from the game's state and no GL: the lives
// left, the way to the finish line, the speed with a hint when the ship stands
// still, the marks of a hit, the pause and the frame rate. The renderer lays
// it out (render/HudOverlay).

#include "core/FrameView.h"

struct FrameStats;
struct Switches;
class World;

namespace hud {
// How long a hit stays marked, in seconds of play: the flash and shake long
// enough to be seen at any frame rate and short enough not to hide the next
// meteor; the lost life's icon and line long enough to be read.
constexpr float hitFlashSeconds = 0.35f;
constexpr float lifeLostSeconds = 2.0f;
}  // namespace hud

// Follows the ship's lives from frame to frame and marks a hit when they fall.
class HitMarks {
public:
    // A running frame of `seconds` of play ends with `lives` left.
    void frame(int lives, double seconds);
    float hitFlash() const;                     // 1 in the frame of the hit, down to 0 at hitFlashSeconds
    float lifeLostMark() const;                 // the same over lifeLostSeconds
    int lifeLost() const { return lifeLost_; }  // the icon of the life the last hit cost, -1 before any

private:
    int lives_ = -1;          // as the last frame ended; -1 before the first
    double sinceHit_ = 1e30;  // seconds of play since the last hit
    int lifeLost_ = -1;
};

// The display's data for a running frame: the world as the frame's steps left
// it, the switches, whether the finish line is crossed, the frame counts and
// the marks of the hits. The atlas's id is left to the caller.
HudView hudView(const World& world, const Switches& switches, bool finished, const FrameStats& stats,
                const HitMarks& marks);
