#pragma once
// Ship against meteor: a fixed box around each meteor centre, every bound included.

#include "scene/Math.h"

#include <vector>

// x within 5, y within 2, z from 1 beyond (-z) to 4 short of (+z) the centre.
bool inReach(Vec3 centre, Vec3 probe);

// Index of the first centre in reach of probe, or -1.
int firstHit(const std::vector<Vec3>& centres, Vec3 probe);

// Forward speed after a hit: 0.5 slower, or standing still.
float speedAfterHit(float forwardSpeed);
