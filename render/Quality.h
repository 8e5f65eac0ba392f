#pragma once
// The quality steps the 3D scene can be drawn at, best first, and the sizes
// of a running frame's targets at each. Only the running frame's 3D passes
// change with the step; the start, won and lost screens are always drawn at
// the window's full resolution.

#include "config/GameSettings.h"
#include "config/RenderScale.h"

#include <array>
#include <cstddef>

struct QualityStep {
    const char* name;
    float scale;         // the scene's resolution as a fraction of the window's
    bool multisampled;   // the scene is drawn with the picture's multisampling
    bool full;           // the game's full picture: the window's resolution, multisampled
    float relativeCost;  // processor time of a frame at this step / at the full picture, measured
};

// Every step, best first; the first is the game's full picture. Measured at
// 800 x 600 on llvmpipe (2 cores), one held view of the corridor at z -10,
// processor time per frame of all threads: talvix_bench --quality-step N
// --straight-on --no-duck --key -10:F6 --fixed-step 0.0166667.
//   step                     cpu ms  relative  what it gives up
//   full                       71.4      1.00  nothing
//   0.85, multisampled         58.9      0.82  texture detail, a little
//   0.75, multisampled         48.9      0.69  texture detail
//   0.85, single sample        38.5      0.54  smooth edges (the samples are a third of a frame)
//   0.75                       32.4      0.45  and texture detail
//   0.65                       26.2      0.37
//   0.575                      20.7      0.29
//   0.5                        18.7      0.26  the floor: the scene at a quarter of the pixels
// The rest of a frame at the floor is the window's own: scaling up and presenting.
inline constexpr std::array<QualityStep, 10> qualitySteps = {{
    {"full", 1.0f, true, true, 1.00f},
    {"0.85, multisampled", 0.85f, true, false, 0.82f},
    {"0.75, multisampled", 0.75f, true, false, 0.69f},
    {"0.85", 0.85f, false, false, 0.54f},
    {"0.75", 0.75f, false, false, 0.45f},
    {"0.65", 0.65f, false, false, 0.37f},
    {"0.575", 0.575f, false, false, 0.29f},
    {"0.5", 0.5f, false, false, 0.26f},
    {"0.43", 0.43f, false, false, 0.23f},
    {"0.35", 0.35f, false, false, 0.20f},
}};
inline constexpr std::size_t fullQuality = 0;
inline constexpr std::size_t lowestQuality = qualitySteps.size() - 1;
static_assert(qualitySteps[lowestQuality].scale == renderScaleFloor, "the last step is the floor");

// The lowest step steering may use in a window `height` lines high: the
// deepest whose scene keeps floorLines lines, and never above the step at
// half the window.
std::size_t lowestStepFor(int height);

// The step a pinned scale is drawn at: the full picture at 1; below it the
// scene at that fraction with the picture's multisampling.
QualityStep pinnedStep(float scale);

// The sizes of one running frame's targets, in pixels.
struct FrameSizes {
    PixelSize window;       // the framebuffer the frame ends in
    PixelSize scene;        // the 3D scene (the window's own size when drawn directly)
    PixelSize reduced;      // the glow chain: the scene / offscreenDivisor
    PixelSize shadow;       // the shadow map: the scene / shadowMapScale, within GL's largest
    int sceneSamples = 0;   // multisampling of an off-screen scene target (0: none)
    bool direct = true;     // the scene is the window's framebuffer itself
    int windowSamples = 0;  // the window's own multisampling

    bool operator==(const FrameSizes& o) const
    {
        return window == o.window && scene == o.scene && reduced == o.reduced && shadow == o.shadow &&
               sceneSamples == o.sceneSamples && direct == o.direct && windowSamples == o.windowSamples;
    }
    bool operator!=(const FrameSizes& o) const { return !(*this == o); }
};

// The sizes at `step` for a window of `window` pixels. `largestSide` is the
// largest texture or renderbuffer side GL takes: the shadow map, twice the
// scene, is held within it. `windowSamples`: the window's own multisampling;
// a multisampled window is drawn into directly at the full step.
// `pictureSamples`: the multisampling of the picture at the steps that have
// it (the window's own where it has some). The scene keeps at least
// offscreenDivisor pixels a side, so every glow target keeps one.
FrameSizes frameSizes(PixelSize window, const QualityStep& step, const GameSettings& settings, int largestSide,
                      int windowSamples, int pictureSamples);
