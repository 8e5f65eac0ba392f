// The ship's flight step over a table of frame times and held keys: banking
// and pitching to the limit, levelling, the movement box and the probe.

#include "scene/Pose.h"
#include "scene/ShipFlight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Bit flags, so one case can hold several keys at once, for instance A | D.
enum Keys : unsigned { None = 0, A = 1, D = 2, W = 4, S = 8 };

// Each held key drives one axis of its own steer input with 0.8; keys not held leave their inputs
// at the defaults.
FlightInputs held(unsigned keys)
{
    FlightInputs in;
    if (keys & A) in.steerLeft.x = 0.8f;
    if (keys & D) in.steerRight.x = 0.8f;
    if (keys & W) in.steerUp.y = 0.8f;
    if (keys & S) in.steerDown.y = 0.8f;
    return in;
}

// The four separate angles, in radians, that ShipFlight keeps. Roll and pitch each come as two
// parts, one per direction, and the net turn is their sum.
struct Attitude {
    float rollLeft = 0, rollRight = 0, pitchUp = 0, pitchDown = 0;
};

enum class Turn {
    Identity,  // rotation exactly the identity (levelled)
    Follows,   // rotation is the net roll about z or the net pitch about x
};

// One row holds a start state, a number of steps taken with the same frame time and keys, and the
// expected attitude, place and probe after them.
struct FlightCase {
    const char* name;
    unsigned keys;
    float forwardSpeed;
    float t;
    int steps;
    Attitude start;  // the ship is turned to match before the first step
    Vec3 startAt;    // translation before the first step
    bool firstStep;  // the ship was placed by a translate, no flight step yet
    Attitude expected;
    float attitudeTolerance;
    Vec3 expectedAt;     // translation after the steps
    Vec3 expectedProbe;  // probe of the last step
    Turn turn;
};

// One step of each key at this frame time moves 0.8 x 40 x t.
constexpr float t10ms = 0.01f;      // 0.32 units, 0.02 rad of turn
// 1/64 s, so 0.8 x 40 / 64 is exactly 0.5. The table expects a move reaching 15 or beyond to be
// dropped, with the probe at the bound: from 14.9 and 14.5 the ship stays and the probe reads 15,
// while from 14.4 it moves to 14.9.
constexpr float tHalf = 0.015625f;  // exactly 0.5 units

