// Pose: how objects turn about their own origin and move along the world axes.

#include "scene/Pose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Rotations written out by hand (column-major), independent of the math helpers.
Mat4 rotX(double a)
{
    const float c = float(std::cos(a)), s = float(std::sin(a));
    Mat4 m;
    m[1] = {0, c, s, 0};
    m[2] = {0, -s, c, 0};
    return m;
}
// Column-major turn about y with column 0 = (c, 0, -s): at a = π/2 the x axis maps to (0, 0, -1),
// the same right-handed sense as rotX and rotZ.
Mat4 rotY(double a)
{
    const float c = float(std::cos(a)), s = float(std::sin(a));
    Mat4 m;
    m[0] = {c, 0, -s, 0};
    m[2] = {s, 0, c, 0};
    return m;
}
Mat4 rotZ(double a)
{
    const float c = float(std::cos(a)), s = float(std::sin(a));
    Mat4 m;
    m[0] = {c, s, 0, 0};
    m[1] = {-s, c, 0, 0};
    return m;
}

// Compares all 16 elements through at(i) with an absolute tolerance of 1e-6, tight enough that
// float rounding in the hand-built matrices still passes.
void expectNear(const Mat4& actual, const Mat4& expected, const std::string& what)
{
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.at(i), expected.at(i), 1e-6f) << what << " element " << i;
}

void expectNear(Vec3 actual, Vec3 expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-6f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-6f) << what;
}

// One table row: act runs on a freshly built Pose, and rotation and translation are what its
// rotationMatrix and translation column must hold afterwards.
struct PoseCase {
    std::string name;
    std::function<void(Pose&)> act;
    Mat4 rotation;
    Vec3 translation;
};

}  // namespace

TEST(Pose, TransformTable)
{
    const std::vector<PoseCase> cases = {
        {"new pose", [](Pose&) {}, Mat4(), {0, 0, 0}},
        {"translate adds to the column", [](Pose& p) { p.translate(2.0, 0.0, -3.0); }, Mat4(), {2, 0, -3}},
        {"float overload accumulates",
         [](Pose& p) {
             // Two identical calls must add up: (1.5, -2, 0.25) twice gives the expected (3, -4,
             // 0.5).
             p.translate(1.5f, -2.0f, 0.25f);
             p.translate(1.5f, -2.0f, 0.25f);
         },
         Mat4(),
         {3, -4, 0.5f}},
        {"rotateZ turns by angle x factor", [](Pose& p) { p.rotateZ(0.2, 0.5); }, rotZ(0.1), {}},
        {"factor 0 leaves it unchanged", [](Pose& p) { p.rotateY(0.9, 0.0); }, Mat4(), {}},
        {"turns compose in the object's frame",
         [](Pose& p) {
             // The expected rotX * rotY puts the later turn on the right, so it acts in the frame
             // the first turn left.
             p.rotateX(0.4, 1.0);
             p.rotateY(0.3, 1.0);
         },
         rotX(0.4) * rotY(0.3),
         {}},
        // rotate is X, then Y, then Z; the reversed order gives a different matrix.
        {"rotate is X then Y then Z",
         [](Pose& p) { p.rotate(0.3f, 0.5f, 0.7f, 2.0); },
         rotX(double(0.3f * 2.0f)) * rotY(double(0.5f * 2.0f)) * rotZ(double(0.7f * 2.0f)),
         {}},
        {"Z then Y then X differs",
         [](Pose& p) {
             // Same angles as the rotate() row (0.6, 1.0, 1.4) but called Z first, so the expected
             // product is rotZ * rotY * rotX.
             p.rotateZ(0.7, 2.0);
             p.rotateY(0.5, 2.0);
             p.rotateX(0.3, 2.0);
         },
         rotZ(1.4) * rotY(1.0) * rotX(0.6),
         {}},
        {"after a pitch, translate still moves along world -z",
         [](Pose& p) {
             // The expected translation is the unrotated (0, 0, -1), so the pitch must not bend
             // the move.
             p.rotateX(0.5, 1.0);
             p.translate(0.0, 0.0, -1.0);
         },
         rotX(0.5),
         {0, 0, -1}},
    };

    // A new Pose per case keeps rows independent of each other's order.
    for (const PoseCase& c : cases) {
        Pose pose;
        c.act(pose);
        expectNear(pose.rotationMatrix, c.rotation, c.name + ": rotation");
        expectNear(pose.translationMatrix.translation(), c.translation, c.name + ": translation");
        // The composed matrix turns first, then moves: the origin lands on the translation.
        expectNear(
            pose.composed(),
            [&] {
                Mat4 t;
                t[3] = {c.translation.x, c.translation.y, c.translation.z, 1};
                // T * R applied to a point turns it first, then adds column 3, so (0, 0, 0, 1)
                // lands on the translation.
                return t * c.rotation;
            }(),
            c.name + ": composed");
    }
}
