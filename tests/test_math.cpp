// Transform math edge cases and the camera built from it.

#include "core/Math.h"
#include "game/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const float halfPi = static_cast<float>(3.14159265358979323846 / 2);

void expectNear(Vec4 actual, Vec4 expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

void expectNear(const Mat4& actual, const Mat4& expected, float tolerance = 1e-5f)
{
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.at(i), expected.at(i), tolerance) << "element " << i;
}

Vec4 point(float x, float y, float z) { return {x, y, z, 1}; }

TEST(Math, TranslateAddsToColumnThree)
{
    const Mat4 once = translate(Mat4(), {2, 0, -3});
    const Mat4 twice = translate(once, {1, 1, 1});
    EXPECT_EQ(once[3], (Vec4{2, 0, -3, 1}));
    EXPECT_EQ(twice[3], (Vec4{3, 1, -2, 1}));
    for (int c = 0; c < 3; ++c) EXPECT_EQ(twice[c], Mat4()[c]);
}

TEST(Math, RotateNormalisesTheAxisAndTurnsRightHanded)
{
    const Mat4 aboutZ = rotate(Mat4(), halfPi, {0, 0, 2});
    expectNear(aboutZ, rotate(Mat4(), halfPi, {0, 0, 1}));
    expectNear(aboutZ * point(1, 0, 0), point(0, 1, 0));
    expectNear(rotate(Mat4(), halfPi, {0, 3, 0}) * point(0, 0, 1), point(1, 0, 0));
    expectNear(rotate(Mat4(), halfPi, {0.5f, 0, 0}) * point(0, 1, 0), point(0, 0, 1));
}

TEST(Math, RotateKeepsColumnThreeAndActsInTheOwnFrame)
{
    const Mat4 placed = translate(Mat4(), {4, 5, 6});
    const Mat4 turned = rotate(placed, halfPi, {0, 0, 1});
    EXPECT_EQ(turned[3], placed[3]);
    expectNear(turned * point(1, 0, 0), point(4, 6, 6));
}

TEST(Math, MultiplyAppliesTheRightFactorFirst)
{
    const Mat4 t = translate(Mat4(), {10, 0, 0});
    const Mat4 r = rotate(Mat4(), halfPi, {0, 0, 1});
    expectNear((t * r) * point(1, 0, 0), point(10, 1, 0));  // rotate, then move
    expectNear((r * t) * point(1, 0, 0), point(0, 11, 0));  // move, then rotate
}

TEST(Math, QuaternionTurnsAreTheMatrixTurns)
{
    const struct {
        float angle;
        Vec3 axis;
    } turns[] = {{0.3f, {1, 0, 0}}, {-1.2f, {0, 2, 0}}, {2.5f, {0, 0, 1}}, {0.7f, {1, -2, 0.5f}}};
    Mat4 product;
    Quat turned;
    for (const auto& t : turns) {
        expectNear(rotationOf(turnAbout(t.angle, t.axis)), rotationAbout(t.angle, t.axis));
        product = rotate(product, t.angle, t.axis);
        turned = turned * turnAbout(t.angle, t.axis);
        expectNear(rotationOf(turned), product);
    }
    // A quaternion a little off unit length comes back to it.
    const Quat off = renormalized({turned.w * 1.001f, turned.x * 1.001f, turned.y * 1.001f, turned.z * 1.001f});
    EXPECT_NEAR(off.w * off.w + off.x * off.x + off.y * off.y + off.z * off.z, 1.0f, 1e-5f);
}

TEST(Math, Perspective)
{
    Mat4 expected(0.0f);
    expected[0].x = 1;
    expected[1].y = 1;
    expected[2].z = -2;
    expected[2].w = -1;
    expected[3].z = -3;
    expectNear(perspective(halfPi, 1, 1, 3), expected, 1e-6f);
}

TEST(Math, LookAtAlongMinusZ)
{
    Mat4 expected;
    expected[3].z = -5;
    EXPECT_EQ(lookAt({0, 0, 5}, {0, 0, 0}, {0, 1, 0}), expected);
}

TEST(Math, Ortho)
{
    Mat4 expected;
    expected[2].z = -1;
    EXPECT_EQ(toMat4(ortho(-1, 1, -1, 1, -1, 1)), expected);
}

// The camera.

float distance(Vec3 v) { return std::sqrt(dot(v, v)); }

struct CameraCase {
    const char* name;
    bool cameraMode, gameEnded;
    Vec3 offset;
    bool looksAtShip;  // else at cameraTarget
};

