#pragma once
// The game's own state between frames, apart from its world. Only the game
// writes it, from its rules and from the requests it takes from the keys.

#include "core/Math.h"
#include "game/PlayerInput.h"

#include <optional>

class World;

// The free camera (F7), which the ended game looks through too: where the eye
// sits relative to the point it looks at, and that point once it has left the
// ship. Until then it looks at the ship, wherever the ship is. It leaves the
// ship, staying where the ship was, when a step is flown without the chase
// camera (F7 on, or the game ended) or when its keys move the point; it
// rejoins the ship at the next step flown with the chase camera.
struct FreeCamera {
    static constexpr Vec3 defaultOffset{0, 4.5f, 10};  // behind and above; F7 off puts the eye back here

    // The point it looks at, the ship being at `ship`.
    Vec3 lookAtPoint(Vec3 ship) const { return ownLookAt ? *ownLookAt : ship; }
    // Stays where the ship is now while the ship moves on.
    void leaveShip(Vec3 ship)
    {
        if (!ownLookAt) ownLookAt = ship;
    }
    void rejoinShip() { ownLookAt.reset(); }

    Vec3 offset = defaultOffset;
    std::optional<Vec3> ownLookAt;  // none while it looks at the ship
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
