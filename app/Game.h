#pragma once
// The game on the GPU: its Gameplay (the rules, no GL) with the Renderer that
// draws it, and the files it registers with the renderer for it (the duck
// among them). It is built once a GL context is current, then told each frame how
// much time has passed and fed key events as plain calls. The window, the
// clock and the key callback are the platform's (platform/Platform).
//
// A frame is two halves. advance() is the game's step, which ends by filling
// a FrameView (game/Gameplay); draw() then draws that view and changes nothing
// of the game (render/FramePasses).

#include "config/GameSettings.h"
#include "config/RenderScale.h"
#include "core/FrameView.h"
#include "game/Gameplay.h"
#include "render/FramePasses.h"

#include <memory>
#include <optional>
#include <utility>

class Renderer;

// Where the last running frame spent its time, in seconds: the update and
// the submission of the seven passes. Zero for screen frames.
struct FrameTimings {
    double update = 0;
    double draw = 0;
};

class Game {
public:
    // Builds the renderer (targets, textures, the passes' programs, meshes),
    // then the game drawn with them, in start-up order. The picture is drawn
    // at `window`, the framebuffer the window system gave (by default the
    // size the settings asked for); its 3D scene as finely as `scale` says
    // (by default steered to the refresh rate the settings ask for).
    explicit Game(const GameSettings& settings);
    // With `hud`, running frames carry the heads-up display over them.
    Game(const GameSettings& settings, PixelSize window, RenderScaleChoice scale = RenderScaleChoice{},
         bool hud = false);
    // Releases every GL object; the context must still be current.
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // One frame up to (not including) the buffer swap: advance, then draw.
    // frameTime in seconds.
    void frame(double frameTime);
    // The same, but a whole-window picture already in the window is not drawn
    // again: false when nothing was drawn (and nothing needs presenting).
    bool frameIfChanged(double frameTime);
    // The window lost what it showed (uncovered, resized): the next
    // frameIfChanged draws.
    void pictureLost() { shownScreen_.reset(); }
    // The game's half of a frame: the step, ending with the frame's view.
    void advance(double frameTime) { gameplay_->advance(frameTime); }
    // The drawing half: the view of the last step, into the window.
    void draw();
    // After the swap and event polling: closes the frame's draw counts.
    void endFrame() { gameplay_->endFrame(drawn_); }
    // The last frame took `seconds` from its start to this one's, measured
    // (whatever step the game is told): a running frame's time steers the
    // quality the scene is drawn at.
    void frameTook(double seconds);
    // The window's framebuffer is now `window`: the targets are made again at
    // that size (the shadow map and the glow keep their ratios to it), the
    // picture fills it and the camera's aspect follows. An empty size
    // (minimised) changes nothing: no frame is drawn then.
    void resize(PixelSize window);
    // Nothing moves by itself but the start screen's blink, the lives spheres'
    // turn and the clock: a screen, or a paused game (Gameplay::still).
    bool still() const { return gameplay_->still(); }
    // For measuring: the passes of the last running frame again, with every
    // draw call left out (the floor of a frame), up to the buffer swap.
    DrawCounts drawFloorFrame();
    // For measuring: `view` (one the game filled) with every fragment one
    // constant colour (Renderer::drawFlat), up to the buffer swap.
    DrawCounts drawFlatFrame(const FrameView& view);
    // For measuring: called after each pass of every running frame.
    void setPassProbe(PassProbe probe) { passProbe_ = std::move(probe); }
    // For measuring: the heads-up display of a game made with it hidden from
    // the next frame on, or shown again. A game made without it draws none.
    void showHud(bool shown) { gameplay_->showHud(shown && hud_); }
    void onKey(Key key, KeyAction action) { gameplay_->onKey(key, action); }
    bool closeRequested() const { return gameplay_->closeRequested(); }
    GameState state() const { return gameplay_->state(); }

    // What tests, the benchmark and the soak read, never write: the game as
    // the last step left it, and the renderer.
    const Gameplay& gameplay() const { return *gameplay_; }
    const World& world() const { return gameplay_->world(); }
    const Switches& switches() const { return gameplay_->switches(); }
    const GameProgress& progress() const { return gameplay_->progress(); }
    const FrameStats& frameStats() const { return gameplay_->frameStats(); }
    const FrameView& frameView() const { return gameplay_->frameView(); }
    const Renderer& renderer() const { return *renderer_; }
    Renderer& renderer() { return *renderer_; }  // for tests and the benchmark: the scale pinned or steered
    const FrameTimings& lastTimings() const { return timings_; }

    // Draws a view other than the game's own (a test's variation of it).
    DrawCounts drawView(const FrameView& view);

private:
    // Created in start-up order and released in reverse: the game goes
    // before the renderer whose ids it holds.
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Gameplay> gameplay_;

    PixelSize configured_;  // the window size the settings ask for: the picture's proportions at it
    FrameTimings timings_;
    PassProbe passProbe_;
    DrawCounts drawn_;
    std::optional<TextureId> shownScreen_;  // the whole-window picture last drawn, if the last frame drew one
    bool drewRunning_ = false;              // the last frame drew the running game
    bool hud_ = false;                      // made with the heads-up display
};
