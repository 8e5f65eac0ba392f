#include "app/Game.h"

#include "app/Camera.h"
#include "app/DrawItems.h"
#include "app/FieldModel.h"
#include "core/Console.h"
#include "render/Renderer.h"
#include "world/Collision.h"
#include "world/Level.h"
#include "world/World.h"

#include <chrono>
#include <string>

namespace {
double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The textures start-up loads, in this order: the pixel budget of all
// textures goes to the first asked, and a bad file's lines always come in
// the same order.
const std::vector<Renderer::TextureRequest> startupTextures = {
    {"meteor.jpg"}, {"meteor_NRM.jpg"}, {"floor_11.jpg"}, {"floor_11_NRM.jpg"}, {"talvix2.jpg"},
    {"talvix2_NRM.jpg"}, {"glowMap.jpg", MinFilter::Linear}, {"startScreen.jpg"}, {"startScreen_noText.jpg"},
    {"win.jpg"}, {"loose.jpg"}, {"duck.png"}, {LivesIndicator::diffuseTexture}, {LivesIndicator::normalTexture},
};

// The plane over the whole window with its textures; a picture is its own normal map.
DrawItem screenItem(Renderer& renderer, const char* diffuse, const char* normals = nullptr)
{
    return {&renderer.mesh("plane.obj", 1.0f), &renderer.texture(diffuse),
            &renderer.texture(normals ? normals : diffuse), Mat4(), DrawItem::Glow::None, false};
}
}  // namespace

Game::Game(const GameSettings& settings)
{
    cameraProjection_ = cameraProjection();
    renderer_ = std::make_unique<Renderer>(settings, startupTextures, "blinphong.vert", "blinphong.frag");
    Renderer& r = *renderer_;

    auto look = [&r](const char* model, float scale, const char* diffuse, const char* normals,
                     ModelRole role = ModelRole::Object) {
        return ObjectLook{&r.mesh(model, scale, role), &r.texture(diffuse), &r.texture(normals)};
    };
    // Meshes load in this order, each once.
    WorldLooks looks;
    looks.ship = look(Ship::model, 1.0f, "talvix2.jpg", "talvix2_NRM.jpg");
    looks.sides = look(level::sidesModel, 1.0f, "floor_11.jpg", "floor_11_NRM.jpg");
    looks.ground = look(level::groundModel, 1.0f, "floor_11.jpg", "floor_11_NRM.jpg");
    screenQuad_ = screenItem(r, "floor_11.jpg", "floor_11_NRM.jpg");
    startScreen_ = screenItem(r, "startScreen.jpg");
    plainStartScreen_ = screenItem(r, "startScreen_noText.jpg");
    wonScreen_ = screenItem(r, "win.jpg");
    lostScreen_ = screenItem(r, "loose.jpg");
    // The field's model is read before the world lays out its meteors.
    MeshData meteorModel = importFieldModel(Meteor::model);
    looks.field = {nullptr, &r.texture("meteor.jpg"), &r.texture("meteor_NRM.jpg")};
    looks.livesMarker = look(LivesIndicator::model, LivesIndicator::modelScale, LivesIndicator::diffuseTexture,
                             LivesIndicator::normalTexture);
    looks.bandMeteor =
        look(CrossingMeteors::model, CrossingMeteors::modelScale, "meteor.jpg", "meteor_NRM.jpg", ModelRole::Meteor);
    glowMap_ = &r.texture("glowMap.jpg", MinFilter::Linear);
    duckColours_ = &r.texture("duck.png");

    world_ = std::make_unique<World>(looks);
    fieldMesh_ = std::make_unique<InstancedMesh>(std::move(meteorModel), r.programs().meshLayout(),
                                                 world_->field().visibleMatrices);
    progress_.cameraTarget = world_->shipPosition();

    lightProjection_ = lightProjection();
    lightView_ = lightViewAt(0);
}

// Members are destroyed in reverse order of declaration: the field's mesh and
// the world go before the renderer whose meshes and textures they point to,
// and all of it before the platform terminates the context.
Game::~Game() = default;

void Game::onKey(Key key, KeyAction action)
{
    keys_.onKey(key, action);
    applyRequests(progress_, keys_.takeRequests());
}

