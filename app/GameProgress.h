#pragma once
// The game's own state between frames, apart from its world. Only the game
// writes it, from its rules and from the requests it takes from the keys.

#include "app/PlayerInput.h"
#include "core/Math.h"

struct GameProgress {
    bool started = false;      // Space was pressed on the start screen
    bool ended = false;        // the ship crossed the finish line
    float forwardSpeed = 0;    // never positive, above -2.6; negative flies towards -z
    Vec3 cameraTarget;         // the look-at point of the free camera and of the ended game
    float lightShiftX = 0;     // the lamps' sideways shift asked for, applied by the next updating step
    bool duckSwapPending = false;  // the ducks replace the meteors in the next running frame
};

// Takes the player's requests into the game's state, in the order they were
// made: start, the duck swap, speed taps, the camera target's nudges and the
// lamps' shift (each step summed in double precision and stored as float).
void applyRequests(GameProgress& progress, const PlayerInput& asked);
