#include "scene/ShipFlight.h"

#include <algorithm>

namespace {

constexpr float minX = FlightBounds::minX, maxX = FlightBounds::maxX;
constexpr float minY = FlightBounds::minY, maxY = FlightBounds::maxY;
constexpr float levelSnap = 0.1f;  // below this an accumulator snaps back to 0

enum class Axis { X, Z };

void turn(Pose& pose, Axis axis, double angle, double factor)
{
    if (axis == Axis::X)
        pose.rotateX(angle, factor);
    else
        pose.rotateZ(angle, factor);
}

// Takes one accumulator back towards 0: a decay of 2k of it while it is
// larger than levelSnap, otherwise the rest at once.
void level(Pose& pose, Axis axis, float& accumulator, bool decays, float k)
{
    if (decays) {
        turn(pose, axis, -accumulator, 2.0f * k);
        accumulator = accumulator - accumulator * (2.0f * k);
    } else {
        turn(pose, axis, -accumulator, 1.0);
        accumulator = 0.0f;
    }
}

constexpr double fasterStep = 0.1;  // forwardSpeed per Faster tap
constexpr double slowerStep = 0.2;  // forwardSpeed per Slower tap

}  // namespace

float speedAfterTap(float forwardSpeed, SpeedTap tap)
{
    if (tap == SpeedTap::Faster)
        return forwardSpeed > topSpeed ? static_cast<float>(static_cast<double>(forwardSpeed) - fasterStep) : topSpeed;
    const float slower = static_cast<float>(static_cast<double>(forwardSpeed) + slowerStep);
    return slower < 0 ? slower : 0.0f;
}

float speedAfterHit(float forwardSpeed)
{
    if (forwardSpeed <= -0.5f) return static_cast<float>(static_cast<double>(forwardSpeed) + 0.5);
    return 0.0f;
}

void ShipFlight::takeHit()
{
    --lives;
    forwardSpeed = speedAfterHit(forwardSpeed);
}

void ShipFlight::updateFlight(Pose& pose, const FlightInputs& in, float t)
{
    const float k = t * 10.0f;

    // Roll: left wins when both are held, until it has reached its limit.
    if (in.steerLeft.x > 0 && turnRate > rollLeft) {
        pose.rotateZ(turnRate, k);
        rollLeft += turnRate * k;
    } else if (in.steerRight.x > 0 && rollRight > -turnRate) {
        pose.rotateZ(-turnRate, k);
        rollRight -= turnRate * k;
    }

    // Pitch: down is served first.
    if (in.steerDown.y > 0 && pitchDown > -turnRate) {
        pose.rotateX(-turnRate, k);
        pitchDown -= turnRate * k;
    } else if (in.steerUp.y > 0 && turnRate > pitchUp) {
        pose.rotateX(turnRate, k);
        pitchUp += turnRate * k;
    }

    // Levelling, only with every steering key up.
    if (in.steerLeft.x == 0 && in.steerRight.x == 0 && in.steerUp.y == 0 && in.steerDown.y == 0) {
        level(pose, Axis::X, pitchDown, pitchDown < -levelSnap, k);
        level(pose, Axis::X, pitchUp, pitchUp > levelSnap, k);
        level(pose, Axis::Z, rollRight, rollRight < -levelSnap, k);
        level(pose, Axis::Z, rollLeft, rollLeft > levelSnap, k);
        // Back level: drop what composing x and z turns left behind.
        if (pitchDown == 0 && pitchUp == 0 && rollRight == 0 && rollLeft == 0) pose.rotationMatrix = Mat4();
    }

    float dx = (in.steerRight.x - in.steerLeft.x + in.steerUp.x - in.steerDown.x) * moveRate * t;
    float dy = (in.steerRight.y - in.steerLeft.y + in.steerUp.y - in.steerDown.y) * moveRate * t;
    const float dz = (in.steerRight.z - in.steerLeft.z + in.steerUp.z - in.steerDown.z + forwardSpeed) * moveRate * t;
    const Vec3 from = flown ? pose.translationMatrix.translation() : Vec3{};
    flown = true;
    probe = {from.x + dx, from.y + dy, from.z + dz};

    // A bound stops the motion on its axis for this step.
    if (probe.x <= minX) {
        probe.x = minX;
        dx = 0;
    }
    if (probe.x >= maxX) {
        probe.x = maxX;
        dx = 0;
    }
    if (probe.y <= minY) {
        probe.y = minY;
        dy = 0;
    }
    if (probe.y >= maxY) {
        probe.y = maxY;
        dy = 0;
    }

    pose.translate(static_cast<double>(dx), static_cast<double>(dy), static_cast<double>(dz));
    // What the ship is drawn at, and where the next step starts from, is kept
    // inside the corridor (a move that rounds a hair past a bound stays on it).
    Vec4& t4 = pose.translationMatrix[3];
    t4.x = std::clamp(t4.x, minX, maxX);
    t4.y = std::clamp(t4.y, minY, maxY);
}