GameState Game::state() const
{
    if (!progress_.started) return GameState::StartScreen;
    if (world_->ship().lives == 0) return GameState::Lost;
    if (winTimer_ > level::wonScreenDelay) return GameState::Won;
    return GameState::Running;
}

void Game::frame(double frameTime)
{
    timings_ = FrameTimings{};
    const bool running = state() == GameState::Running;
    advance(frameTime);
    const auto drawStart = std::chrono::steady_clock::now();
    draw();
    if (running) timings_.draw = secondsSince(drawStart);
}

void Game::advance(double frameTime)
{
    frameTime_ = frameTime;
    gameTime_ = gameTimeOf(frameTime);
    // The report shows the frame as it was measured, a stall included.
    stats_.frameStart(frameTime, keys_.switches().showFrameRate);
    const GameState current = state();
    if (current == GameState::Running)
        advanceRunning();
    else
        advanceScreen(current);
}

void Game::draw()
{
    drawn_ = renderer_->draw(view_, FrameContent::Everything, passProbe_ ? &passProbe_ : nullptr);
}

DrawCounts Game::drawView(const FrameView& view) const
{
    return renderer_->draw(view);
}

void Game::endFrame() { stats_.frameEnd(drawn_); }

DrawCounts Game::drawFloorFrame()
{
    return renderer_->draw(view_, FrameContent::PassesOnly, passProbe_ ? &passProbe_ : nullptr);
}

DrawCounts Game::drawFlatFrame(const FrameView& view)
{
    return renderer_->drawFlat(view, passProbe_ ? &passProbe_ : nullptr);
}

void Game::advanceScreen(GameState current)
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
    case GameState::StartScreen: picture = showPlainScreen_ ? plainStartScreen_ : startScreen_; break;
    case GameState::Lost: picture = lostScreen_; break;
    case GameState::Won: picture = wonScreen_; break;
    case GameState::Running: break;
    }
    view_.kind = FrameView::Kind::Screen;
    view_.screen = picture;
}

void Game::advanceRunning()
{
    const Switches& switches = keys_.switches();
    if (progress_.duckSwapPending) {
        replaceFieldModel(world_->field(), *fieldMesh_, "duck.obj", renderer_->programs().meshLayout(), duckColours_,
                          duckColours_);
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
        for (int i = 0; i < steps && world_->ship().lives > 0; ++i) {
            checkFinishLine();
            if (progress_.ended) ++stepsAfterCrossing;
            const PlayerInput& held = keys_.input();
            const FlightInputs inputs{held.steerRight, held.steerLeft, held.steerUp, held.steerDown,
                                      progress_.forwardSpeed};
            // The lamps' shift asked for is taken by this step.
            if (world_->step(step, inputs, progress_.lightShiftX))
                progress_.forwardSpeed = speedAfterHit(progress_.forwardSpeed);
            progress_.lightShiftX = 0;
            if (!switches.cameraMode && !progress_.ended) progress_.cameraTarget = world_->shipPosition();
        }
        if (stepsAfterCrossing > 0) winTimer_ += static_cast<float>(stepsAfterCrossing * step);
        timings_.update = secondsSince(updateStart);
    }

    cameraProjection_ = cameraProjection();
    cameraView_ = cameraView(switches.cameraMode, progress_.ended, switches.cameraOffset, progress_.cameraTarget,
                             world_->shipPosition());
    world_->preparePicture(gameTime_, progress_.forwardSpeed, switches.cullingDisabled);

    fillRunningView();
    // The light's view follows the ship one frame late: this frame's shadow
    // is drawn and tested with the view the previous frame left.
    lightView_ = lightViewAt(world_->shipPosition().z);
}

void Game::fillRunningView()
{
    const World& w = *world_;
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
    v.instanced = instancedItemOf(w.field(), *fieldMesh_);
    v.overlay.clear();
    const LivesIndicator& lives = w.livesIndicator();
    for (std::size_t k = 0; k < lives.visibleMarkers(); ++k)
        v.overlay.push_back(drawItemOf(*lives.markers[k], DrawItem::Glow::Covers));
    v.screenQuad = screenQuad_;
    v.glowMap = glowMap_;
}

void Game::checkFinishLine()
{
    if (world_->finishLineCrossed()) {
        if (!progress_.ended) console::line("GAME END! Congratulations!");
        progress_.ended = true;
    }
}
