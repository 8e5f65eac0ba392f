/*
 * Turns autopilot decisions into key events. apply compares each steering flag with the state it
 * remembers in held_ and sends only the changes. It then sends any speed tap as a press followed
 * at once by a release. flyWithAutopilot asks the pilot for a decision from the ship's probe, the
 * field's centres and the forward speed, then applies it.
 */
#include "tools/autopilot/FlightKeys.h"

#include "game/Gameplay.h"

#include <utility>

FlightKeys::FlightKeys(KeySink sink) : sink_(std::move(sink)) {}

void FlightKeys::apply(const FlightDecision& decision)
{
    // Pointers to members let one loop handle all four steering keys; each entry pairs a decision
    // flag with its key.
    const struct {
        bool FlightDecision::*hold;
        Key key;
    } steering[] = {
        {&FlightDecision::holdW, Key::W},
        {&FlightDecision::holdA, Key::A},
        {&FlightDecision::holdS, Key::S},
        {&FlightDecision::holdD, Key::D},
    };
    for (const auto& s : steering) {
        // An unchanged key sends nothing, so holding D over many frames gives one press, not one
        // press per frame.
        if (held_.*s.hold == decision.*s.hold) continue;
        held_.*s.hold = decision.*s.hold;
        sink_(s.key, held_.*s.hold ? KeyAction::Press : KeyAction::Release);
    }
    if (decision.tap != FlightDecision::Tap::None) {
        const Key key = decision.tap == FlightDecision::Tap::Up ? Key::Up : Key::Down;
        sink_(key, KeyAction::Press);
        sink_(key, KeyAction::Release);
    }
}

void FlightKeys::releaseAll()
{
    FlightDecision none;
    apply(none);
}

FlightDecision flyWithAutopilot(const Gameplay& game, const Autopilot& pilot, FlightKeys& keys, double frameTime)
{
    const FlightDecision decision = pilot.decide(game.world().ship().flight.probe, game.world().field().centres,
                                                 game.world().ship().flight.forwardSpeed, frameTime);
    keys.apply(decision);
    return decision;
}
