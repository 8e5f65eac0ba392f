#include "world/CrossingMeteors.h"

namespace {

constexpr int bandSpacing = 7;            // z distance between neighbours at start-up
constexpr int bandLength = 280;           // the band spans this much of the level
constexpr double crossingSpeed = -150.0;  // units per second along x
constexpr float leaveX = -130.0f;         // past this a meteor is thrown back
constexpr float throwBackBase = 100.0f;

}  // namespace

void CrossingMeteor::move(double x, double y, double z)
{
    translate(x, y, z);
    trackedPosition = trackedPosition + Vec3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

CrossingMeteors::CrossingMeteors(MeshId mesh, TextureId texture, TextureId normalMap, Random& rand) :
    mesh_(mesh),
    texture_(texture),
    normalMap_(normalMap),
    rand_(rand)
{
    for (int z0 = 0; z0 > -bandLength; z0 -= bandSpacing) {
        const int x = static_cast<int>((rand_() % 8) * 10.5 + 105.0);  // 105..178, x drawn first
        const int y = (rand_() % 3) * 4 + 14;                          // 14, 18 or 22
        crossingSpawns.push_back({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z0)});
        auto meteor = makeMeteor();
        meteor->move(static_cast<double>(x), static_cast<double>(y), static_cast<double>(z0));
        crossingMeteors.push_back(std::move(meteor));
    }
}

std::unique_ptr<CrossingMeteor> CrossingMeteors::makeMeteor() const
{
    return std::make_unique<CrossingMeteor>(mesh_, texture_, normalMap_);
}

void CrossingMeteors::step(double dt, float shipProbeZ)
{
    for (std::size_t j = 0; j < crossingMeteors.size(); ++j) {
        CrossingMeteor& meteor = *crossingMeteors[j];
        meteor.move(dt * crossingSpeed, 0.0, 0.0);
        if (meteor.trackedPosition.x < leaveX) {
            // The throw-back reads the spawn recorded at the meteor's current
            // place in the band, not at the place it was created at.
            const Vec3& spawn = crossingSpawns[j % crossingSpawns.size()];
            const float back = (spawn.x + throwBackBase) + static_cast<float>(rand_() % 50);
            meteor.move(static_cast<double>(back), 0.0, 0.0);
        }
    }

    if (crossingMeteors.empty()) return;
    if (crossingMeteors.front()->trackedPosition.z > shipProbeZ) {
        // The front meteor starts again at the back, 280 further down, as a
        // new one would: fresh pose, tracked position and model matrix, then
        // the one move. The tracked position runs (1, 1, 1) ahead of the drawn
        // place, so each generation is drawn one unit higher and one further +x.
        std::unique_ptr<CrossingMeteor> next = std::move(crossingMeteors.front());
        crossingMeteors.pop_front();
        const Vec3 at = next->trackedPosition;
        static_cast<Pose&>(*next) = Pose{};
        next->trackedPosition = {1, 1, 1};
        next->modelMatrix = Mat4();
        next->move(static_cast<double>(at.x), static_cast<double>(at.y),
                   static_cast<double>(at.z) - static_cast<double>(bandLength));
        crossingMeteors.push_back(std::move(next));
    }
}

void CrossingMeteors::refreshModelMatrices()
{
    for (auto& meteor : crossingMeteors) meteor->refreshModelMatrix();
}
