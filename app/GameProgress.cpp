#include "app/GameProgress.h"

namespace {
// value + step, summed in double precision and stored back as float.
void addStep(float& value, double step)
{
    value = static_cast<float>(static_cast<double>(value) + step);
}
}  // namespace

void applyRequests(GameProgress& progress, const PlayerInput& asked)
{
    if (asked.start) progress.started = true;
    if (asked.duckSwap) progress.duckSwapPending = true;
    for (SpeedTap tap : asked.speedTaps) progress.forwardSpeed = speedAfterTap(progress.forwardSpeed, tap);
    for (const CameraNudge& n : asked.targetNudges) addStep(progress.cameraTarget.*n.axis, n.by);
    for (double shift : asked.lightShifts) addStep(progress.lightShiftX, shift);
}
