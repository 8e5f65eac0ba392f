#pragma once
// The game's own state between frames, apart from its world. Only the game
// writes it, from its rules and from the requests it takes from the keys.

#include "core/Math.h"
#include "game/PlayerInput.h"

class World;

// The camera's place: where the eye sits relative to the point it looks at,
// and that point. The chase camera looks at the ship, whose place the target
// follows while the game runs; the free camera (F7) and the ended game look
// at the target.
struct FreeCamera {
    static constexpr Vec3 defaultOffset{0, 4.5f, 10};  // behind and above; F7 off puts the eye back here

    Vec3 offset = defaultOffset;
    Vec3 target;
};

struct GameProgress {
    bool started = false;  // Space was pressed on the start screen
    bool ended = false;    // the ship crossed the finish line
    FreeCamera camera;
    bool duckSwapPending = false;  // the ducks replace the meteors in the next running frame
};

// Takes the player's requests into the game, in the order they were made:
// start, the duck swap, speed taps (the ship's), the free camera's moves and
// the lamps' shift (the world's); each step summed in double precision and
// stored as float.
void applyRequests(GameProgress& progress, World& world, const PlayerInput& asked);
