#pragma once
// Four small spheres in a square behind the ship, turning about the flight
// axis faster the faster the ship flies; one hidden for every life lost.

#include "scene/SceneObject.h"

#include <array>
#include <memory>

class Ship;

class LivesIndicator {
public:
    // The scale the markers' model is imported at.
    static constexpr float modelScale = 0.01f;

    LivesIndicator(const Ship* ship, MeshId sphere, TextureId diffuse, TextureId normalMap);

    // Once per drawn running frame, behind the ship where it is now:
    // turns the square by one frame of frameTime seconds and places the markers.
    void placeMarkers(double frameTime, float forwardSpeed);

    // The square's turn after one more frame: `angle` (radians about z) turned
    // by (forwardSpeed - 0.1) x frameTime x 5 and kept within -pi..pi, so the
    // turn is one rotation of the angle however long the game runs.
    static double turnedBy(double angle, double frameTime, float forwardSpeed);

    // How many markers are drawn: marker k while the ship's lives exceed k.
    std::size_t visibleMarkers() const;

    const Ship* ship;
    Vec3 anchor;
    Vec3 centreOffset{0, 0, 0.2f};
    double spinAngle = 0;  // radians about z, -pi..pi
    Mat4 spin;             // the rotation of spinAngle
    std::array<std::unique_ptr<SceneObject>, 4> markers;
    static const std::array<Vec3, 4> markerOffsets;
};
