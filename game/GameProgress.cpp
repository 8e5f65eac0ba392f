/*
 * Turns one batch of key requests into changes to the game's progress, its free camera and the
 * world, applying each list in the order its requests were made.
 */
#include "game/GameProgress.h"

#include "world/World.h"

namespace {

// Z and any other value give z.
float& component(Vec3& v, CameraMove::Axis axis)
{
    switch (axis) {
    case CameraMove::Axis::X: return v.x;
    case CameraMove::Axis::Y: return v.y;
    case CameraMove::Axis::Z: break;
    }
    return v.z;
}

void move(FreeCamera& camera, const CameraMove& m, Vec3 ship)
{
    switch (m.kind) {
    case CameraMove::Kind::NudgeEye: addStep(component(camera.offset, m.axis), m.by); break;
    case CameraMove::Kind::NudgeTarget:
        // A target nudge first pins the look-at point where the ship is now, so ownLookAt holds a
        // value to step.
        camera.leaveShip(ship);
        addStep(component(*camera.ownLookAt, m.axis), m.by);
        break;
    case CameraMove::Kind::EyeHome: camera.offset = FreeCamera::defaultOffset; break;
    }
}

}  // namespace

void applyRequests(GameProgress& progress, World& world, const PlayerInput& asked)
{
    if (asked.start) progress.started = true;
    if (asked.duckSwap) progress.duckSwapPending = true;
    for (SpeedTap tap : asked.speedTaps) world.tapSpeed(tap);
    for (const CameraMove& m : asked.cameraMoves) move(progress.camera, m, world.shipPosition());
    for (double shift : asked.lightShifts) world.shiftLamps(shift);
}
