#pragma once
// The band of 40 meteors that crosses the level overhead from +x to -x, thrown
// back when it leaves the corridor and kept ahead of the ship by recycling its
// front meteor 280 units further down the level. Scenery only: never hit.

#include "scene/SceneObject.h"
#include "world/Random.h"

#include <deque>
#include <memory>
#include <vector>

// One meteor of the band: an object drawn as any other, with the band's own
// running sum of its moves beside its pose. The sum starts at (1, 1, 1), so
// it runs that far ahead of the drawn place; the band's rules (throw-back,
// recycling) go by it.
struct CrossingMeteor : SceneObject {
    using SceneObject::SceneObject;

    // translate(x, y, z), and the same move, in single precision, added to trackedPosition.
    void move(double x, double y, double z);

    Vec3 trackedPosition{1, 1, 1};
};

class CrossingMeteors {
public:
    // The scale the meteors' model is imported at.
    static constexpr float modelScale = 0.7f;

    // Builds the band, continuing the field's random sequence. Every meteor,
    // recycled ones too, is drawn with the one mesh.
    CrossingMeteors(MeshId mesh, TextureId texture, TextureId normalMap, Random& rand);

    // One step of dt seconds: moves the band, throws back meteors past
    // x = -130, recycles at most one when the ship's probe has passed the front.
    void step(double dt, float shipProbeZ);

    // Takes every meteor's pose into its model matrix, for the next picture.
    void refreshModelMatrices();

    std::deque<std::unique_ptr<CrossingMeteor>> crossingMeteors;  // front first
    std::vector<Vec3> crossingSpawns;                             // the first 40 places

private:
    std::unique_ptr<CrossingMeteor> makeMeteor() const;

    MeshId mesh_;
    TextureId texture_;
    TextureId normalMap_;
    Random& rand_;
};
