#include "Pilot.h"

#include "app/Game.h"
#include "game/KeyHandler.h"

Pilot::Pilot(Game& game, bool straightOn) :
    game_(game),
    straightOn_(straightOn),
    keys_([&game](Key key, KeyAction action) { game.onKey(key, action); })
{
}

void Pilot::typeDuckSequence()
{
    keys_.releaseAll();
    for (Key key : KeyHandler::secretSequence) {
        game_.onKey(key, KeyAction::Press);
        game_.onKey(key, KeyAction::Release);
    }
}

void Pilot::drive(double frameTime)
{
    if (!straightOn_) {
        flyWithAutopilot(game_.gameplay(), autopilot_, keys_, frameTime > 0 ? frameTime : 1.0 / 60);
        return;
    }
    // Up until top speed, again after every hit slows the ship.
    if (game_.world().ship().flight.forwardSpeed > topSpeed) {
        game_.onKey(Key::Up, KeyAction::Press);
        game_.onKey(Key::Up, KeyAction::Release);
    }
}
