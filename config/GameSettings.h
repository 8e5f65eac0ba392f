#pragma once
// Window and render-target sizes: the defaults, or read once at start-up
// from a config.cfg by readGameSettings.
//
// config.cfg holds four positional lines "label:value": width, height,
// refresh rate (decimal integers, strtol-style: leading blanks and a sign are
// accepted, trailing text ignored, 32-bit range) and full screen ("true" or
// "false", byte for byte). A missing file silently gives the defaults; any
// unreadable value prints one German console line and gives all defaults.

#include <cstdint>
#include <string>

// A size in pixels: a window's drawable area.
struct PixelSize {
    int width = 0;
    int height = 0;

    bool operator==(const PixelSize& other) const { return width == other.width && height == other.height; }
    bool operator!=(const PixelSize& other) const { return !(*this == other); }
    bool empty() const { return width <= 0 || height <= 0; }
};

struct GameSettings {
    std::int32_t width = 800;  // pixels; also the viewport of full-size passes
    std::int32_t height = 600;
    std::int32_t refreshRate = 60;      // Hz, a window hint
    std::int32_t offscreenDivisor = 4;  // glow targets are width/4 x height/4 (integer division)
    float shadowMapScale = 0.5f;        // shadow map is width/0.5 x height/0.5
    std::int32_t pictureSamples = 16;   // multisampling of the full picture, asked of GL (which may give fewer)
    bool fullscreen = false;

    PixelSize windowSize() const { return {width, height}; }
    int reducedWidth() const { return width / offscreenDivisor; }
    int reducedHeight() const { return height / offscreenDivisor; }
    int shadowWidth() const { return static_cast<int>(static_cast<float>(width) / shadowMapScale); }
    int shadowHeight() const { return static_cast<int>(static_cast<float>(height) / shadowMapScale); }
};

// The settings in the config file at `path` (the game's is "config.cfg" in
// its data folder, or the player's own): the defaults for a missing file, and
// for an unreadable one after its console line.
GameSettings readGameSettings(const std::string& path);
