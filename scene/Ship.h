#pragma once
// The player's ship: "talvix.obj" at scale 1 with its flight model.

#include "scene/SceneObject.h"
#include "scene/ShipFlight.h"

class Ship : public SceneObject, public ShipFlight {
public:
    Ship(const Mat4& initialModel, const ShaderProgram* shader, const Texture* texture,
         const Texture* normalMap);

    void updateFlight(const FlightInputs& in, float t) { ShipFlight::updateFlight(*this, in, t); }
};
