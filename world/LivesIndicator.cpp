/*
 * Places four marker spheres in a spinning square just behind the ship. Each frame, placeMarkers
 * reads the ship's position and advances the spin angle through turnedBy. It then writes each
 * marker's translation and rotation matrices directly: the marker's corner offset is rotated by
 * the spin, then moved to the anchor plus centreOffset.
 */
#include "world/LivesIndicator.h"

#include "scene/Ship.h"

#include <algorithm>
#include <cmath>

const std::array<Vec3, 4> LivesIndicator::markerOffsets{{
    {-0.25f, 0.25f, 0},
    {0.25f, 0.25f, 0},
    {-0.25f, -0.25f, 0},
    {0.25f, -0.25f, 0},
}};

LivesIndicator::LivesIndicator(const Ship* ship, MeshId sphere, TextureId diffuse, TextureId normalMap) : ship(ship)
{
    for (auto& marker : markers) marker = std::make_unique<SceneObject>(sphere, diffuse, normalMap);
}

void LivesIndicator::placeMarkers(double frameTime, float forwardSpeed)
{
    anchor = ship->position();
    const Mat4 base = translate(translate(Mat4(), anchor), centreOffset);
    spinAngle = turnedBy(spinAngle, frameTime, forwardSpeed);
    spin = rotationAbout(static_cast<float>(spinAngle), {0, 0, 1});
    for (std::size_t k = 0; k < markers.size(); ++k) {
        // Written directly, so the markers' tracked positions stay as they are.
        markers[k]->translationMatrix = base;
        // The offset is applied before the spin, so each marker circles the square's centre
        // instead of turning in place.
        markers[k]->rotationMatrix = spin * translate(Mat4(), markerOffsets[k]);
        markers[k]->refreshModelMatrix();
    }
}

double LivesIndicator::turnedBy(double angle, double frameTime, float forwardSpeed)
{
    // Never positive speed: the square always turns clockwise, faster when flying.
    const float step = (forwardSpeed - 0.1f) * (static_cast<float>(frameTime) * 5.0f);
    const double pi = 3.14159265358979323846;
    const double turned = angle + static_cast<double>(step);
    // remainder brings the angle back into -pi..pi: -3.2 becomes -3.2 + 2pi, about 3.083. Values
    // already in range come back untouched.
    return std::fabs(turned) > pi ? std::remainder(turned, 2 * pi) : turned;
}

std::size_t LivesIndicator::visibleMarkers() const
{
    // Checked first because a negative lives count would become a huge size_t in the cast.
    if (ship->flight.lives <= 0) return 0;
    return std::min(markers.size(), static_cast<std::size_t>(ship->flight.lives));
}