// clang-format off
const FlightCase flightCases[] = {
    {"at rest nothing changes", None, 0, t10ms, 5, {}, {0, -1, -5}, false,
     {}, 0, {0, -1, -5}, {0, -1, -5}, Turn::Identity},
    {"A held reaches the roll limit", A, 0, t10ms, 10, {}, {}, false,
     {0.2f, 0, 0, 0}, 1e-5f, {-3.2f, 0, 0}, {-3.2f, 0, 0}, Turn::Follows},
    {"A held keeps the roll at the limit", A, 0, t10ms, 30, {}, {}, false,
     {0.21f, 0, 0, 0}, 0.0101f, {-9.6f, 0, 0}, {-9.6f, 0, 0}, Turn::Follows},
    {"A and D: left first, no sideways motion", A | D, 0, t10ms, 10, {}, {}, false,
     {0.2f, 0, 0, 0}, 1e-5f, {}, {}, Turn::Follows},
    {"A and D: then right, still no levelling", A | D, 0, t10ms, 30, {}, {}, false,
     {0.21f, -0.21f, 0, 0}, 0.0101f, {}, {}, Turn::Follows},
    {"S and W: down first, no vertical motion", S | W, 0, t10ms, 10, {}, {}, false,
     {0, 0, 0, -0.2f}, 1e-5f, {}, {}, Turn::Follows},
    {"S and W: then up", S | W, 0, t10ms, 30, {}, {}, false,
     {0, 0, 0.21f, -0.21f}, 0.0101f, {}, {}, Turn::Follows},
    {"levelling roll 1", None, 0, t10ms, 1, {0.2f, 0, 0, 0}, {}, false,
     {0.16f, 0, 0, 0}, 1e-6f, {}, {}, Turn::Follows},
    {"levelling roll 2", None, 0, t10ms, 2, {0.2f, 0, 0, 0}, {}, false,
     {0.128f, 0, 0, 0}, 1e-6f, {}, {}, Turn::Follows},
    {"levelling roll 3", None, 0, t10ms, 3, {0.2f, 0, 0, 0}, {}, false,
     {0.1024f, 0, 0, 0}, 1e-6f, {}, {}, Turn::Follows},
    {"levelling roll 4: no longer above 0.1", None, 0, t10ms, 4, {0.2f, 0, 0, 0}, {}, false,
     {0.08192f, 0, 0, 0}, 1e-6f, {}, {}, Turn::Follows},
    {"levelling roll 5: snaps, exactly level", None, 0, t10ms, 5, {0.2f, 0, 0, 0}, {}, false,
     {}, 0, {}, {}, Turn::Identity},
    {"levelling right roll", None, 0, t10ms, 1, {0, -0.2f, 0, 0}, {}, false,
     {0, -0.16f, 0, 0}, 1e-6f, {}, {}, Turn::Follows},
    {"levelling pitch down", None, 0, t10ms, 1, {0, 0, 0, -0.2f}, {}, false,
     {0, 0, 0, -0.16f}, 1e-6f, {}, {}, Turn::Follows},
    {"levelling pitch up", None, 0, t10ms, 1, {0, 0, 0.2f, 0}, {}, false,
     {0, 0, 0.16f, 0}, 1e-6f, {}, {}, Turn::Follows},
    {"levelling rolls and pitches together until level", None, 0, t10ms, 5,
     {0.2f, -0.15f, 0.12f, -0.2f}, {}, false, {}, 0, {}, {}, Turn::Identity},
    {"long frame: decay overshoots past 0", None, 0, 0.1f, 1, {0.2f, 0, 0, 0}, {}, false,
     {-0.2f, 0, 0, 0}, 1e-6f, {}, {}, Turn::Follows},
    {"long frame: next step snaps", None, 0, 0.1f, 2, {0.2f, 0, 0, 0}, {}, false,
     {}, 0, {}, {}, Turn::Identity},
    {"right bound: stays at 14.9", D, 0, tHalf, 1, {}, {14.9f, 0, 0}, false,
     {0, -0.03125f, 0, 0}, 1e-6f, {14.9f, 0, 0}, {15, 0, 0}, Turn::Follows},
    {"right bound reached exactly: stays", D, 0, tHalf, 1, {}, {14.5f, 0, 0}, false,
     {0, -0.03125f, 0, 0}, 1e-6f, {14.5f, 0, 0}, {15, 0, 0}, Turn::Follows},
    {"right bound not reached: moves", D, 0, tHalf, 1, {}, {14.4f, 0, 0}, false,
     {0, -0.03125f, 0, 0}, 1e-6f, {14.9f, 0, 0}, {14.9f, 0, 0}, Turn::Follows},
    {"left bound", A, 0, tHalf, 1, {}, {-14.9f, 0, 0}, false,
     {0.03125f, 0, 0, 0}, 1e-6f, {-14.9f, 0, 0}, {-15, 0, 0}, Turn::Follows},
    {"upper bound at 8", W, 0, tHalf, 1, {}, {0, 7.9f, 0}, false,
     {0, 0, 0.03125f, 0}, 1e-6f, {0, 7.9f, 0}, {0, 8, 0}, Turn::Follows},
    {"lower bound at -15", S, 0, tHalf, 1, {}, {0, -14.9f, 0}, false,
     {0, 0, 0, -0.03125f}, 1e-6f, {0, -14.9f, 0}, {0, -15, 0}, Turn::Follows},
    {"frame time 0: no turn, no move", A | W, -2.5f, 0, 3, {}, {0, -1, -5}, false,
     {}, 0, {0, -1, -5}, {0, -1, -5}, Turn::Identity},
    {"frame time 0: no decay", None, 0, 0, 3, {0.2f, 0, 0, 0}, {}, false,
     {0.2f, 0, 0, 0}, 0, {}, {}, Turn::Follows},
    {"frame time 0: the snap still happens", None, 0, 0, 1, {0.05f, 0, 0, 0}, {}, false,
     {}, 0, {}, {}, Turn::Identity},
    {"full speed: 2 units towards -z", None, -2.5f, 0.02f, 1, {}, {0, -1, -5}, false,
     {}, 0, {0, -1, -7}, {0, -1, -7}, Turn::Identity},
    {"first step: probe from the origin", None, -2.5f, 0.02f, 1, {}, {0, -1, -5}, true,
     {}, 0, {0, -1, -7}, {0, 0, -2}, Turn::Identity},
    {"second step: probe follows the ship", None, -2.5f, 0.02f, 2, {}, {0, -1, -5}, true,
     {}, 0, {0, -1, -9}, {0, -1, -9}, Turn::Identity},
};
// clang-format on

Mat4 netTurn(const ShipFlight& f)
{
    // Pitch about x is applied first and roll about z on top, the same order the test uses to turn
    // the pose into its start attitude.
    return rotate(rotate(Mat4(), f.pitchUp + f.pitchDown, {1, 0, 0}), f.rollLeft + f.rollRight, {0, 0, 1});
}

}  // namespace

