// The world's rules on plain data, without a renderer (no mesh, no texture) or
// a GL context: the meteor field's layout and spin, the band of crossing
// meteors, the lives indicator, and the whole world's step.

#include "scene/Ship.h"
#include "world/Collision.h"
#include "world/CrossingMeteors.h"
#include "world/LivesIndicator.h"
#include "world/MeteorField.h"
#include "world/MeteorLayout.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr std::size_t fieldSize = meteorCountInField;

void expectNear(const Mat4& a, const Mat4& b, float tolerance)
{
    for (int e = 0; e < 16; ++e) EXPECT_NEAR(a.at(e), b.at(e), tolerance) << "element " << e;
}

float zTurn(const Mat4& m) { return std::atan2(m[0].y, m[0].x); }

// Ids as a renderer would hand them out; no renderer here draws them.
constexpr MeshId bandMesh{7};
constexpr TextureId bandTexture{3};

std::unique_ptr<CrossingMeteors> makeBand(Random& rand)
{
    return std::make_unique<CrossingMeteors>(bandMesh, bandTexture, TextureId{}, rand);
}

}  // namespace

TEST(Field, IsLaidOutTheSameOnEveryBuild)
{
    Random first, second, fresh, reference;
    MeteorField a(first);
    MeteorField b(second);
    const MeteorLayout layout = layMeteors(meteorCountInField, fresh);

    ASSERT_EQ(a.centres.size(), fieldSize);
    ASSERT_EQ(a.translations.size(), fieldSize);
    ASSERT_EQ(a.rotations.size(), fieldSize);
    ASSERT_EQ(a.modelMatrices.size(), fieldSize);
    for (std::size_t i = 0; i < fieldSize; ++i) {
        EXPECT_TRUE(a.centres[i] == b.centres[i]) << i;
        EXPECT_TRUE(a.centres[i] == layout.centres[i]) << i;
        EXPECT_TRUE(a.translations[i] == translate(Mat4(), a.centres[i])) << i;
        EXPECT_TRUE(a.rotations[i] == Mat4()) << i;
        EXPECT_TRUE(a.modelMatrices[i] == a.translations[i]) << i << ": in place before the first spin";
    }
    for (std::size_t k = 0; k < 5; ++k) EXPECT_TRUE(a.spinRates[k] == layout.spinRates[k]) << k;
    EXPECT_TRUE(a.visibleMatrices == a.modelMatrices) << "every meteor drawn until the first window";

    // The band goes on with the very next random number.
    for (int i = 0; i < 4 * 640 + 15; ++i) reference();
    EXPECT_EQ(first(), reference());
}

TEST(Field, MeteorsSpinInPlaceFiveAlike)
{
    Random rand;
    auto field = std::make_unique<MeteorField>(rand);
    field->update(0.25);
    field->update(0.25);
    for (std::size_t i = 0; i < fieldSize; ++i) {
        if (i + 5 < fieldSize) {
            EXPECT_TRUE(field->rotations[i] == field->rotations[i + 5]) << i;
        }
        EXPECT_TRUE(field->modelMatrices[i] == field->translations[i] * field->rotations[i]) << i;
        EXPECT_TRUE(field->modelMatrices[i].translation() == field->centres[i]) << i;
    }
    for (std::size_t i = 0; i < 5; ++i) {
        const Vec3 s = field->spinRates[i];
        Mat4 expected;
        for (int step = 0; step < 2; ++step) {
            expected = rotate(expected, s.x * 0.5f * 0.25f, {1, 0, 0});
            expected = rotate(expected, s.y * 0.5f * 0.25f, {0, 1, 0});
            expected = rotate(expected, s.z * 0.5f * 0.25f, {0, 0, 1});
        }
        expectNear(field->rotations[i], expected, 1e-6f);
    }
}

