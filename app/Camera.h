#pragma once
// The chase camera behind and above the ship, and the free camera.

#include "app/RenderModes.h"
#include "core/Math.h"

// Perspective with a field of view of 45 radians (not degrees: tan(22.5) is
// the half-angle tangent) and a fixed 16:9 aspect, near 0.1, far 1000.
Mat4 cameraProjection();

// Chase camera looks at shipPosition from shipPosition + cameraOffset; the free
// camera (cameraMode) and the ended game look at cameraTarget instead.
Mat4 cameraView(const RenderModes& modes, Vec3 shipPosition);
