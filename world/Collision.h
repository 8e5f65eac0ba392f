#pragma once
// Ship against meteor: a fixed box around each meteor centre, every bound included.

#include "core/Math.h"
#include "scene/ShipFlight.h"

#include <vector>

// x within 5, y within 2, z from 1 beyond (-z) to 4 short of (+z) the centre.
bool inReach(Vec3 centre, Vec3 probe);

// Index of the first centre in reach of probe, or -1.
int firstHit(const std::vector<Vec3>& centres, Vec3 probe);

// Index of the first centre whose hit box holds the ship's probe, or -1.
// A hit costs the ship a life.
int hitTest(ShipFlight& ship, const std::vector<Vec3>& centres);

// Forward speed after a hit: 0.5 slower, or standing still.
float speedAfterHit(float forwardSpeed);
