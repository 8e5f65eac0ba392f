#include "app/Game.h"

#include "app/Camera.h"
#include "app/DrawItems.h"
#include "app/FieldModel.h"
#include "core/Console.h"
#include "render/Gl.h"
#include "render/ModelMeshes.h"
#include "render/PassPrograms.h"
#include "render/Texture.h"
#include "scene/SceneObject.h"
#include "scene/Ship.h"
#include "world/Collision.h"
#include "world/CrossingMeteors.h"
#include "world/Level.h"
#include "world/LivesIndicator.h"
#include "world/Meteor.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

namespace {
double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The game's textures, in the order they are loaded.
enum TextureSlot {
    MeteorDiffuse, MeteorNormals, FloorDiffuse, FloorNormals, ShipDiffuse, ShipNormals,
    GlowMap, StartScreen, StartScreenNoText, WonScreen, LostScreen, DuckColours,
    LivesDiffuse, LivesNormals,  // loaded with the lives indicator, later in start-up
};

// The meteor window around the ship when culling is on: this far behind, and this far ahead.
constexpr float cullBehind = 18.0f;
constexpr float cullAhead = 200.0f;

// The side lamps keep this far ahead of the ship along -z.
constexpr float lampsAhead = 20.0f;
}  // namespace

Game::Game(const GameSettings& settings) : settings_(settings)
{
    cameraProjection_ = cameraProjection();

    targets_.create(settings_);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    const char* const textureFiles[] = {
        "meteor.jpg", "meteor_NRM.jpg", "floor_11.jpg", "floor_11_NRM.jpg", "talvix2.jpg",
        "talvix2_NRM.jpg", "glowMap.jpg", "startScreen.jpg", "startScreen_noText.jpg",
        "win.jpg", "loose.jpg", "duck.png",
    };
    for (std::size_t i = 0; i <= DuckColours; ++i) {
        textures_[i] = i == GlowMap ? std::make_unique<Texture>(textureFiles[i], MinFilter::Linear)
                                    : std::make_unique<Texture>(textureFiles[i]);
    }
    auto tex = [this](TextureSlot slot) { return textures_[slot].get(); };

    programs_ = std::make_unique<PassPrograms>("blinphong.vert", "blinphong.frag");
    const ShaderProgram* program = &programs_->meshLayout();
    meshes_ = std::make_unique<ModelMeshes>(*program);

    ship_ = std::make_unique<Ship>(&meshes_->get(Ship::model, 1.0f), tex(ShipDiffuse), tex(ShipNormals));

    auto object = [&](const char* file, const Texture* diffuse, const Texture* normals) {
        return std::make_unique<SceneObject>(&meshes_->get(file, 1.0f), diffuse, normals);
    };
    levelSides_ = object(level::sidesModel, tex(FloorDiffuse), tex(FloorNormals));
    levelGround_ = object(level::groundModel, tex(FloorDiffuse), tex(FloorNormals));
    screenQuad_ = object("plane.obj", tex(FloorDiffuse), tex(FloorNormals));
    startScreenPlane_ = object("plane.obj", tex(StartScreen), tex(StartScreen));
    plainStartScreenPlane_ = object("plane.obj", tex(StartScreenNoText), tex(StartScreenNoText));
    winPlane_ = object("plane.obj", tex(WonScreen), tex(WonScreen));
    losePlane_ = object("plane.obj", tex(LostScreen), tex(LostScreen));

    lights_[0] = {0, 1, 0.1f, 0};        // the sun: a direction, straight above and slightly behind
    lights_[1] = {-20.8f, -5, -30, 1};   // two side lamps ahead of the ship
    lights_[2] = {20.8f, -5, -30, 1};

    // The field's model is read first, then the meteors are laid out.
    MeshData meteorModel = importFieldModel(Meteor::model);
    meteors_ = std::make_unique<Meteor>(tex(MeteorDiffuse), tex(MeteorNormals), rand_);
    fieldMesh_ = std::make_unique<InstancedMesh>(std::move(meteorModel), *program, meteors_->visibleMatrices);
    textures_[LivesDiffuse] = std::make_unique<Texture>(LivesIndicator::diffuseTexture);
    textures_[LivesNormals] = std::make_unique<Texture>(LivesIndicator::normalTexture);
    livesIndicator_ = std::make_unique<LivesIndicator>(
        ship_.get(), &meshes_->get(LivesIndicator::model, LivesIndicator::modelScale), tex(LivesDiffuse),
        tex(LivesNormals));

    levelSides_->translate(level::sidesPlacement.x, level::sidesPlacement.y, level::sidesPlacement.z);
    levelGround_->translate(level::groundPlacement.x, level::groundPlacement.y, level::groundPlacement.z);
    ship_->translate(level::shipStart.x, level::shipStart.y, level::shipStart.z);

    band_ = std::make_unique<CrossingMeteors>(&meshes_->get(CrossingMeteors::model, CrossingMeteors::modelScale,
                                                                ModelRole::Meteor),
                                              tex(MeteorDiffuse), tex(MeteorNormals), rand_);

    // The lamps, the ship's place and the camera's target as the first step
    // leaves them, so a game started paused shows the level it then plays.
    lights_[1].z = level::shipStart.z - lampsAhead;
    lights_[2].z = level::shipStart.z - lampsAhead;
    shipPosition_ = ship_->translationMatrix.translation();
    progress_.cameraTarget = shipPosition_;

    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);

    lightProjection_ = lightProjection();
    lightView_ = lightViewAt(0);

    glClearColor(0, 0, 0, 0);
}

// Members are destroyed in reverse order of declaration: every object goes
// before the program and the textures it points to, and all of it before the
// platform terminates the context.
Game::~Game() = default;

const ShaderProgram& Game::program() const { return programs_->meshLayout(); }