// The window of meteors a picture draws with culling on: from the last one
// more than 18 behind the ship to the first one more than 200 ahead.
TEST(Field, CullingWindowFollowsTheShipAndNeverGoesBack)
{
    Random rand;
    auto field = std::make_unique<MeteorField>(rand);
    field->update(0.016);
    auto choose = [&](bool cullingDisabled, float z) { field->chooseInstances(cullingDisabled, z, 18.0f, 200.0f); };

    // At the start: rows 1 to 9 and part of row 10, the field's first meteors.
    choose(false, -5.0f);
    const std::size_t n = field->windowSize;
    EXPECT_GE(n, 81u);
    EXPECT_LE(n, 90u);
    ASSERT_EQ(field->visibleMatrices.size(), n);
    for (std::size_t i = 0; i < n; ++i)
        EXPECT_TRUE(field->visibleMatrices[i] == field->modelMatrices[field->firstVisible + i]) << i;

    // Culling off: every meteor; back on: the same window again.
    choose(true, -5.0f);
    EXPECT_EQ(field->windowSize, fieldSize);
    EXPECT_TRUE(field->visibleMatrices == field->modelMatrices);
    choose(false, -5.0f);
    EXPECT_EQ(field->windowSize, n);

    // An empty window (the ship far behind the field) keeps the last instances.
    const std::vector<Mat4> lastWindow = field->visibleMatrices;
    choose(false, 300.0f);
    EXPECT_EQ(field->windowSize, 0u);
    EXPECT_TRUE(field->visibleMatrices == lastWindow);

    // Further down the level the window starts later, and never goes back.
    choose(false, -400.0f);
    const unsigned later = field->firstVisible;
    EXPECT_GT(later, 0u);
    choose(true, -400.0f);
    choose(false, -5.0f);
    EXPECT_EQ(field->firstVisible, later);

    // Past the end of the level the last meteor is still in the window.
    choose(false, -1700.0f);
    EXPECT_EQ(field->windowSize, 1u);
    EXPECT_EQ(field->firstVisible, fieldSize - 1);
}

TEST(Field, ParkedMeteorMovesUpAndKeepsItsSpin)
{
    Random rand;
    auto field = std::make_unique<MeteorField>(rand);
    field->update(0.1);
    const Mat4 before = field->modelMatrices[3];
    const Vec3 neighbour = field->centres[4];

    field->parkMeteor(3);
    EXPECT_TRUE(field->centres[3] == parkingPoint);
    EXPECT_TRUE(field->centres[4] == neighbour);

    field->update(0.0);
    Mat4 expected = before;
    expected[3].y += 1000.0f;
    expectNear(field->modelMatrices[3], expected, 1e-3f);
}

TEST(Band, StartsAheadOfTheShipOverhead)
{
    Random rand, reference;
    layMeteors(meteorCountInField, rand);  // the field's draws come first
    auto band = makeBand(rand);
    ASSERT_EQ(band->crossingMeteors.size(), 40u);
    ASSERT_EQ(band->crossingSpawns.size(), 40u);

    const std::set<float> xs{105, 115, 126, 136, 147, 157, 168, 178};
    const std::set<float> ys{14, 18, 22};
    for (std::size_t j = 0; j < 40; ++j) {
        const Vec3 spawn = band->crossingSpawns[j];
        SCOPED_TRACE(testing::Message() << "meteor " << j);
        EXPECT_EQ(spawn.z, -7.0f * static_cast<float>(j));
        EXPECT_EQ(xs.count(spawn.x), 1u) << spawn.x;
        EXPECT_EQ(ys.count(spawn.y), 1u) << spawn.y;
        EXPECT_TRUE(band->crossingMeteors[j]->translationMatrix.translation() == spawn);
        EXPECT_TRUE((band->crossingMeteors[j]->trackedPosition == spawn + Vec3{1, 1, 1}));
    }
    band->refreshModelMatrices();
    EXPECT_TRUE(band->crossingMeteors[5]->modelMatrix.translation() == band->crossingSpawns[5]);

    // Two draws per meteor after the field's.
    for (int i = 0; i < 4 * 640 + 15 + 2 * 40; ++i) reference();
    EXPECT_EQ(rand(), reference());
}

