#pragma once
// What one frame draws, as plain data: the game fills it at the end of its
// step and the renderer draws from it without changing anything. Meshes and
// textures are handles the renderer handed out: the game only copies them
// here, never looks inside (a game without a renderer holds none). They
// stay valid until the renderer goes.

#include "core/Math.h"

#include <array>
#include <cstddef>
#include <vector>

class Mesh;
class InstancedMesh;
class Texture;
class HudOverlay;

// The run-time texture switches of the walls and the floor.
enum class TextureFilter { Nearest = 0, Linear = 1 };
enum class MipmapMode { Off = 0, Nearest = 1, Linear = 2 };

// One mesh drawn once, with its textures and model matrix.
struct DrawItem {
    // Its part in the glow source: none, a glowing surface, or a surface that
    // covers the glow of what was drawn before it.
    enum class Glow { None, Glows, Covers };

    const Mesh* mesh = nullptr;
    const Texture* diffuse = nullptr;    // unit 0; none binds no texture
    const Texture* normalMap = nullptr;  // unit 2
    Mat4 model;
    Glow glow = Glow::None;
    bool switchedFiltering = false;  // the scene samples its diffuse as the texture switches say
};

// One mesh drawn once per model matrix, in one call.
struct InstancedItem {
    const InstancedMesh* mesh = nullptr;
    const Texture* diffuse = nullptr;
    const Texture* normalMap = nullptr;
    const Mat4* matrices = nullptr;  // uploaded once a frame, drawn by the shadow and scene passes
    std::size_t count = 0;
    std::size_t windowCount = 0;  // the first windowCount, the meteor window around the ship, are
                                  // drawn in the glow source too (all of them without culling)
};

// The run-time switches that change how a frame is drawn.
struct RenderSwitches {
    bool wireframe = false;
    TextureFilter textureFilter = TextureFilter::Linear;
    MipmapMode mipmapMode = MipmapMode::Linear;
    bool transparencyDisabled = false;
    bool normalMappingDisabled = false;
};

// The heads-up display over a running frame, drawn last at the window's full
// resolution: what the rules say the player should see, as plain numbers.
// The renderer lays it out and draws it with the handles it handed out.
struct HudView {
    bool shown = false;                   // the player asked for it; nothing below counts without it
    const HudOverlay* overlay = nullptr;  // what draws it; none draws nothing
    const Texture* atlas = nullptr;       // its letters and icons
    int lives = 0;                        // left, of maxLives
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
    std::vector<DrawItem> items;       // in draw order: all cast shadows and are lit in the scene
    InstancedItem instanced;           // drawn after the items in every pass
    std::vector<DrawItem> overlay;     // drawn last; see-through in the scene
    DrawItem screenQuad;               // the filter passes' full-target quad
    const Texture* glowMap = nullptr;  // where the glowing surfaces glow
    HudView hud;                       // over everything, when shown
};

// What a frame drew, for the frame-rate line.
struct DrawCounts {
    int objects = 0;             // single draws
    int instances = 0;           // instances drawn in the glow source
    bool drewInstanced = false;  // a running frame with content
};