// In the levelling rows at t = 0.01, each step keeps 0.8 of the angle: 0.2, 0.16, 0.128, 0.1024,
// 0.08192, then a snap to exactly 0. At t = 0.1 the factor is -1, so 0.2 overshoots to -0.2. At
// full speed, -2.5 x 40 x 0.02 = 2 units along -z.
TEST(ShipFlight, StepsFollowTheFlightModel)
{
    for (const FlightCase& c : flightCases) {
        SCOPED_TRACE(c.name);
        Pose pose;
        ShipFlight ship;
        ship.rollLeft = c.start.rollLeft;
        ship.rollRight = c.start.rollRight;
        ship.pitchUp = c.start.pitchUp;
        ship.pitchDown = c.start.pitchDown;
        // The pose is turned to the start angles so its rotation agrees with the ship's before any
        // step.
        pose.rotateX(c.start.pitchUp + c.start.pitchDown, 1.0);
        pose.rotateZ(c.start.rollLeft + c.start.rollRight, 1.0);
        pose.translate(c.startAt.x, c.startAt.y, c.startAt.z);
        // With flown false the ship was placed by translate but not yet flown. The first-step row
        // then expects the probe from the origin, {0, 0, -2}, not from the ship's place.
        ship.flown = !c.firstStep;
        ship.forwardSpeed = c.forwardSpeed;

        const FlightInputs in = held(c.keys);
        for (int i = 0; i < c.steps; ++i) ship.updateFlight(pose, in, c.t);

        EXPECT_NEAR(ship.rollLeft, c.expected.rollLeft, c.attitudeTolerance);
        EXPECT_NEAR(ship.rollRight, c.expected.rollRight, c.attitudeTolerance);
        EXPECT_NEAR(ship.pitchUp, c.expected.pitchUp, c.attitudeTolerance);
        EXPECT_NEAR(ship.pitchDown, c.expected.pitchDown, c.attitudeTolerance);

        // The place is read from the translation matrix alone, apart from the rotation.
        const Vec3 at = pose.translationMatrix.translation();
        EXPECT_NEAR(at.x, c.expectedAt.x, 1e-4f);
        EXPECT_NEAR(at.y, c.expectedAt.y, 1e-4f);
        EXPECT_NEAR(at.z, c.expectedAt.z, 1e-4f);
        EXPECT_NEAR(ship.probe.x, c.expectedProbe.x, 1e-4f);
        EXPECT_NEAR(ship.probe.y, c.expectedProbe.y, 1e-4f);
        EXPECT_NEAR(ship.probe.z, c.expectedProbe.z, 1e-4f);

        if (c.turn == Turn::Identity) {
            // This uses exact equality: a snapped attitude must give the identity bit for bit, not
            // merely something close to it.
            EXPECT_TRUE(pose.rotationMatrix == Mat4());
        } else {
            const Mat4 expected = netTurn(ship);
            // Otherwise each of the 16 entries must match the net turn within 1e-4.
            for (int e = 0; e < 16; ++e) EXPECT_NEAR(pose.rotationMatrix.at(e), expected.at(e), 1e-4f) << e;
        }
    }
}

// The speed keys' rule: each tap in order, each sum in double precision.
TEST(ShipFlight, SpeedTapsChangeTheForwardSpeed)
{
    using S = SpeedTap;
    // Forward speed is negative, so Faster makes it more negative and Slower brings it toward 0,
    // where it stops.
    const struct {
        const char* name;
        float speedBefore;
        std::vector<SpeedTap> taps;
        float speedAfter;
    } cases[] = {
        {"Faster takes 0.1 per tap", 0, {S::Faster, S::Faster}, -0.2f},
        {"Faster just above top speed goes to -2.6 once", -2.49f, {S::Faster}, -2.59f},
        {"Faster beyond top speed snaps back to -2.5", -2.45f, {S::Faster, S::Faster, S::Faster}, -2.5f},
        {"Slower adds 0.2 per tap", -1, {S::Slower, S::Slower}, -0.6f},
        {"Slower stops at 0", -0.1f, {S::Slower, S::Slower}, 0},
        {"taps in the order made", -1, {S::Faster, S::Slower, S::Slower, S::Faster}, -0.8f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShipFlight ship;
        ship.forwardSpeed = c.speedBefore;
        // Taps apply one by one: from -1, the taps Faster, Slower, Slower, Faster give -1.1, -0.9,
        // -0.7 and -0.8.
        for (SpeedTap tap : c.taps) ship.tapSpeed(tap);
        // EXPECT_FLOAT_EQ allows a few units in the last place, so a sum taken in double precision
        // and stored as float still matches.
        EXPECT_FLOAT_EQ(ship.forwardSpeed, c.speedAfter);
    }
}
