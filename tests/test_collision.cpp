// Ship against meteor: the hit box edges, which meteor counts, the slow-down.

#include "scene/ShipFlight.h"
#include "world/Collision.h"
#include "world/MeteorField.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

ShipFlight shipAt(Vec3 probe)
{
    ShipFlight ship;
    ship.probe = probe;
    return ship;
}

}  // namespace

TEST(Collision, HitBoxIncludesEveryEdgeAndNothingBeyond)
{
    const Vec3 c{3, -2, -40};
    struct Probe {
        Vec3 offset;  // probe minus centre
        bool hit;
    };
    // clang-format off
    const Probe probes[] = {
        {{0, 0, 0}, true},
        {{5, 0, 0}, true},      {{-5, 0, 0}, true},
        {{5.01f, 0, 0}, false}, {{-5.01f, 0, 0}, false},
        {{0, 2, 0}, true},      {{0, -2, 0}, true},
        {{0, 2.01f, 0}, false}, {{0, -2.01f, 0}, false},
        {{0, 0, 4}, true},      {{0, 0, 4.01f}, false},   // near side, where the ship comes from
        {{0, 0, -1}, true},     {{0, 0, -1.01f}, false},  // far side
        {{0, 0, -4}, false},    {{0, 0, 1.5f}, true},     // the box is not symmetric in z
        {{5, 2, 4}, true},      {{-5, -2, -1}, true},     // corners
        {{5, 2, 4.01f}, false}, {{-5.01f, -2, -1}, false},
    };
    // clang-format on
    for (const Probe& p : probes) {
        const Vec3 probe = c + p.offset;
        SCOPED_TRACE(testing::Message() << "offset " << p.offset.x << ", " << p.offset.y << ", " << p.offset.z);
        EXPECT_EQ(inReach(c, probe), p.hit);
        ShipFlight ship = shipAt(probe);
        EXPECT_EQ(collide(ship, {c}), p.hit ? 0 : -1);
        EXPECT_EQ(ship.lives, p.hit ? 3 : 4);
    }
}

TEST(Collision, FirstMeteorInReachCostsOneLifeAndTheOtherHitsNext)
{
    const Vec3 probe{0, 0, -30};
    std::vector<Vec3> centres{{10, 0, -30}, {1, 1, -31}, {-1, 0, -29}, {0, 0, -30}};
    ShipFlight ship = shipAt(probe);
    ship.forwardSpeed = -2.5f;
    EXPECT_EQ(collide(ship, {}), -1);
    EXPECT_EQ(ship.lives, 4);
    EXPECT_EQ(ship.forwardSpeed, -2.5f);

    ASSERT_EQ(collide(ship, centres), 1);
    EXPECT_EQ(ship.lives, 3);
    EXPECT_EQ(ship.forwardSpeed, speedAfterHit(-2.5f)) << "each hit slows the ship";
    centres[1] = parkingPoint;  // the hit meteor leaves play
    EXPECT_EQ(collide(ship, centres), 2);
    EXPECT_EQ(ship.lives, 2);
    EXPECT_EQ(ship.forwardSpeed, speedAfterHit(speedAfterHit(-2.5f)));
}

TEST(Collision, HitSlowsTheShip)
{
    const struct {
        float before, after;
    } speeds[] = {{-2.5f, -2.0f}, {-1.0f, -0.5f}, {-0.5f, 0.0f}, {-0.3f, 0.0f}, {0.0f, 0.0f}};
    for (const auto& s : speeds) EXPECT_EQ(speedAfterHit(s.before), s.after) << s.before;
}

TEST(Collision, ParkedMeteorIsOutOfReachEverywhereTheShipCanBe)
{
    // The ship's box: x -15..15, y -15..8, any z; the hit box reaches 2 in y.
    for (float x : {-15.0f, 0.0f, 15.0f})
        for (float y : {-15.0f, 0.0f, 8.0f})
            for (float z : {0.0f, -5.0f, -800.0f, -1600.0f}) {
                ShipFlight ship = shipAt({x, y, z});
                EXPECT_EQ(collide(ship, {parkingPoint}), -1) << x << ' ' << y << ' ' << z;
                EXPECT_EQ(ship.lives, 4);
            }
    // Just beside it, it would be a hit: the point really is the parking place.
    EXPECT_TRUE(inReach(parkingPoint, parkingPoint + Vec3{0, -2, 0}));
}
