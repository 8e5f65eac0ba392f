#pragma once
// The world the game plays in: the ship, the meteor field, the band crossing
// overhead, the lives spheres, the corridor and the three lights, with the
// rules that move them. No GL: what each object is drawn with comes from the
// renderer as ids the world only holds (a test's world has empty ones).

#include "core/Math.h"
#include "scene/SceneObject.h"
#include "scene/Ship.h"
#include "world/CrossingMeteors.h"
#include "world/LivesIndicator.h"
#include "world/MeteorField.h"
#include "world/Random.h"

#include <array>

// What one object is drawn with; empty draws nothing.
struct ObjectLook {
    MeshId mesh{};
    TextureId texture{};
    TextureId normalMap{};
};

// What the world's objects are drawn with. The field is drawn as one
// instanced model, which only the picture names (game/Gameplay's GameLooks).
struct WorldLooks {
    ObjectLook ship, sides, ground, bandMeteor, livesMarker;
};

class World {
public:
    // The side lamps keep this far ahead of the ship along -z.
    static constexpr float lampsAhead = 20.0f;
    // The meteor window around the ship when culling is on: this far behind, and this far ahead.
    static constexpr float cullBehind = 18.0f;
    static constexpr float cullAhead = 200.0f;

    // The level as it starts: the ship at its start, the field laid out, then
    // the band, from one fixed random sequence. The lamps and the ship's place
    // are where the first step puts them, so a game started paused shows the
    // level it then plays.
    explicit World(const WorldLooks& looks = {});
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // One step of the rules, dt seconds long (at most maxStep): the lamps
    // follow the ship and take the sideways shift asked for since the last
    // step, the ship flies at its forward speed inside the corridor, hits the
    // field (a hit meteor is parked, the ship slowed), the meteors spin and
    // the band moves. True when the ship hit a meteor.
    bool step(double dt, const FlightInputs& inputs);

    // The speed keys: one press or repeat.
    void tapSpeed(SpeedTap tap) { ship_.flight.tapSpeed(tap); }
    // The lamps' keys: the side lamps move apart by `by` (together for a
    // negative step) in the next step. Steps add up until then, each summed
    // in double precision and stored as float.
    void shiftLamps(double by) { addStep(lampShift_, by); }

    // Once per drawn running frame, paused or not: the picture's model
    // matrices, the lives spheres turned by frameSeconds at the ship's speed,
    // the meteor window around the ship (every meteor with culling off).
    void preparePicture(double frameSeconds, bool cullingDisabled);

    // The ship's probe has reached the finish line.
    bool finishLineCrossed() const;

    const Ship& ship() const { return ship_; }
    const MeteorField& field() const { return field_; }
    const CrossingMeteors& band() const { return band_; }
    const LivesIndicator& livesIndicator() const { return lives_; }
    const SceneObject& sides() const { return sides_; }
    const SceneObject& ground() const { return ground_; }
    // The sun (a direction) and the two side lamps (places).
    const std::array<Vec4, 3>& lights() const { return lights_; }
    // The ship's place as the last step left it, inside the corridor.
    Vec3 shipPosition() const { return ship_.position(); }

private:
    Random rand_;
    Ship ship_;
    SceneObject sides_, ground_;
    MeteorField field_;
    LivesIndicator lives_;
    CrossingMeteors band_;
    std::array<Vec4, 3> lights_;
    float lampShift_ = 0;  // asked for, taken by the next step
};
