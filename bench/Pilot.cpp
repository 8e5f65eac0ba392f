/*
 * Drives the benchmark's ship through one key sink, either by the autopilot or straight ahead.
 */
#include "Pilot.h"

#include "app/Game.h"
#include "game/KeyHandler.h"

#include <utility>

// send_ is declared before keys_, so it already holds the moved-in sink when keys_ is built from
// it.
Pilot::Pilot(const Game& game, bool straightOn, FlightKeys::KeySink keys) :
    game_(game),
    straightOn_(straightOn),
    send_(std::move(keys)),
    keys_(send_)
{
}

void Pilot::tap(Key key)
{
    send_(key, KeyAction::Press);
    send_(key, KeyAction::Release);
}

void Pilot::typeDuckSequence()
{
    keys_.releaseAll();
    for (Key key : KeyHandler::secretSequence) tap(key);
}

void Pilot::drive(double frameTime)
{
    if (!straightOn_) {
        // A step of zero or less is replaced by 1/60 s.
        flyWithAutopilot(game_.gameplay(), autopilot_, keys_, frameTime > 0 ? frameTime : 1.0 / 60);
        return;
    }
    // Up until top speed, again after every hit slows the ship.
    if (game_.world().ship().flight.forwardSpeed > topSpeed) tap(Key::Up);
}
