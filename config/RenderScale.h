#pragma once
// How finely the 3D scene is drawn: at the window's own resolution, or at a
// fraction of it and scaled up to the window. By default the renderer steers
// the fraction from measured frame times; the player may pin it with
// `talvix --render-scale S`.

#include <optional>
#include <string>

struct RenderScaleChoice {
    bool automatic = true;  // steered to hold the frame rate
    float scale = 1.0f;     // the pinned fraction when not automatic: renderScaleFloor .. 1

    static RenderScaleChoice pinned(float s) { return {false, s}; }
};

// The smallest fraction: at 800 x 600 a scene of 400 x 300, whose glow
// targets (a quarter of it) still hold the walls' glowing bands two texels
// wide and whose text-free picture still shows every meteor's outline.
// Below it the picture turns to mush before it gets cheap: the window's own
// costs (scaling up, multisampling it, presenting it) stay.
inline constexpr float renderScaleFloor = 0.5f;

// "auto", or a decimal fraction from renderScaleFloor to 1; nothing for
// anything else.
std::optional<RenderScaleChoice> parseRenderScale(const std::string& text);
