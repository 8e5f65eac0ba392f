/*
 * Folds the player's requests into GameProgress, applying each speed tap, camera nudge and lamp
 * shift in turn; a nudge reaches its component through its Vec3 member pointer.
 */
#include "app/GameProgress.h"

void applyRequests(GameProgress& progress, const PlayerInput& asked)
{
    if (asked.start) progress.started = true;
    if (asked.duckSwap) progress.duckSwapPending = true;
    for (SpeedTap tap : asked.speedTaps) progress.forwardSpeed = speedAfterTap(progress.forwardSpeed, tap);
    for (const CameraNudge& n : asked.targetNudges) addStep(progress.cameraTarget.*n.axis, n.by);
    for (double shift : asked.lightShifts) addStep(progress.lightShiftX, shift);
}
