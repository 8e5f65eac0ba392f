#include "tools/autopilot/FlightKeys.h"

#include "app/Game.h"
#include "scene/Ship.h"
#include "world/Meteor.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <utility>

FlightKeys::FlightKeys(KeySink sink) : sink_(std::move(sink)) {}

void FlightKeys::apply(const FlightDecision& decision)
{
    const struct {
        bool FlightDecision::*hold;
        int key;
    } steering[] = {
        {&FlightDecision::holdW, GLFW_KEY_W},
        {&FlightDecision::holdA, GLFW_KEY_A},
        {&FlightDecision::holdS, GLFW_KEY_S},
        {&FlightDecision::holdD, GLFW_KEY_D},
    };
    for (const auto& s : steering) {
        if (held_.*s.hold == decision.*s.hold) continue;
        held_.*s.hold = decision.*s.hold;
        sink_(s.key, held_.*s.hold ? GLFW_PRESS : GLFW_RELEASE);
    }
    if (decision.tap != FlightDecision::Tap::None) {
        const int key = decision.tap == FlightDecision::Tap::Up ? GLFW_KEY_UP : GLFW_KEY_DOWN;
        sink_(key, GLFW_PRESS);
        sink_(key, GLFW_RELEASE);
    }
}

void FlightKeys::releaseAll()
{
    FlightDecision none;
    apply(none);
}

FlightDecision flyWithAutopilot(const Game& game, const Autopilot& pilot, FlightKeys& keys, double frameTime)
{
    const FlightDecision decision = pilot.decide(game.ship().probePosition(), game.meteors().centres,
                                                 game.modes().forwardSpeed, frameTime);
    keys.apply(decision);
    return decision;
}
