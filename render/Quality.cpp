/*
 * Works out a frame's target sizes from the window and a quality step, chooses the lowest step a
 * window height allows, and builds the step for a pinned scale. Both lowestStepFor and pinnedStep
 * feed frameSizes, whose result decides whether the targets are remade.
 */
#include "render/Quality.h"

#include <algorithm>
#include <cmath>

QualityStep pinnedStep(float scale)
{
    // Any scale of 1 or more becomes the full picture. Below 1 the step is named "pinned", keeps
    // the scale, is multisampled but not full, and its relative cost is 1.
    if (scale >= 1.0f) return qualitySteps[fullQuality];
    return {"pinned", scale, true, false, 1.0f};
}

std::size_t lowestStepFor(int height)
{
    std::size_t lowest = 0;
    for (std::size_t step = 0; step < qualitySteps.size(); ++step) {
        const float scale = qualitySteps[step].scale;
        // Steps run best first, so every step at scale 0.5 or above always counts, and lowest ends
        // at the deepest step that counts. At height 600, scale 0.43 rounds to 258 lines, so it
        // counts only if floorLines is at most 258.
        if (scale >= 0.5f || std::lround(static_cast<double>(height) * scale) >= floorLines) lowest = step;
    }
    return lowest;
}

FrameSizes frameSizes(PixelSize window, const QualityStep& step, const GameSettings& settings, int largestSide,
                      int windowSamples, int pictureSamples)
{
    FrameSizes s;
    s.window = window;
    s.windowSamples = windowSamples;
    // Only the full step in a multisampled window draws the scene straight into the window.
    s.direct = step.full && windowSamples > 0;
    const int smallest = std::max(settings.offscreenDivisor, 1);
    const auto scaled = [&](int side) {
        if (step.full) return side;
        const int drawn = static_cast<int>(std::lround(static_cast<double>(side) * step.scale));
        // With offscreenDivisor 4, side 7 at scale 0.35 gives lround(2.45) = 2, which is clamped
        // up to 4. A side smaller than the divisor stays as it is.
        return std::clamp(drawn, std::min(smallest, side), side);
    };
    s.scene = {scaled(window.width), scaled(window.height)};
    s.reduced = {s.scene.width / settings.offscreenDivisor, s.scene.height / settings.offscreenDivisor};
    const auto shadowSide = [&](int side) {
        const int wanted = static_cast<int>(static_cast<float>(side) / settings.shadowMapScale);
        return std::min(wanted, largestSide);
    };
    s.shadow = {shadowSide(s.scene.width), shadowSide(s.scene.height)};
    // A direct scene always gets 0. An off-screen scene gets pictureSamples at the full step or at
    // a multisampled step.
    s.sceneSamples = !s.direct && (step.full || step.multisampled) ? pictureSamples : 0;
    return s;
}
