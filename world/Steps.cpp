#include "world/Steps.h"

#include <algorithm>
#include <cmath>

double gameTimeOf(double frameTime)
{
    if (!(frameTime > 0)) return 0;
    return std::min(frameTime, maxFrameAdvance);
}

int subSteps(double frameTime)
{
    if (!(frameTime > maxStep) || !std::isfinite(frameTime)) return 1;  // also zero, negative, NaN
    // Rounding is forgiven up to a millionth of a step: 0.05 s is 3 steps, not 4,
    // and a frame timed at 1/60 s to ten digits is one.
    const double steps = std::ceil(frameTime / maxStep - 1e-6);
    if (steps < 1) return 1;
    return steps < 2147483647.0 ? static_cast<int>(steps) : 2147483647;
}
