#pragma once
// Four small spheres in a square behind the ship, turning about the flight
// axis faster the faster the ship flies; one hidden for every life lost.

#include "render/Texture.h"
#include "scene/SceneObject.h"

#include <array>
#include <memory>
#include <vector>

class Ship;

class LivesIndicator {
public:
    LivesIndicator(const Ship* ship, const ShaderProgram* shader);

    // Once per drawn running frame, after the ship's model matrix is refreshed:
    // turns the square by one frame of frameTime seconds and places the markers.
    void placeMarkers(double frameTime, float forwardSpeed);

    // Adds marker k to `items` while the ship's lives exceed k.
    void addVisible(std::vector<DrawItem>& items) const;

    const Ship* ship;
    const ShaderProgram* shader;
    Vec3 anchor;
    Vec3 centreOffset{0, 0, 0.2f};
    Mat4 spin;
    Texture diffuse;    // "floor_07.jpg"
    Texture normalMap;  // "floor_07_NRM.jpg"
    std::array<std::unique_ptr<SceneObject>, 4> markers;
    static const std::array<Vec3, 4> markerOffsets;
};
