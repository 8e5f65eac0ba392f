#pragma once
// What one frame draws, as plain data: the game fills it at the end of its
// step and the renderer draws from it. Meshes and textures are the ids the
// renderer handed out (core/Looks.h): the game only copies them here (a game
// without a renderer holds empty ones, which draw nothing).

#include "core/Looks.h"
#include "core/Math.h"

#include <array>
#include <cstddef>
#include <tuple>
#include <vector>

// The run-time texture switches of the walls and the floor.
enum class TextureFilter { Nearest = 0, Linear = 1 };
enum class MipmapMode { Off = 0, Nearest = 1, Linear = 2 };

// One mesh drawn once, with its textures and model matrix.
struct DrawItem {
    // Its part in the glow source: none, a glowing surface, or a surface that
    // covers the glow of what was drawn before it.
    enum class Glow { None, Glows, Covers };

    MeshId mesh{};
    TextureId diffuse{};    // unit 0; none binds no texture
    TextureId normalMap{};  // unit 2
    Mat4 model;
    Glow glow = Glow::None;
    bool switchedFiltering = false;  // the scene samples its diffuse as the texture switches say
};

// One model drawn once per model matrix, in one call, with its own images.
struct InstancedItem {
    InstancedId model{};
    const Mat4* matrices = nullptr;  // uploaded once a frame, drawn by the shadow and scene passes
    std::size_t count = 0;
    std::size_t windowCount = 0;  // the first windowCount, the meteor window around the ship, are
                                  // drawn in the glow source too (all of them without culling)
    // How many times the game has asked for `replacement` to take the model's
    // place. The renderer reads it once for each ask it has not yet carried
    // out, before it draws; a read that fails leaves the model as it was.
    ReplacementId replacement{};
    unsigned replacementsAsked = 0;
};

// The run-time switches that change how a frame is drawn.
struct RenderSwitches {
    bool wireframe = false;
    TextureFilter textureFilter = TextureFilter::Linear;
    MipmapMode mipmapMode = MipmapMode::Linear;
    bool transparencyDisabled = false;
    bool normalMappingDisabled = false;
};

// Every field of the switches, in order, for comparing them whole: a field
// added to the record and not named here stops the build.
inline auto fieldsOf(const RenderSwitches& s)
{
    const auto& [wireframe, textureFilter, mipmapMode, transparencyDisabled, normalMappingDisabled] = s;
    return std::tie(wireframe, textureFilter, mipmapMode, transparencyDisabled, normalMappingDisabled);
}
inline bool operator==(const RenderSwitches& a, const RenderSwitches& b) { return fieldsOf(a) == fieldsOf(b); }
inline bool operator!=(const RenderSwitches& a, const RenderSwitches& b) { return !(a == b); }

// The heads-up display over a running frame, drawn last at the window's full
// resolution: what the rules say the player should see, as plain numbers.
// The renderer lays it out and draws it, with the atlas the game registered.
struct HudView {
    bool shown = false;  // the player asked for it; nothing below counts without it
    TextureId atlas{};   // its letters and icons; none draws nothing
    int lives = 0;       // left, of maxLives
    int maxLives = 0;
    float progress = 0;      // of the way from the start to the finish line, 0 to 1
    int distanceLeft = 0;    // units to the finish line, rounded up; 0 once crossed
    int speed = 0;           // forward, units per second, rounded
    bool pressUp = false;    // the ship stands still in the race: tell the player how to fly
    float hitFlash = 0;      // 1 in the frame of a hit, falling to 0 within a fraction of a second
    float lifeLostMark = 0;  // 1 in the frame of a hit, falling to 0 over a longer while
    int lifeLost = -1;       // the icon of the life the last hit cost (its index), -1 before any
    bool paused = false;
    int framesPerSecond = -1;  // with the frame-rate report on: the frames of the last whole second, else -1
};

struct FrameView {
    enum class Kind { Screen, Running };
    Kind kind = Kind::Screen;

    // A screen frame: one whole-window picture.
    DrawItem screen;

    // A running frame.
    Mat4 projection, view;            // the camera
    Mat4 lightProjection, lightView;  // the sun's shadow camera
    std::array<Vec4, 3> lights{};     // the sun (a direction) and two lamps
    RenderSwitches switches;
    std::vector<DrawItem> items;    // in draw order: all cast shadows and are lit in the scene
    InstancedItem instanced;        // drawn after the items in every pass
    std::vector<DrawItem> overlay;  // drawn last; see-through in the scene
    DrawItem screenQuad;            // the filter passes' full-target quad
    TextureId glowMap{};            // where the glowing surfaces glow
    HudView hud;                    // over everything, when shown
};

// What a frame drew, for the frame-rate line.
struct DrawCounts {
    int objects = 0;             // single draws
    int instances = 0;           // instances drawn in the glow source
    bool drewInstanced = false;  // a running frame with content
};
