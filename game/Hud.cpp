/*
 * Derives the heads-up display's numbers for each running frame. HitMarks notices a fall in lives
 * between frames and times the marks from it, and hudView reads the world, the switches, the frame
 * stats and those marks.
 */
#include "game/Hud.h"

#include "game/FrameStats.h"
#include "game/Switches.h"
#include "world/Level.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

void HitMarks::frame(int lives, double seconds)
{
    sinceHit_ += seconds;
    // The first frame, with lives_ still -1, marks no hit.
    if (lives_ >= 0 && lives < lives_) {
        sinceHit_ = 0;
        lifeLost_ = lives;  // icon k shows the life that is lost when lives fall to k
    }
    lives_ = lives;
}

namespace {
// Linear fade from 1: 0.175 s into a hitFlashSeconds of 0.35 gives 0.5, and past the end it stays
// 0.
float fading(double since, float seconds) { return static_cast<float>(std::max(0.0, 1.0 - since / seconds)); }
}  // namespace

float HitMarks::hitFlash() const { return fading(sinceHit_, hud::hitFlashSeconds); }
float HitMarks::lifeLostMark() const { return fading(sinceHit_, hud::lifeLostSeconds); }

HudView hudView(const World& world, const Switches& switches, bool finished, const FrameStats& stats,
                const HitMarks& marks)
{
    HudView h;
    h.shown = true;
    const ShipFlight& flight = world.ship().flight;
    h.lives = flight.lives;
    h.maxLives = ShipFlight{}.lives;
    const float z = world.shipPosition().z;
    const float length = level::shipStart.z - level::finishLineZ;
    // The share of the course flown, clamped to 0..1, so a ship behind the start or past the line
    // reads 0 or 1.
    h.progress = std::clamp((level::shipStart.z - z) / length, 0.0f, 1.0f);
    h.distanceLeft = finished ? 0 : static_cast<int>(std::ceil(std::max(0.0f, z - level::finishLineZ)));
    h.speed = static_cast<int>(std::lround(-flight.forwardSpeed * moveRate));
    h.pressUp = flight.forwardSpeed == 0 && !finished;
    h.hitFlash = marks.hitFlash();
    h.lifeLostMark = marks.lifeLostMark();
    h.lifeLost = marks.lifeLost();
    h.paused = switches.paused;
    h.framesPerSecond = switches.showFrameRate ? stats.lastFramesPerSecond : -1;
    return h;
}
