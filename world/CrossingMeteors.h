#pragma once
// The band of 40 meteors that crosses the level overhead from +x to -x, thrown
// back when it leaves the corridor and kept ahead of the ship by recycling its
// front meteor 280 units further down the level. Scenery only: never hit.

#include "scene/ModelImport.h"
#include "scene/SceneObject.h"
#include "world/Random.h"

#include <deque>
#include <memory>
#include <vector>

class CrossingMeteors {
public:
    // Builds the band, continuing the field's random sequence. The meteor model
    // is imported once and reused by every recycled meteor.
    CrossingMeteors(const ShaderProgram* shader, const Texture* texture, const Texture* normalMap,
                    Random& rand);

    // Moves the band, throws back meteors past x = -130, recycles at most one.
    void step(double frameTime, float shipProbeZ);

    // Takes every meteor's pose into its model matrix, for the next picture.
    void refreshModelMatrices();
    // Adds what a frame draws of the band to `items`, front first.
    void addItems(std::vector<DrawItem>& items) const;

    std::deque<std::unique_ptr<SceneObject>> crossingMeteors;  // front first
    std::vector<Vec3> crossingSpawns;                          // the first 40 places

private:
    std::unique_ptr<SceneObject> makeMeteor() const;

    const ShaderProgram* shader_;
    const Texture* texture_;
    const Texture* normalMap_;
    Random& rand_;
    MeshData model_;  // "meteor.obj" at scale 0.7, imported once
};