TEST(Band, RecyclesItsFrontAndThrowsBackWhatLeaves)
{
    Random rand;
    auto band = makeBand(rand);

    // The ship passes the front meteor: one new meteor 280 further, (+1, +1) off its drawn place.
    SceneObject* front = band->crossingMeteors.front().get();
    SceneObject* second = band->crossingMeteors[1].get();
    const Vec3 frontDrawn = front->translationMatrix.translation();
    band->step(0.0, 0.5f);
    ASSERT_EQ(band->crossingMeteors.size(), 40u);
    EXPECT_EQ(band->crossingMeteors.front().get(), second);
    EXPECT_TRUE((band->crossingMeteors.back()->translationMatrix.translation() == frontDrawn + Vec3{1, 1, -279}));
    band->step(0.0, 0.5f);  // the new front is still ahead of the ship
    EXPECT_EQ(band->crossingMeteors.front().get(), second);

    // Two seconds: 300 units towards -x; whatever passed -130 is thrown back by
    // the spawn x of its current place + 100 + 0..49.
    std::vector<float> moved;
    for (auto& m : band->crossingMeteors) moved.push_back(m->trackedPosition.x - 300.0f);
    Random reference = rand;
    band->step(2.0, 100.0f);
    int thrown = 0;
    for (std::size_t j = 0; j < 40; ++j) {
        const float x = band->crossingMeteors[j]->trackedPosition.x;
        SCOPED_TRACE(testing::Message() << "place " << j);
        if (moved[j] < -130.0f) {
            const float back = x - moved[j];
            EXPECT_GE(back, band->crossingSpawns[j].x + 100.0f);
            EXPECT_LE(back, band->crossingSpawns[j].x + 149.0f);
            EXPECT_EQ(back, std::trunc(back));
            ++thrown;
        } else {
            EXPECT_EQ(x, moved[j]);
        }
    }
    EXPECT_GT(thrown, 0);
    for (int i = 0; i < thrown; ++i) reference();
    EXPECT_EQ(rand(), reference());
}

TEST(Band, RecyclingKeepsFortyMeteorsOnTheOneMesh)
{
    Random rand;
    auto band = makeBand(rand);
    const float firstZ = band->crossingMeteors.front()->trackedPosition.z;
    for (int i = 0; i < 100; ++i) band->step(0.0, -1e9f);  // every frame recycles
    EXPECT_EQ(band->crossingMeteors.size(), 40u);
    EXPECT_LT(band->crossingMeteors.front()->trackedPosition.z, firstZ);
    for (const auto& meteor : band->crossingMeteors) {
        EXPECT_EQ(meteor->mesh, bandMesh) << "every meteor, recycled ones too, draws the band's one mesh";
        EXPECT_EQ(meteor->texture, bandTexture);
    }
}

TEST(LivesIndicator, SquareSitsBehindTheShipAndTurns)
{
    Ship ship({}, {}, {});
    ship.translate(3.0, -1.0, -5.0);
    ship.rotateZ(0.2, 1.0);  // the ship's attitude does not tilt the square
    ship.rotateX(-0.1, 1.0);
    ship.refreshModelMatrix();
    LivesIndicator lives(&ship, {}, {}, {});

    const Vec3 centre{3, -1, -4.8f};
    const float half = 0.25f;
    const struct {
        double frameTime;
        float forwardSpeed;
        float turn;  // radians this frame
    } frames[] = {{0.1, 0.0f, -0.05f}, {0.1, -2.5f, -1.3f}, {0.0, -2.5f, 0.0f}};
    float total = 0;
    for (const auto& f : frames) {
        SCOPED_TRACE(testing::Message() << "speed " << f.forwardSpeed << " frame " << f.frameTime);
        const float before = zTurn(lives.spin);
        lives.placeMarkers(f.frameTime, f.forwardSpeed);
        EXPECT_NEAR(zTurn(lives.spin) - before, f.turn, 1e-5f);
        total += f.turn;
        EXPECT_TRUE((lives.anchor == Vec3{3, -1, -5}));
        for (std::size_t k = 0; k < 4; ++k) {
            const SceneObject& marker = *lives.markers[k];
            const Vec3 corner = LivesIndicator::markerOffsets[k];
            EXPECT_EQ(std::fabs(corner.x), half);
            EXPECT_EQ(std::fabs(corner.y), half);
            const Vec4 at = marker.composed() * Vec4{0, 0, 0, 1};
            const float c = std::cos(total), s = std::sin(total);
            EXPECT_NEAR(at.x, centre.x + c * corner.x - s * corner.y, 1e-5f) << k;
            EXPECT_NEAR(at.y, centre.y + s * corner.x + c * corner.y, 1e-5f) << k;
            EXPECT_NEAR(at.z, centre.z, 1e-5f) << k;
        }
    }
}

