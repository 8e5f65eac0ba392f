#pragma once
// The one level: a straight corridor towards -z with the finish line at z = -1600.

#include "core/Math.h"

namespace level {
const Vec3 sidesPlacement{0, -17, -1200};
const Vec3 groundPlacement{0, -12, -1200};
const Vec3 shipStart{0, -1, -5};
constexpr float finishLineZ = -1600.0f;
constexpr float wonScreenDelay = 3.0f;  // seconds after the finish line
}  // namespace level
