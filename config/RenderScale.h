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

// The smallest fraction the scene is drawn at. Steering goes only as low as
// keeps the scene floorLines lines high (but always down to half the
// window): at 800 x 600 that is half, 400 x 300, where the picture is
// visibly softer but every meteor keeps its outline and the walls' glowing
// bands stay two texels wide in the glow's quarter-size targets; a window
// 1080 lines high may go down to 0.35, still 378 lines. Pinned, any fraction
// from the floor up.
inline constexpr float renderScaleFloor = 0.35f;
inline constexpr int floorLines = 300;

// "auto", or a decimal fraction from renderScaleFloor to 1; nothing for
// anything else.
std::optional<RenderScaleChoice> parseRenderScale(const std::string& text);
