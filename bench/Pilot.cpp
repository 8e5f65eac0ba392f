#include "Pilot.h"

#include "app/Game.h"
#include "app/KeyHandler.h"

#include <GLFW/glfw3.h>

Pilot::Pilot(Game& game, bool straightOn)
    : game_(game), straightOn_(straightOn), keys_([&game](int key, int action) { game.onKey(key, action); })
{
}

void Pilot::typeDuckSequence()
{
    keys_.releaseAll();
    for (int key : KeyHandler::secretSequence) {
        game_.onKey(key, GLFW_PRESS);
        game_.onKey(key, GLFW_RELEASE);
    }
}

void Pilot::drive(double frameTime)
{
    if (!straightOn_) {
        flyWithAutopilot(game_, autopilot_, keys_, frameTime > 0 ? frameTime : 1.0 / 60);
        return;
    }
    // Up until top speed, again after every hit slows the ship.
    if (game_.modes().forwardSpeed > KeyHandler::topSpeed) {
        game_.onKey(GLFW_KEY_UP, GLFW_PRESS);
        game_.onKey(GLFW_KEY_UP, GLFW_RELEASE);
    }
}
