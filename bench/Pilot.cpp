#include "Pilot.h"

#include "app/Game.h"

#include <GLFW/glfw3.h>

#ifdef TALVIX_BENCH_AUTOPILOT
#include "support/Autopilot.h"
#include "support/FlightKeys.h"

struct Pilot::Autopilot {
    explicit Autopilot(Game& game) : keys([&game](int key, int action) { game.onKey(key, action); }) {}
    ::Autopilot pilot;
    FlightKeys keys;
};

bool Pilot::dodges() const { return !straightOn_; }
#else
struct Pilot::Autopilot {};

bool Pilot::dodges() const { return false; }
#endif

namespace {
constexpr float topSpeed = -2.5f;  // the key handler never goes faster
}

Pilot::Pilot(bool straightOn) : straightOn_(straightOn) {}
Pilot::~Pilot() = default;

void Pilot::typeDuckSequence(Game& game)
{
#ifdef TALVIX_BENCH_AUTOPILOT
    if (autopilot_) autopilot_->keys.releaseAll();
#endif
    for (int key : {GLFW_KEY_RIGHT, GLFW_KEY_RIGHT, GLFW_KEY_LEFT, GLFW_KEY_LEFT, GLFW_KEY_DOWN, GLFW_KEY_UP,
                    GLFW_KEY_DOWN, GLFW_KEY_UP, GLFW_KEY_X, GLFW_KEY_S}) {
        game.onKey(key, GLFW_PRESS);
        game.onKey(key, GLFW_RELEASE);
    }
}

void Pilot::drive(Game& game, double frameTime)
{
#ifdef TALVIX_BENCH_AUTOPILOT
    if (!straightOn_) {
        if (!autopilot_) autopilot_ = std::make_unique<Autopilot>(game);
        flyWithAutopilot(game, autopilot_->pilot, autopilot_->keys, frameTime > 0 ? frameTime : 1.0 / 60);
        return;
    }
#endif
    (void)frameTime;
    // Up until top speed, again after every hit slows the ship.
    if (game.modes().forwardSpeed > topSpeed) {
        game.onKey(GLFW_KEY_UP, GLFW_PRESS);
        game.onKey(GLFW_KEY_UP, GLFW_RELEASE);
    }
}