// Largest departure of a matrix's 3x3 part from a rotation: |ci . cj - (i == j)|
// over its columns, and |det - 1|.
double rotationError(const Mat4& m)
{
    const Vec3 c[3] = {{m[0].x, m[0].y, m[0].z}, {m[1].x, m[1].y, m[1].z}, {m[2].x, m[2].y, m[2].z}};
    double worst = std::fabs(static_cast<double>(dot(cross(c[0], c[1]), c[2])) - 1.0);
    for (int i = 0; i < 3; ++i)
        for (int j = i; j < 3; ++j)
            worst = std::max(worst, std::fabs(static_cast<double>(dot(c[i], c[j])) - (i == j ? 1.0 : 0.0)));
    return worst;
}

TEST(Rotations, StayRotationsThroughADayOfSteps)
{
    // The field's five spin rates, and the markers' turn standing still and
    // at top speed, for 24 hours of steps at 60 and at 1000 a second (the
    // field steps at most 1/60 s; the markers turn once a drawn frame).
    Random rand;
    const MeteorLayout layout = layMeteors(meteorCountInField, rand);
    for (const long stepsPerSecond : {60L, 1000L}) {
        SCOPED_TRACE(testing::Message() << stepsPerSecond << " steps a second");
        const long steps = 24L * 3600L * stepsPerSecond;
        const double seconds = 1.0 / static_cast<double>(stepsPerSecond);
        // The five spins side by side: one day of steps each.
        std::array<Quat, 5> turns, spins;
        for (std::size_t k = 0; k < 5; ++k) turns[k] = spinTurn(layout.spinRates[k], static_cast<float>(seconds));
        for (long i = 0; i < steps; ++i)
            for (std::size_t k = 0; k < 5; ++k) spins[k] = spunBy(spins[k], turns[k]);
        for (std::size_t k = 0; k < 5; ++k) EXPECT_LT(rotationError(rotationOf(spins[k])), 1e-5) << "spin rate " << k;
        for (const float speed : {0.0f, -2.5f}) {
            double angle = 0;
            for (long i = 0; i < steps; ++i) angle = LivesIndicator::turnedBy(angle, seconds, speed);
            const double step = static_cast<double>((speed - 0.1f) * (static_cast<float>(seconds) * 5.0f));
            EXPECT_NEAR(angle, std::remainder(static_cast<double>(steps) * step, 2 * 3.14159265358979323846), 1e-5)
                << "speed " << speed;
            EXPECT_LT(rotationError(rotationAbout(static_cast<float>(angle), {0, 0, 1})), 1e-5) << "speed " << speed;
        }
    }
}

TEST(LivesIndicator, OneSphereHiddenForEveryLifeLost)
{
    Ship ship({}, {}, {});
    LivesIndicator lives(&ship, {}, {}, {});
    lives.placeMarkers(0.016, 0.0f);
    const struct {
        int lives;
        std::array<bool, 4> drawn;
    } cases[] = {
        {4, {true, true, true, true}},
        {2, {true, true, false, false}},
        {1, {true, false, false, false}},
        {0, {false, false, false, false}},
    };
    for (const auto& c : cases) {
        ship.flight.lives = c.lives;
        // The markers drawn are the first visibleMarkers() in table order.
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_EQ(k < lives.visibleMarkers(), c.drawn[k]) << "lives " << c.lives << " marker " << k;
    }
}

namespace {
constexpr double sixtieth = 1.0 / 60.0;

// Up tapped until the ship flies at exactly top speed (a tap past it snaps back).
void toTopSpeed(World& world)
{
    while (world.ship().flight.forwardSpeed != topSpeed) world.tapSpeed(SpeedTap::Faster);
}
}  // namespace

TEST(World, StartsWhereItsFirstStepAtRestLeavesIt)
{
    // A game started paused draws the world before any step: it must be the
    // level the first step then plays.
    const World fresh;
    World stepped;
    EXPECT_FALSE(stepped.step(sixtieth, {}));
    EXPECT_TRUE(fresh.shipPosition() == stepped.shipPosition());
    for (std::size_t k = 0; k < 3; ++k) EXPECT_TRUE(fresh.lights()[k] == stepped.lights()[k]) << "light " << k;
    EXPECT_FALSE(fresh.finishLineCrossed());
}