TEST(Camera, ViewLooksFromOffsetAtShipOrTarget)
{
    const Vec3 ship{3, -1, -50};
    const Vec3 target{-7, 2, -20};
    const CameraCase cases[] = {
        {"chase camera at the start of play", false, false, {0, 4.5f, 10}, true},
        {"chase camera with a moved offset", false, false, {2, 1, 5}, true},
        {"free camera", true, false, {0, 4.5f, 10}, false},
        {"ended game", false, true, {1, 4.5f, 10}, false},
        {"ended game in camera mode", true, true, {0, 4.5f, 10}, false},
    };
    for (const CameraCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3 center = c.looksAtShip ? ship : target;
        const Vec3 eye = center + c.offset;

        const Mat4 view = cameraView(c.cameraMode, c.gameEnded, c.offset, target, ship, Mat4());
        // The eye sits at the origin of view space and the look-at point
        // straight ahead on -z.
        expectNear(view * point(eye.x, eye.y, eye.z), point(0, 0, 0), 1e-4f);
        expectNear(view * point(center.x, center.y, center.z), point(0, 0, -distance(c.offset)), 1e-4f);
        // Up stays up: a point above the eye is in the upper half of the view.
        EXPECT_GT((view * point(eye.x, eye.y + 1, eye.z)).y, 0.0f);
    }
}

// The view keeps the configured window's look at any window size: the same
// projection where the proportions agree, wider by the ratio of proportions.
TEST(Camera, AspectFollowsTheWindowsProportionsAgainstTheConfiguredOnes)
{
    struct Case {
        PixelSize window, configured;
        double stretch;
    };
    const Case cases[] = {
        {{800, 600}, {800, 600}, 1.0},
        {{1600, 1200}, {800, 600}, 1.0},
        {{1278, 999}, {2560, 1440}, (1278.0 / 999.0) / (2560.0 / 1440.0)},
        {{1280, 1024}, {1920, 1080}, 1.25 / (16.0 / 9.0)},
        {{1100, 600}, {800, 600}, 1100.0 / 800.0},
        {{0, 0}, {800, 600}, 1.0},  // minimised: nothing is drawn with it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.window.width << "x" << c.window.height);
        const double stretch = aspectStretch(c.window, c.configured);
        EXPECT_DOUBLE_EQ(stretch, c.stretch);
        // x shrinks by the stretch, y stays.
        const Mat4 p = cameraProjection(stretch);
        EXPECT_FLOAT_EQ(p[0].x * static_cast<float>(c.stretch), cameraProjection()[0].x);
        EXPECT_EQ(p[1].y, cameraProjection()[1].y);
    }
    // At the configured proportions the matrix is the one it always was.
    EXPECT_EQ(cameraProjection(aspectStretch({1600, 1200}, {800, 600}))[0].x, cameraProjection()[0].x);
}

TEST(Camera, StraightDownOrUpTheTopOfThePictureIsAhead)
{
    // The eye right above (or below) its look-at point, as twenty presses of
    // U make the default offset; the chase camera over a ship far down the
    // corridor too.
    const struct {
        const char* name;
        bool cameraMode;
        Vec3 offset, center;
    } cases[] = {
        {"free camera straight down", true, {0, 4.5f, 0}, {-7, 2, -20}},
        {"free camera straight up", true, {0, -4.5f, 0}, {-7, 2, -20}},
        {"chase camera straight down near the finish", false, {0, 0.5f, 0}, {15, 8, -1599.5f}},
        {"a hair off vertical", true, {0, 4.5f, 1e-6f}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3 eye = c.center + c.offset;
        const Mat4 view = cameraView(c.cameraMode, false, c.offset, c.center, c.center, Mat4());
        ASSERT_TRUE(isFinite(view));
        expectNear(view * point(eye.x, eye.y, eye.z), point(0, 0, 0), 1e-3f);
        expectNear(view * point(c.center.x, c.center.y, c.center.z), point(0, 0, -distance(c.offset)), 1e-3f);
        // A point ahead of the look-at point (towards -z) shows above the middle.
        EXPECT_GT((view * point(c.center.x, c.center.y, c.center.z - 1)).y, 0.5f);
    }
}

TEST(Camera, AnEyeOnItsLookAtPointKeepsTheLastView)
{
    const Mat4 last = lookAt({1, 2, 3}, {0, 0, -5}, {0, 1, 0});
    const struct {
        const char* name;
        Vec3 offset, target;
    } cases[] = {
        {"offset of zero length", {0, 0, 0}, {-7, 2, -20}},
        {"offset lost in the rounding of a far target", {0, 1e-5f, 0}, {0, 3e4f, -1600}},
        {"an offset beyond float range", {0, 3e38f, 3e38f}, {0, 3e38f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cameraView(true, false, c.offset, c.target, {0, 0, 0}, last), last);
    }
}

TEST(Camera, ProjectionUsesFortyFiveRadians)
{
    const Mat4 p = cameraProjection();
    const double halfAngleTangent = std::tan(22.5);
    EXPECT_FLOAT_EQ(p[1].y, static_cast<float>(1.0 / halfAngleTangent));
    EXPECT_FLOAT_EQ(p[0].x, static_cast<float>(1.0 / (1.7777778 * halfAngleTangent)));
    EXPECT_FLOAT_EQ(p[2].z, -1000.1f / 999.9f);
    EXPECT_FLOAT_EQ(p[3].z, -200.0f / 999.9f);
    EXPECT_EQ(p[2].w, -1.0f);
    EXPECT_EQ(p[3].w, 0.0f);
}

}  // namespace
