/*
 * Builds the level from the renderer's looks and runs it: step applies the rules in a fixed order
 * (lamps, flight, collision, spin, band), and preparePicture readies matrices and the meteor
 * window. The field and the band share one random sequence.
 */
#include "world/World.h"

#include "world/Collision.h"
#include "world/Level.h"

// Members start in declaration order: rand_ is seeded before field_ lays out its meteors, and the
// band draws after it, so reordering the members changes the level.
World::World(const WorldLooks& looks) :
    ship_(looks.ship.mesh, looks.ship.texture, looks.ship.normalMap),
    sides_(looks.sides.mesh, looks.sides.texture, looks.sides.normalMap),
    ground_(looks.ground.mesh, looks.ground.texture, looks.ground.normalMap),
    field_(rand_),
    lives_(&ship_, looks.livesMarker.mesh, looks.livesMarker.texture, looks.livesMarker.normalMap),
    band_(looks.bandMeteor.mesh, looks.bandMeteor.texture, looks.bandMeteor.normalMap, rand_)
{
    sides_.translate(level::sidesPlacement.x, level::sidesPlacement.y, level::sidesPlacement.z);
    ground_.translate(level::groundPlacement.x, level::groundPlacement.y, level::groundPlacement.z);
    ship_.translate(level::shipStart.x, level::shipStart.y, level::shipStart.z);

    lights_[0] = {0, 1, 0.1f, 0};  // the sun: a direction, straight above and slightly behind
    lights_[1] = {-20.8f, -5, level::shipStart.z - lampsAhead, 1};  // two side lamps ahead of the ship
    lights_[2] = {20.8f, -5, level::shipStart.z - lampsAhead, 1};
}

bool World::step(double dt, const FlightInputs& inputs)
{
    const float shipZ = ship_.position().z;
    // The lamps take the ship's z from before this step's flight.
    lights_[1].z = shipZ - lampsAhead;
    lights_[2].z = shipZ - lampsAhead;
    lights_[1].x -= lampShift_;
    lights_[2].x += lampShift_;
    lampShift_ = 0;

    ship_.updateFlight(inputs, static_cast<float>(dt));

    const int hit = collide(ship_.flight, field_.centres);
    // Parking sends the meteor's centre far above the corridor, out of the ship's path.
    if (hit != -1) field_.parkMeteor(static_cast<unsigned>(hit));

    field_.update(dt);
    band_.step(dt, ship_.flight.probe.z);
    return hit != -1;
}

void World::preparePicture(double frameSeconds, bool cullingDisabled)
{
    ship_.refreshModelMatrix();
    sides_.refreshModelMatrix();
    ground_.refreshModelMatrix();
    band_.refreshModelMatrices();
    lives_.placeMarkers(frameSeconds, ship_.flight.forwardSpeed);
    field_.chooseInstances(cullingDisabled, ship_.position().z, cullBehind, cullAhead);
}

// The ship flies along -z, so a z at or below the line counts as crossed.
bool World::finishLineCrossed() const { return ship_.flight.probe.z <= level::finishLineZ; }
