#pragma once
// The player's ship: its model (at scale 1), placed by its pose,
// and its flight model, which turns and moves that pose.

#include "scene/SceneObject.h"
#include "scene/ShipFlight.h"

class Ship : public SceneObject {
public:
    // The flight state starts at its declared values: level, at rest, four lives.
    Ship(MeshId mesh, TextureId texture, TextureId normalMap) : SceneObject(mesh, texture, normalMap) {}

    // One flight step of t seconds: the flight model turns and moves the ship.
    void updateFlight(const FlightInputs& in, float t) { flight.updateFlight(*this, in, t); }

    // Where the ship is: its translation, kept inside the corridor.
    Vec3 position() const { return translationMatrix.translation(); }

    ShipFlight flight;  // attitude, speed, lives and the probe of the last step
};
