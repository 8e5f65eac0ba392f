#include "world/LivesIndicator.h"

#include "scene/Ship.h"

#include <algorithm>

const std::array<Vec3, 4> LivesIndicator::markerOffsets{{
    {-0.25f, 0.25f, 0},
    {0.25f, 0.25f, 0},
    {-0.25f, -0.25f, 0},
    {0.25f, -0.25f, 0},
}};

LivesIndicator::LivesIndicator(const Ship* ship, const Mesh* sphere, const Texture* diffuse, const Texture* normalMap)
    : ship(ship)
{
    for (auto& marker : markers) marker = std::make_unique<SceneObject>(sphere, diffuse, normalMap);
}

void LivesIndicator::placeMarkers(double frameTime, float forwardSpeed)
{
    anchor = ship->modelMatrix.translation();
    const Mat4 base = translate(translate(Mat4(), anchor), centreOffset);
    // Never positive speed: the square always turns clockwise, faster when flying.
    const float angle = (forwardSpeed - 0.1f) * (static_cast<float>(frameTime) * 5.0f);
    spin = rotate(spin, angle, {0, 0, 1});
    for (std::size_t k = 0; k < markers.size(); ++k) {
        // Written directly, so the markers' tracked positions stay as they are.
        markers[k]->translationMatrix = base;
        markers[k]->rotationMatrix = spin * translate(Mat4(), markerOffsets[k]);
        markers[k]->refreshModelMatrix();
    }
}

std::size_t LivesIndicator::visibleMarkers() const
{
    if (ship->lives <= 0) return 0;
    return std::min(markers.size(), static_cast<std::size_t>(ship->lives));
}
