#pragma once
// The player's ship: its model ("talvix.obj" at scale 1) with its flight model.

#include "scene/SceneObject.h"
#include "scene/ShipFlight.h"

class Ship : public SceneObject, public ShipFlight {
public:
    static constexpr const char* model = "talvix.obj";

    // The flight state starts at its declared values: level, at rest, four lives.
    Ship(const Mesh* mesh, const Texture* texture, const Texture* normalMap) : SceneObject(mesh, texture, normalMap) {}

    void updateFlight(const FlightInputs& in, float t) { ShipFlight::updateFlight(*this, in, t); }
};
