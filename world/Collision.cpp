#include "world/Collision.h"

bool inReach(Vec3 centre, Vec3 probe)
{
    // Every bound belongs to the box: a probe exactly on an edge is a hit.
    return centre.x - 5.0f <= probe.x && probe.x <= centre.x + 5.0f &&
           centre.y - 2.0f <= probe.y && probe.y <= centre.y + 2.0f &&
           centre.z - 1.0f <= probe.z && probe.z <= centre.z + 4.0f;
}

int firstHit(const std::vector<Vec3>& centres, Vec3 probe)
{
    for (std::size_t i = 0; i < centres.size(); ++i)
        if (inReach(centres[i], probe)) return static_cast<int>(i);
    return -1;
}

int hitTest(ShipFlight& ship, const std::vector<Vec3>& centres)
{
    const int hit = firstHit(centres, ship.probePosition());
    if (hit >= 0) --ship.lives;
    return hit;
}

float speedAfterHit(float forwardSpeed)
{
    if (forwardSpeed <= -0.5f) return static_cast<float>(static_cast<double>(forwardSpeed) + 0.5);
    return 0.0f;
}
