#include "world/Collision.h"

bool inReach(Vec3 centre, Vec3 probe)
{
    // Every bound belongs to the box: a probe exactly on an edge is a hit.
    return centre.x - HitBox::reachX <= probe.x && probe.x <= centre.x + HitBox::reachX &&
           centre.y - HitBox::reachY <= probe.y && probe.y <= centre.y + HitBox::reachY &&
           centre.z - HitBox::reachFar <= probe.z && probe.z <= centre.z + HitBox::reachNear;
}

int firstHit(const std::vector<Vec3>& centres, Vec3 probe)
{
    for (std::size_t i = 0; i < centres.size(); ++i)
        if (inReach(centres[i], probe)) return static_cast<int>(i);
    return -1;
}

int collide(ShipFlight& ship, const std::vector<Vec3>& centres)
{
    const int hit = firstHit(centres, ship.probe);
    if (hit >= 0) ship.takeHit();
    return hit;
}
