#pragma once
// Where the 640 meteors of the field lie and how they spin, and which of them
// are near enough to the ship to draw. Plain computations, no GL.

#include "core/Math.h"
#include "world/Random.h"

#include <array>
#include <vector>

constexpr unsigned meteorCountInField = 640;

struct MeteorLayout {
    std::vector<Vec3> centres;      // row by row, nine to a row, z falling from row to row
    std::array<Vec3, 5> spinRates;  // meteor i spins with spinRates[i % 5]
};

// Draws 4 numbers per meteor, then 15 for the spin rates, in that order.
MeteorLayout layMeteors(unsigned count, Random& rand);

// The culled window [firstVisible, end) of meteors drawn near referenceZ.
struct CullWindow {
    unsigned firstVisible = 0;
    unsigned end = 0;
};

// Scans modelMatrices from firstVisible: the window starts at the last meteor
// more than behindMargin behind referenceZ and ends before the first meteor
// more than aheadRange ahead. When the scan runs off the list, the window
// includes the last meteor.
CullWindow scanWindow(const std::vector<Mat4>& modelMatrices, unsigned firstVisible, float referenceZ,
                      float behindMargin, float aheadRange);
