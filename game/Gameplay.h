#pragma once
// One game of Talvix without its picture: the keys as the key handler leaves
// them, the game's progress, the World, the steps of the rules, the finish
// line, the win timer and the four screens the game moves through. Each frame
// it is told how much time has passed, advances, and fills the FrameView the
// renderer draws. No GL: what things are drawn with are ids it is handed
// (GameLooks) and only copies into the view; a game handed none plays the
// same and draws nothing, which is how the tests replay whole games.

#include "config/GameSettings.h"
#include "core/FrameView.h"
#include "core/Math.h"
#include "game/FrameStats.h"
#include "game/GameProgress.h"
#include "game/Hud.h"
#include "game/KeyHandler.h"
#include "world/World.h"

enum class GameState { StartScreen, Lost, Won, Running };

// What the game's objects and screens are drawn with, as the renderer handed
// them out. Every id may be empty.
struct GameLooks {
    WorldLooks world;
    InstancedId field{};                                            // the field's model, drawn once per meteor
    DrawItem startScreen, plainStartScreen, wonScreen, lostScreen;  // whole-window pictures
    DrawItem screenQuad;                                            // the filter passes' full-target quad
    TextureId glowMap{};                                            // where the walls glow
    ReplacementId duck{};  // the model the secret sequence puts in the field's place
    TextureId hudAtlas{};  // the heads-up display's letters and icons
};

class Gameplay {
public:
    // A new game on its start screen, its world laid out.
    explicit Gameplay(const GameLooks& looks = {});
    Gameplay(const Gameplay&) = delete;
    Gameplay& operator=(const Gameplay&) = delete;

    // A key event. The game takes what it asks for at once, so its state
    // reads the same between the key and the next frame as in that frame.
    void onKey(Key key, KeyAction action);
    // Escape was pressed.
    bool closeRequested() const { return keys_.closeRequested(); }

    // The state the next frame will show.
    GameState state() const;
    // Nothing moves by itself but the start screen's blink, the lives spheres'
    // turn and the clock: a screen, or a paused game.
    bool still() const { return state() != GameState::Running || keys_.switches().paused; }

    // The game's half of a frame of frameTime seconds (as measured): the
    // frame-rate report, then the screen's blink, or a running frame's
    // request for the duck, steps, finish line, win timer and camera; it ends
    // by filling frameView().
    void advance(double frameTime);
    // After the frame was drawn (or not): what it drew, for the report.
    void endFrame(const DrawCounts& drawn) { stats_.frameEnd(drawn); }

    // The picture is drawn into `window`, the game being configured for a
    // window of `configured`: the camera's aspect follows (aspectStretch in
    // game/Camera). Until told, the two agree.
    void setWindowSize(PixelSize window, PixelSize configured);

    // Running frames carry the heads-up display's data (FrameView::hud) from
    // now on, or no longer. Off in a new game.
    void showHud(bool shown) { hudShown_ = shown; }

    const World& world() const { return world_; }
    const Switches& switches() const { return keys_.switches(); }
    const PlayerInput& input() const { return keys_.input(); }
    const GameProgress& progress() const { return progress_; }
    // Where the free camera looks: the ship while it has not left it.
    Vec3 freeLookAt() const { return progress_.camera.lookAtPoint(world_.shipPosition()); }
    const FrameStats& frameStats() const { return stats_; }
    const FrameView& frameView() const { return view_; }
    bool showPlainScreen() const { return showPlainScreen_; }
    float winTimer() const { return winTimer_; }
    // Seconds the last frame spent in the steps of the rules; 0 when it took none.
    double lastUpdateSeconds() const { return updateSeconds_; }

private:
    void advanceScreen(GameState state);
    void advanceRunning();
    void checkFinishLine();
    void fillRunningView();

    GameLooks looks_;
    KeyHandler keys_;
    GameProgress progress_;
    FrameStats stats_;
    World world_;
    unsigned duckSwaps_ = 0;  // running frames that took a completed secret sequence

    double aspectStretch_ = 1.0;  // the window's proportions against the configured ones
    Mat4 cameraProjection_, cameraView_;
    Mat4 lightProjection_, lightView_;
    double frameTime_ = 0;  // the measured frame time, seconds
    double gameTime_ = 0;   // what of it the game advances: gameTimeOf(frameTime_)
    double updateSeconds_ = 0;
    FrameView view_;

    bool hudShown_ = false;
    HitMarks hitMarks_;

    float blinkTimer_ = 0;
    float winTimer_ = 0;
    bool showPlainScreen_ = true;
};