void Game::onKey(Key key, KeyAction action)
{
    keys_.onKey(key, action);
    applyRequests(progress_, keys_.takeRequests());
}


GameState Game::state() const
{
    if (!progress_.started) return GameState::StartScreen;
    if (ship_->lives == 0) return GameState::Lost;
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
    drawn_ = drawFrame(targets_, *programs_, settings_, view_, FrameContent::Everything,
                       passProbe_ ? &passProbe_ : nullptr);
}

DrawCounts Game::drawView(const FrameView& view) const
{
    return drawFrame(targets_, *programs_, settings_, view);
}

void Game::endFrame() { stats_.frameEnd(drawn_); }

DrawCounts Game::drawFloorFrame()
{
    return drawFrame(targets_, *programs_, settings_, view_, FrameContent::PassesOnly,
              passProbe_ ? &passProbe_ : nullptr);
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
    const SceneObject* picture = nullptr;
    switch (current) {
    case GameState::StartScreen:
        picture = (showPlainScreen_ ? plainStartScreenPlane_ : startScreenPlane_).get();
        break;
    case GameState::Lost: picture = losePlane_.get(); break;
    case GameState::Won: picture = winPlane_.get(); break;
    case GameState::Running: break;
    }
    view_.kind = FrameView::Kind::Screen;
    view_.screen = picture ? drawItemOf(*picture) : DrawItem{};
}

void Game::advanceRunning()
{
    const Switches& switches = keys_.switches();
    if (progress_.duckSwapPending) {
        replaceFieldModel(*meteors_, *fieldMesh_, "duck.obj", programs_->meshLayout(), textures_[DuckColours].get(),
                          textures_[DuckColours].get());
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
        for (int i = 0; i < steps && ship_->lives > 0; ++i) {
            checkFinishLine();
            if (progress_.ended) ++stepsAfterCrossing;
            update(step);
        }
        if (stepsAfterCrossing > 0) winTimer_ += static_cast<float>(stepsAfterCrossing * step);
        timings_.update = secondsSince(updateStart);
    }

    cameraProjection_ = cameraProjection();
    cameraView_ = cameraView(switches.cameraMode, progress_.ended, switches.cameraOffset, progress_.cameraTarget,
                             shipPosition_);

    // Once per drawn frame, paused or not: the picture's model matrices, the
    // markers' turn, the meteor window around the ship.
    ship_->refreshModelMatrix();
    levelSides_->refreshModelMatrix();
    levelGround_->refreshModelMatrix();
    band_->refreshModelMatrices();
    livesIndicator_->placeMarkers(gameTime_, progress_.forwardSpeed);
    meteors_->chooseInstances(switches.cullingDisabled, shipPosition_.z, cullBehind, cullAhead);

    fillRunningView();
    // The light's view follows the ship one frame late: this frame's shadow
    // is drawn and tested with the view the previous frame left.
    lightView_ = lightViewAt(shipPosition_.z);
}

void Game::fillRunningView()
{
    FrameView& v = view_;
    v.kind = FrameView::Kind::Running;
    v.projection = cameraProjection_;
    v.view = cameraView_;
    v.lightProjection = lightProjection_;
    v.lightView = lightView_;
    v.lights = lights_;
    v.switches = keys_.switches().render;

    v.items.clear();
    v.items.push_back(drawItemOf(*levelSides_, DrawItem::Glow::Glows, true));
    v.items.push_back(drawItemOf(*levelGround_, DrawItem::Glow::None, true));
    v.items.push_back(drawItemOf(*ship_, DrawItem::Glow::Covers));
    for (const auto& meteor : band_->crossingMeteors) v.items.push_back(drawItemOf(*meteor));
    v.instanced = instancedItemOf(*meteors_, *fieldMesh_);
    v.overlay.clear();
    for (std::size_t k = 0; k < livesIndicator_->visibleMarkers(); ++k)
        v.overlay.push_back(drawItemOf(*livesIndicator_->markers[k], DrawItem::Glow::Covers));
    v.screenQuad = drawItemOf(*screenQuad_);
    v.glowMap = textures_[GlowMap].get();
}

void Game::checkFinishLine()
{
    if (ship_->probeZ <= level::finishLineZ) {
        if (!progress_.ended) console::line("GAME END! Congratulations!");
        progress_.ended = true;
    }
}

void Game::update(double step)
{
    // The side lamps keep ahead of the ship; light mode shifts them sideways.
    const float shipZ = ship_->translationMatrix.translation().z;
    lights_[1].z = shipZ - lampsAhead;
    lights_[2].z = shipZ - lampsAhead;
    lights_[1].x -= progress_.lightShiftX;
    lights_[2].x += progress_.lightShiftX;
    progress_.lightShiftX = 0;

    const PlayerInput& held = keys_.input();
    const FlightInputs inputs{held.steerRight, held.steerLeft, held.steerUp, held.steerDown,
                              progress_.forwardSpeed};
    ship_->updateFlight(inputs, static_cast<float>(step));

    const int hit = collide(*ship_, meteors_->centres);
    if (hit != -1) {
        meteors_->parkMeteor(static_cast<unsigned>(hit));
        progress_.forwardSpeed = speedAfterHit(progress_.forwardSpeed);
    }

    meteors_->update(step);
    band_->step(step, ship_->probeZ);

    Vec4& t = ship_->translationMatrix[3];
    t.x = std::clamp(t.x, FlightBounds::minX, FlightBounds::maxX);
    t.y = std::clamp(t.y, FlightBounds::minY, FlightBounds::maxY);
    shipPosition_ = {t.x, t.y, t.z};

    if (!keys_.switches().cameraMode && !progress_.ended) progress_.cameraTarget = shipPosition_;
}
