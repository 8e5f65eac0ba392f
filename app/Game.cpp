#include "app/Game.h"

#include "app/Camera.h"
#include "core/Console.h"
#include "render/FramePasses.h"
#include "render/Gl.h"
#include "render/ShaderInterface.h"
#include "render/ShaderProgram.h"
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
};
}  // namespace

Game::Game(const GameSettings& settings) : settings_(settings)
{
    projection_ = cameraProjection();
    view_ = Mat4();

    targets_.create(settings_);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    const char* const textureFiles[] = {
        "meteor.jpg", "meteor_NRM.jpg", "floor_11.jpg", "floor_11_NRM.jpg", "talvix2.jpg",
        "talvix2_NRM.jpg", "glowMap.jpg", "startScreen.jpg", "startScreen_noText.jpg",
        "win.jpg", "loose.jpg", "duck.png",
    };
    for (std::size_t i = 0; i < textures_.size(); ++i) {
        textures_[i] = i == GlowMap ? std::make_unique<Texture>(textureFiles[i], "linear")
                                    : std::make_unique<Texture>(textureFiles[i]);
    }
    auto tex = [this](TextureSlot slot) { return textures_[slot].get(); };

    mainProgram_ = std::make_unique<ShaderProgram>("blinphong.vert", "blinphong.frag");
    const ShaderProgram* program = mainProgram_.get();
    const Mat4 identity;

    ship_ = std::make_unique<Ship>(identity, program, tex(ShipDiffuse), tex(ShipNormals));

    auto object = [&](const char* file, const Texture* diffuse, const Texture* normals) {
        return std::make_unique<SceneObject>(file, 1.0f, identity, program, diffuse, normals);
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

    meteors_ = std::make_unique<Meteor>(program, tex(MeteorDiffuse), tex(MeteorNormals), rand_);
    livesIndicator_ = std::make_unique<LivesIndicator>(ship_.get(), program);

    levelSides_->translate(level::sidesPlacement.x, level::sidesPlacement.y, level::sidesPlacement.z);
    levelGround_->translate(level::groundPlacement.x, level::groundPlacement.y, level::groundPlacement.z);
    ship_->translate(level::shipStart.x, level::shipStart.y, level::shipStart.z);

    band_ = std::make_unique<CrossingMeteors>(program, tex(MeteorDiffuse), tex(MeteorNormals), rand_);

    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);

    lightProjection_ = toMat4(ortho(-22, 22, -4, 180, -10, 100));
    lightView_ = lightViewAt(0);

    glClearColor(0, 0, 0, 0);
}

// Members are destroyed in reverse order of declaration: every object goes
// before the program and the textures it points to, and all of it before the
// platform terminates the context.
Game::~Game() = default;

GameState Game::state() const
{
    if (!modes_.gameStarted) return GameState::StartScreen;
    if (ship_->lives == 0) return GameState::Lost;
    if (winTimer_ > level::wonScreenDelay) return GameState::Won;
    return GameState::Running;
}

void Game::frame(double frameTime)
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    frameTime_ = frameTime;
    stats_.frameStart(frameTime, modes_.showFrameRate, meteorsDrawnCount);

    timings_ = FrameTimings{};
    const GameState current = state();
    if (current == GameState::Running)
        runningFrame();
    else
        drawScreen(current);
}

void Game::endFrame() { stats_.frameEnd(drawnObjectCount); }

void Game::drawScreen(GameState current)
{
    if (current == GameState::StartScreen) {
        blinkTimer_ += static_cast<float>(frameTime_);
        if (blinkTimer_ > 1.0f) {
            showPlainScreen_ = !showPlainScreen_;
            blinkTimer_ = 0;
        }
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, settings_.width, settings_.height);
    gl::setInt(mainProgram_->program, "pass", static_cast<int>(PassId::ScreenImage));

    switch (current) {
    case GameState::StartScreen:
        (showPlainScreen_ ? plainStartScreenPlane_ : startScreenPlane_)->draw();
        break;
    case GameState::Lost: losePlane_->draw(); break;
    case GameState::Won: winPlane_->draw(); break;
    case GameState::Running: break;
    }
}

