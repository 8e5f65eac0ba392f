#pragma once
// Ship against meteor: a fixed box around each meteor centre, every bound included.

#include "core/Math.h"
#include "scene/ShipFlight.h"

#include <vector>

// How far from a meteor's centre the ship's probe is in reach, in model units.
struct HitBox {
    static constexpr float reachX = 5.0f;     // either side
    static constexpr float reachY = 2.0f;     // above and below
    static constexpr float reachFar = 1.0f;   // beyond the centre, towards -z
    static constexpr float reachNear = 4.0f;  // short of it, towards +z where the ship comes from
};

// The probe lies in the centre's hit box.
bool inReach(Vec3 centre, Vec3 probe);

// Index of the first centre in reach of probe, or -1.
int firstHit(const std::vector<Vec3>& centres, Vec3 probe);

// The ship meets the field: the index of the first centre whose hit box
// holds the ship's probe, or -1; a hit costs the ship a life and slows it
// (ShipFlight::takeHit).
int collide(ShipFlight& ship, const std::vector<Vec3>& centres);