TEST(World, LampsKeepAheadOfTheShipAndTakeTheirShiftOnce)
{
    World world;
    toTopSpeed(world);
    const std::array<Vec4, 3> before = world.lights();
    world.shiftLamps(0.25);
    world.shiftLamps(0.25);
    for (int i = 0; i < 60; ++i) world.step(sixtieth, {});
    const float shipZ = world.shipPosition().z;
    // Each step moves them to the ship's place before it flies.
    EXPECT_GT(world.lights()[1].z, shipZ - World::lampsAhead);
    EXPECT_NEAR(world.lights()[1].z, shipZ - World::lampsAhead, -topSpeed * moveRate * sixtieth * 1.01);
    EXPECT_EQ(world.lights()[1].z, world.lights()[2].z);
    EXPECT_FLOAT_EQ(world.lights()[1].x, before[1].x - 0.5f);
    EXPECT_FLOAT_EQ(world.lights()[2].x, before[2].x + 0.5f);
    EXPECT_TRUE(world.lights()[0] == before[0]) << "the sun stays";
}

TEST(World, SteeringStopsAtTheCorridorsBounds)
{
    // A step that would reach a bound does not move on that axis: the ship
    // stops less than one step's move inside it and stays there.
    const float stepMove = steerInput * moveRate * static_cast<float>(sixtieth);
    const struct {
        Vec3 FlightInputs::*key;
        float Vec3::*axis;
        float bound;
    } cases[] = {
        {&FlightInputs::steerRight, &Vec3::x, FlightBounds::maxX},
        {&FlightInputs::steerLeft, &Vec3::x, FlightBounds::minX},
        {&FlightInputs::steerUp, &Vec3::y, FlightBounds::maxY},
        {&FlightInputs::steerDown, &Vec3::y, FlightBounds::minY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "bound " << c.bound);
        World world;
        FlightInputs in;
        (in.*c.key).*c.axis = steerInput;
        for (int i = 0; i < 60; ++i) world.step(sixtieth, in);
        const float reached = world.shipPosition().*c.axis;
        EXPECT_LT(std::fabs(c.bound - reached), stepMove);
        EXPECT_GT(c.bound > 0 ? c.bound - reached : reached - c.bound, 0.0f) << "inside the bound";
        for (int i = 0; i < 60; ++i) world.step(sixtieth, in);
        EXPECT_EQ(world.shipPosition().*c.axis, reached);
        EXPECT_EQ(world.ship().translationMatrix.translation().*c.axis, reached);
    }
}

TEST(World, StepTellsEachHitAndParksOnlyTheMeteorInReach)
{
    // Straight on at top speed the ship's line crosses rocks; each hit slows
    // the ship down, and Up takes it back to top speed.
    World world;
    int hits = 0;
    for (int i = 0; i < 60 * 20 && world.ship().flight.lives > 0; ++i) {
        toTopSpeed(world);
        const std::vector<Vec3> before = world.field().centres;
        const int livesBefore = world.ship().flight.lives;
        const bool hit = world.step(sixtieth, {});
        ASSERT_EQ(world.ship().flight.forwardSpeed, hit ? speedAfterHit(topSpeed) : topSpeed) << "step " << i;
        const std::vector<Vec3>& after = world.field().centres;
        std::size_t parked = 0;
        for (std::size_t m = 0; m < after.size(); ++m) {
            if (after[m] == before[m]) continue;
            ++parked;
            EXPECT_TRUE(after[m] == parkingPoint) << "meteor " << m;
            EXPECT_TRUE(inReach(before[m], world.ship().flight.probe)) << "meteor " << m;
        }
        ASSERT_EQ(parked, hit ? 1u : 0u) << "step " << i;
        ASSERT_EQ(world.ship().flight.lives, livesBefore - (hit ? 1 : 0)) << "step " << i;
        hits += hit;
    }
    EXPECT_EQ(hits, 4);
    EXPECT_EQ(world.ship().flight.lives, 0);
}