void Game::runningFrame()
{
    const GLuint program = mainProgram_->program;
    if (modes_.duckSwapRequested) {
        meteors_->loadModel("duck.obj", mainProgram_.get(), textures_[DuckColours].get(),
                            textures_[DuckColours].get());
        modes_.duckSwapRequested = false;
    }
    if (modes_.normalMappingDisabled != lastNoNormalsSent_) {
        gl::setInt(program, "nonormals", modes_.normalMappingDisabled ? 1 : 0);
        lastNoNormalsSent_ = modes_.normalMappingDisabled;
    }
    glPolygonMode(GL_FRONT_AND_BACK, modes_.wireframe ? GL_LINE : GL_FILL);

    if (ship_->probeZ <= level::finishLineZ) {
        if (!modes_.gameEnded) console::line("GAME END! Congratulations!");
        modes_.gameEnded = true;
    }

    if (!modes_.paused) {
        const auto updateStart = std::chrono::steady_clock::now();
        update();
        timings_.update = secondsSince(updateStart);
    }
    if (modes_.gameEnded) winTimer_ += static_cast<float>(frameTime_);

    projection_ = cameraProjection();
    view_ = cameraView(modes_, shipPosition_);

    const auto drawStart = std::chrono::steady_clock::now();
    drawPasses(FrameContent::Everything);
    timings_.draw = secondsSince(drawStart);
}

void Game::drawPasses(FrameContent content)
{
    const FrameObjects objects{*mainProgram_, *textures_[GlowMap], *levelSides_, *levelGround_,
                               *screenQuad_,   *ship_,              *meteors_,    *band_,
                               *livesIndicator_};
    FrameParams params{settings_, modes_, projection_, view_, lightProjection_, shipPosition_, frameTime_};
    params.content = content;
    params.afterPass = passProbe_ ? &passProbe_ : nullptr;
    drawRunningFrame(targets_, objects, params, lightView_);
}

void Game::drawFloorFrame()
{
    glUseProgram(mainProgram_->program);
    drawPasses(FrameContent::PassesOnly);
}

void Game::update()
{
    const GLuint program = mainProgram_->program;

    // The side lamps keep 20 units ahead of the ship; light mode shifts them sideways.
    const float shipZ = ship_->translationMatrix.translation().z;
    lights_[1].z = shipZ - 20;
    lights_[2].z = shipZ - 20;
    lights_[1].x -= modes_.lightShiftX;
    lights_[2].x += modes_.lightShiftX;
    modes_.lightShiftX = 0;
    for (int i = 0; i < 3; ++i)
        gl::setVec4(program, ("lights[" + std::to_string(i) + "]").c_str(), lights_[static_cast<std::size_t>(i)]);

    const FlightInputs inputs{modes_.steerRight, modes_.steerLeft, modes_.steerUp, modes_.steerDown,
                              modes_.forwardSpeed};
    ship_->updateFlight(inputs, static_cast<float>(frameTime_));

    const int hit = hitTest(*ship_, meteors_->centres);
    if (hit != -1) {
        meteors_->parkMeteor(static_cast<unsigned>(hit));
        modes_.forwardSpeed = speedAfterHit(modes_.forwardSpeed);
    }

    meteors_->update(frameTime_);
    band_->step(frameTime_, ship_->probeZ);

    Vec4& t = ship_->translationMatrix[3];
    t.x = std::clamp(t.x, -15.0f, 15.0f);
    t.y = std::clamp(t.y, -15.0f, 8.0f);
    shipPosition_ = {t.x, t.y, t.z};

    if (!modes_.cameraMode && !modes_.gameEnded) modes_.cameraTarget = shipPosition_;
}
