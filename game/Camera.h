#pragma once
// The chase camera behind and above the ship, and the free camera.

#include "core/Math.h"

// Perspective with a field of view of 45 radians (not degrees: tan(22.5) is
// the half-angle tangent) and a fixed 16:9 aspect, near 0.1, far 1000.
Mat4 cameraProjection();

// The chase camera looks at shipPosition from shipPosition + offset; the free
// camera (cameraMode) and the ended game look at target instead.
Mat4 cameraView(bool cameraMode, bool gameEnded, Vec3 offset, Vec3 target, Vec3 shipPosition);

// The sun's shadow camera: an orthographic box over the corridor, 44 wide and
// from 4 behind to 180 ahead of where it looks.
Mat4 lightProjection();
// Its view: straight down from 60 above onto the track at z, ahead is up.
Mat4 lightViewAt(float z);
