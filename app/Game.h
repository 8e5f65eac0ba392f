#pragma once
// The game itself, apart from the platform: it is built once a GL context is
// current, then told each frame how much time has passed and fed key events
// as plain calls. The window, the clock and the key callback are the
// platform's (app/Platform).
//
// A frame is two halves. advance() is the game's step: the keys already
// applied, the flight, hits, meteors, band, markers, the meteor window and the
// next light view; it ends by filling a FrameView. draw() then draws that
// view and changes nothing of the game (render/FramePasses).

#include "app/FrameStats.h"
#include "app/GameProgress.h"
#include "app/KeyHandler.h"
#include "config/GameSettings.h"
#include "core/Math.h"
#include "render/FramePasses.h"
#include "render/FrameView.h"
#include "world/Steps.h"

#include <memory>
#include <utility>

class InstancedMesh;
class Renderer;
class World;

enum class GameState { StartScreen, Lost, Won, Running };

// Where the last running frame spent its time, in seconds: the update and
// the submission of the seven passes. Zero for screen frames.
struct FrameTimings {
    double update = 0;
    double draw = 0;
};

// The game is a state machine over its world: the start screen until Space,
// then running until the ship has lost every life (lost) or three seconds of
// play after the finish line (won). Each frame it steps the world with the
// player's input and hands the renderer a view of it.
class Game {
public:
    // Builds the renderer (targets, textures, the passes' programs, meshes),
    // then the world drawn with them, in start-up order.
    explicit Game(const GameSettings& settings);
    // Releases every GL object; the context must still be current.
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // One frame up to (not including) the buffer swap: advance, then draw.
    // frameTime in seconds.
    void frame(double frameTime);
    // The game's half of a frame: the step, ending with the frame's view.
    void advance(double frameTime);
    // The drawing half: the view of the last step, into the window.
    void draw();
    // After the swap and event polling: closes the frame's draw counts.
    void endFrame();
    // For measuring: the passes of the last running frame again, with every
    // draw call left out (the floor of a frame), up to the buffer swap.
    DrawCounts drawFloorFrame();
    // For measuring: `view` (one the game filled) with every fragment one
    // constant colour (Renderer::drawFlat), up to the buffer swap.
    DrawCounts drawFlatFrame(const FrameView& view);
    // For measuring: called after each pass of every running frame.
    void setPassProbe(PassProbe probe) { passProbe_ = std::move(probe); }
    // A key event. The game takes what it asks for at once, so its state
    // reads the same between the key and the next frame as in that frame.
    void onKey(Key key, KeyAction action);
    // Escape was pressed.
    bool closeRequested() const { return keys_.closeRequested(); }

    // The state the next frame will show.
    GameState state() const;

    // What tests, the benchmark and the soak read, never write: the world as
    // the last step left it, the renderer, the game's own state and the view
    // the last step filled.
    const World& world() const { return *world_; }
    const Renderer& renderer() const { return *renderer_; }
    const InstancedMesh& fieldMesh() const { return *fieldMesh_; }  // the field's model, drawn once per meteor
    const Switches& switches() const { return keys_.switches(); }
    const PlayerInput& input() const { return keys_.input(); }
    const GameProgress& progress() const { return progress_; }
    const FrameStats& frameStats() const { return stats_; }
    const FrameView& frameView() const { return view_; }
    bool showPlainScreen() const { return showPlainScreen_; }
    float winTimer() const { return winTimer_; }
    const FrameTimings& lastTimings() const { return timings_; }

    // Draws a view other than the game's own (a test's variation of it).
    DrawCounts drawView(const FrameView& view) const;

private:
    void advanceScreen(GameState state);
    void advanceRunning();
    void checkFinishLine();
    void fillRunningView();

    KeyHandler keys_;
    GameProgress progress_;
    FrameStats stats_;

    // Created in start-up order and released in reverse: the world and the
    // field's mesh go before the renderer whose meshes and textures they use.
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<World> world_;
    std::unique_ptr<InstancedMesh> fieldMesh_;
    // The whole-window pictures, and the quad the glow is added with.
    DrawItem startScreen_, plainStartScreen_, wonScreen_, lostScreen_, screenQuad_;
    const Texture* glowMap_ = nullptr;
    const Texture* duckColours_ = nullptr;

    Mat4 cameraProjection_, cameraView_;
    Mat4 lightProjection_, lightView_;
    double frameTime_ = 0;  // the measured frame time, seconds
    double gameTime_ = 0;   // what of it the game advances: gameTimeOf(frameTime_)
    FrameTimings timings_;
    PassProbe passProbe_;
    FrameView view_;
    DrawCounts drawn_;

    float blinkTimer_ = 0;
    float winTimer_ = 0;
    bool showPlainScreen_ = true;
};
