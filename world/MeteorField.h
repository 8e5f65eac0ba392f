#pragma once
// The meteor field: 640 copies of one model, spinning in place, drawn with one
// instanced draw per pass. A meteor that has been hit is parked far above.
// The field holds the places, spins and the instances a picture draws; the
// model and its textures are the renderer's.

#include "core/Math.h"
#include "world/MeteorLayout.h"
#include "world/Random.h"

#include <cstdint>
#include <string>
#include <vector>

// One step's turn of a meteor spinning at `rate`: about x, then y, then z,
// each by half its rate times dt seconds.
Quat spinTurn(Vec3 rate, float dt);
// A meteor's turn after one more step, kept a rotation: over hours of steps
// the rounding of the products never stretches or shrinks it.
inline Quat spunBy(Quat spin, Quat turn) { return renormalized(spin * turn); }

// Where a hit meteor's centre goes: far above the corridor.
extern const Vec3 parkingPoint;

class MeteorField {
public:
    // The scale every model the field is drawn with is imported at.
    static constexpr float modelScale = 0.2f;

    explicit MeteorField(Random& rand);
    MeteorField(const MeteorField&) = delete;
    MeteorField& operator=(const MeteorField&) = delete;

    // Advances every meteor's spin by one step of dt seconds.
    void update(double dt);
    // Chooses the instances the next picture draws. With culling, the window
    // of meteors from behindMargin behind referenceZ to aheadRange ahead (an
    // empty window draws nothing new: the instances stay as they were);
    // without, every meteor.
    void chooseInstances(bool cullingDisabled, float referenceZ, float behindMargin, float aheadRange);

    void parkMeteor(unsigned index);

    unsigned meteorCount = meteorCountInField;
    unsigned firstVisible = 0;
    std::size_t windowSize = 0;  // meteors in the last chosen window; all without culling
    std::vector<Vec3> centres;
    std::vector<Mat4> translations;
    std::vector<Quat> spins;      // the turn each meteor has spun so far
    std::vector<Mat4> rotations;  // the same as matrices
    std::vector<Mat4> modelMatrices;
    std::vector<Mat4> visibleMatrices;  // the instances drawn: every meteor until the first window
    std::array<Vec3, 5> spinRates;
};
