#include "game/Gameplay.h"

#include "core/Console.h"
#include "game/Camera.h"
#include "game/DrawItems.h"
#include "world/Level.h"
#include "world/Steps.h"

#include <chrono>

Gameplay::Gameplay(const GameLooks& looks) : looks_(looks), world_(looks.world)
{
    cameraProjection_ = cameraProjection();
    lightProjection_ = lightProjection();
    lightView_ = lightViewAt(0);
}

void Gameplay::onKey(Key key, KeyAction action)
{
    keys_.onKey(key, action);
    applyRequests(progress_, world_, keys_.takeRequests());
}

void Gameplay::setWindowSize(PixelSize window, PixelSize configured)
{
    aspectStretch_ = aspectStretch(window, configured);
    cameraProjection_ = cameraProjection(aspectStretch_);
}

GameState Gameplay::state() const
{
    if (!progress_.started) return GameState::StartScreen;
    if (world_.ship().flight.lives == 0) return GameState::Lost;
    if (winTimer_ > level::wonScreenDelay) return GameState::Won;
    return GameState::Running;
}

void Gameplay::advance(double frameTime)
{
    frameTime_ = frameTime;
    gameTime_ = gameTimeOf(frameTime);
    updateSeconds_ = 0;
    // The report shows the frame as it was measured, a stall included.
    stats_.frameStart(frameTime, keys_.switches().showFrameRate);
    const GameState current = state();
    if (current == GameState::Running)
        advanceRunning();
    else
        advanceScreen(current);
}

void Gameplay::advanceScreen(GameState current)
{
    if (current == GameState::StartScreen) {
        // The blink keeps the clock's time: nothing is played on this screen.
        blinkTimer_ += static_cast<float>(frameTime_);
        if (blinkTimer_ > 1.0f) {
            showPlainScreen_ = !showPlainScreen_;
            blinkTimer_ = 0;
        }
    }
    DrawItem picture;
    switch (current) {
    case GameState::StartScreen: picture = showPlainScreen_ ? looks_.plainStartScreen : looks_.startScreen; break;
    case GameState::Lost: picture = looks_.lostScreen; break;
    case GameState::Won: picture = looks_.wonScreen; break;
    case GameState::Running: break;
    }
    view_.kind = FrameView::Kind::Screen;
    view_.screen = picture;
}

void Gameplay::advanceRunning()
{
    const Switches& switches = keys_.switches();
    // The duck is asked for in this frame's view: the renderer reads its
    // model before it draws the frame.
    if (progress_.duckSwapPending) {
        ++duckSwaps_;
        progress_.duckSwapPending = false;
    }

    if (switches.paused) {
        checkFinishLine();
        if (progress_.ended) winTimer_ += static_cast<float>(gameTime_);
    } else {
        // The rules advance in short steps however long the frame took, so a
        // slow frame plays as the same stretch of 60-fps frames would: no
        // rock is passed over, no turn overshoots. A frame of 1/60 s or less
        // is one step.
        const auto updateStart = std::chrono::steady_clock::now();
        const int steps = subSteps(gameTime_);
        const double step = gameTime_ / steps;
        // The win timer counts the steps from the one that finds the line
        // crossed: none of the frame before it, at any frame rate.
        int stepsAfterCrossing = 0;
        for (int i = 0; i < steps && world_.ship().flight.lives > 0; ++i) {
            checkFinishLine();
            if (progress_.ended) ++stepsAfterCrossing;
            // The free camera stays where the ship was when the chase stops.
            const bool chase = !switches.cameraMode && !progress_.ended;
            if (!chase) progress_.camera.leaveShip(world_.shipPosition());
            const PlayerInput& held = keys_.input();
            world_.step(step, {held.steerRight, held.steerLeft, held.steerUp, held.steerDown});
            if (chase) progress_.camera.rejoinShip();
        }
        if (stepsAfterCrossing > 0) winTimer_ += static_cast<float>(stepsAfterCrossing * step);
        updateSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - updateStart).count();
    }

    hitMarks_.frame(world_.ship().flight.lives, gameTime_);

    cameraProjection_ = cameraProjection(aspectStretch_);
    cameraView_ = cameraView(switches.cameraMode, progress_.ended, progress_.camera.offset, freeLookAt(),
                             world_.shipPosition(), cameraView_);
    world_.preparePicture(gameTime_, switches.cullingDisabled);

    fillRunningView();
    // The light's view follows the ship one frame late: this frame's shadow
    // is drawn and tested with the view the previous frame left.
    lightView_ = lightViewAt(world_.shipPosition().z);
}

void Gameplay::fillRunningView()
{
    const World& w = world_;
    FrameView& v = view_;
    v.kind = FrameView::Kind::Running;
    v.projection = cameraProjection_;
    v.view = cameraView_;
    v.lightProjection = lightProjection_;
    v.lightView = lightView_;
    v.lights = w.lights();
    v.switches = keys_.switches().render;

    v.items.clear();
    v.items.push_back(drawItemOf(w.sides(), DrawItem::Glow::Glows, true));
    v.items.push_back(drawItemOf(w.ground(), DrawItem::Glow::None, true));
    v.items.push_back(drawItemOf(w.ship(), DrawItem::Glow::Covers));
    for (const auto& meteor : w.band().crossingMeteors) v.items.push_back(drawItemOf(*meteor));
    v.instanced = instancedItemOf(w.field(), looks_.field);
    v.instanced.replacement = looks_.duck;
    v.instanced.replacementsAsked = duckSwaps_;
    v.overlay.clear();
    const LivesIndicator& lives = w.livesIndicator();
    for (std::size_t k = 0; k < lives.visibleMarkers(); ++k)
        v.overlay.push_back(drawItemOf(*lives.markers[k], DrawItem::Glow::Covers));
    v.screenQuad = looks_.screenQuad;
    v.glowMap = looks_.glowMap;
    v.hud = HudView{};
    if (hudShown_) {
        v.hud = hudView(w, keys_.switches(), progress_.ended, stats_, hitMarks_);
        v.hud.atlas = looks_.hudAtlas;
    }
}

void Gameplay::checkFinishLine()
{
    if (world_.finishLineCrossed()) {
        if (!progress_.ended) console::line("GAME END! Congratulations!");
        progress_.ended = true;
    }
}
