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
#include "render/RenderTargets.h"
#include "world/Random.h"
#include "world/Steps.h"

#include <array>
#include <memory>
#include <utility>

class InstancedMesh;
class ModelMeshes;
class PassPrograms;
class ShaderProgram;
class Texture;
class SceneObject;
class Ship;
class Meteor;
class LivesIndicator;
class CrossingMeteors;

enum class GameState { StartScreen, Lost, Won, Running };


// Where the last running frame spent its time, in seconds: the update and
// the submission of the seven passes. Zero for screen frames.
struct FrameTimings {
    double update = 0;
    double draw = 0;
};

class Game {
public:
    // Builds every target, texture, the passes' programs and every object, in start-up order.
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
    // For measuring: called after each pass of every running frame.
    void setPassProbe(PassProbe probe) { passProbe_ = std::move(probe); }
    // A key event. The game takes what it asks for at once, so its state
    // reads the same between the key and the next frame as in that frame.
    void onKey(Key key, KeyAction action);
    // Escape was pressed.
    bool closeRequested() const { return keys_.closeRequested(); }

    // The state the next frame will show.
    GameState state() const;

    // Read-only views for tests, the benchmark and the soak.
    const GameSettings& settings() const { return settings_; }
    const Switches& switches() const { return keys_.switches(); }
    const PlayerInput& input() const { return keys_.input(); }
    const GameProgress& progress() const { return progress_; }
    const FrameStats& frameStats() const { return stats_; }
    const RenderTargets& targets() const { return targets_; }
    const Ship& ship() const { return *ship_; }
    const Meteor& meteors() const { return *meteors_; }
    const InstancedMesh& fieldMesh() const { return *fieldMesh_; }  // the field's model, drawn once per meteor
    const CrossingMeteors& band() const { return *band_; }
    const LivesIndicator& livesIndicator() const { return *livesIndicator_; }
    const SceneObject& levelSides() const { return *levelSides_; }
    const SceneObject& levelGround() const { return *levelGround_; }
    // The scene objects' meshes, one per model.
    const ModelMeshes& meshes() const { return *meshes_; }
    // The passes' programs; the lit scene's is the one every mesh is laid out with.
    const PassPrograms& programs() const { return *programs_; }
    const ShaderProgram& program() const;
    const FrameView& frameView() const { return view_; }
    Vec3 shipPosition() const { return shipPosition_; }
    const std::array<Vec4, 3>& lights() const { return lights_; }
    const Mat4& lightView() const { return lightView_; }
    bool showPlainScreen() const { return showPlainScreen_; }
    float winTimer() const { return winTimer_; }
    const FrameTimings& lastTimings() const { return timings_; }

    // Draws a view other than the game's own (a test's variation of it).
    DrawCounts drawView(const FrameView& view) const;

private:
    void advanceScreen(GameState state);
    void advanceRunning();
    void checkFinishLine();
    void update(double step);
    void fillRunningView();

    GameSettings settings_;
    KeyHandler keys_;
    GameProgress progress_;
    FrameStats stats_;
    Random rand_;
    RenderTargets targets_;

    // Owned objects, created in start-up order and released in reverse.
    std::array<std::unique_ptr<Texture>, 14> textures_;
    std::unique_ptr<PassPrograms> programs_;
    std::unique_ptr<ModelMeshes> meshes_;  // every object's mesh, one per model
    std::unique_ptr<Ship> ship_;
    std::unique_ptr<SceneObject> levelSides_, levelGround_, screenQuad_;
    std::unique_ptr<SceneObject> startScreenPlane_, plainStartScreenPlane_, winPlane_, losePlane_;
    std::unique_ptr<Meteor> meteors_;
    std::unique_ptr<InstancedMesh> fieldMesh_;
    std::unique_ptr<LivesIndicator> livesIndicator_;
    std::unique_ptr<CrossingMeteors> band_;

    std::array<Vec4, 3> lights_;
    Mat4 cameraProjection_, cameraView_;
    Mat4 lightProjection_, lightView_;
    Vec3 shipPosition_;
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
