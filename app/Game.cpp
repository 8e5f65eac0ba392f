#include "app/Game.h"

#include "core/AssetFiles.h"
#include "render/Renderer.h"

#include <chrono>
#include <vector>

namespace {

// The textures start-up loads, in this order: the pixel budget of all
// textures goes to the first asked, and a bad file's lines always come in
// the same order.
const std::vector<Renderer::TextureRequest> startupTextures = {
    {assetfiles::meteorTexture},
    {assetfiles::meteorNormals},
    {assetfiles::levelTexture},
    {assetfiles::levelNormals},
    {assetfiles::shipTexture},
    {assetfiles::shipNormals},
    {assetfiles::glowMap, MinFilter::Linear},
    {assetfiles::startScreen},
    {assetfiles::plainStartScreen},
    {assetfiles::wonScreen},
    {assetfiles::lostScreen},
    {assetfiles::duckTexture},
    {assetfiles::livesSphereTexture},
    {assetfiles::livesSphereNormals},
};

// The plane over the whole window with its textures; a picture is its own normal map.
DrawItem screenItem(LookRegistry& looks, const char* diffuse, const char* normals = nullptr)
{
    return {looks.mesh(assetfiles::screenModel, 1.0f),
            looks.texture(diffuse),
            looks.texture(normals ? normals : diffuse),
            Mat4(),
            DrawItem::Glow::None,
            false};
}

}  // namespace

Game::Game(const GameSettings& settings) : Game(settings, settings.windowSize()) {}

Game::Game(const GameSettings& settings, PixelSize window, RenderScaleChoice scale, bool hud) :
    configured_(settings.windowSize()),
    hud_(hud)
{
    GameSettings drawn = settings;
    if (!window.empty()) {
        drawn.width = window.width;
        drawn.height = window.height;
    }
    renderer_ = std::make_unique<Renderer>(drawn, startupTextures, "blinphong.vert", "blinphong.frag", scale);
    LookRegistry& r = renderer_->looks();

    auto look = [&r](const char* model, float scale, const char* diffuse, const char* normals,
                     ModelRole role = ModelRole::Object) {
        return ObjectLook{r.mesh(model, scale, role), r.texture(diffuse), r.texture(normals)};
    };
    // Meshes load in this order, each once.
    GameLooks looks;
    looks.world.ship = look(assetfiles::shipModel, 1.0f, assetfiles::shipTexture, assetfiles::shipNormals);
    looks.world.sides = look(assetfiles::levelSidesModel, 1.0f, assetfiles::levelTexture, assetfiles::levelNormals);
    looks.world.ground = look(assetfiles::levelGroundModel, 1.0f, assetfiles::levelTexture, assetfiles::levelNormals);
    looks.screenQuad = screenItem(r, assetfiles::levelTexture, assetfiles::levelNormals);
    looks.startScreen = screenItem(r, assetfiles::startScreen);
    looks.plainStartScreen = screenItem(r, assetfiles::plainStartScreen);
    looks.wonScreen = screenItem(r, assetfiles::wonScreen);
    looks.lostScreen = screenItem(r, assetfiles::lostScreen);
    looks.field = r.instancedModel(assetfiles::meteorModel, MeteorField::modelScale,
                                   r.texture(assetfiles::meteorTexture), r.texture(assetfiles::meteorNormals));
    looks.world.livesMarker = look(assetfiles::livesSphereModel, LivesIndicator::modelScale,
                                   assetfiles::livesSphereTexture, assetfiles::livesSphereNormals);
    looks.world.bandMeteor = look(assetfiles::meteorModel, CrossingMeteors::modelScale, assetfiles::meteorTexture,
                                  assetfiles::meteorNormals, ModelRole::Meteor);
    looks.glowMap = r.texture(assetfiles::glowMap, MinFilter::Linear);
    // The secret sequence puts the duck in the field's place, drawn with its picture as both maps.
    const TextureId duck = r.texture(assetfiles::duckTexture);
    // Read each time the secret sequence asks for it, at the field's scale.
    looks.duck = r.replacement(assetfiles::duckModel, MeteorField::modelScale, duck, duck);

    if (hud) {
        // Loaded after everything the game draws without it, so that without
        // it nothing changes. Filtered linearly, without mipmaps: on a window
        // of 600 lines or more no letter is drawn below half its size in the
        // atlas, where that reads as well as mipmapping at far less cost.
        looks.hudAtlas = r.texture(assetfiles::hudAtlas, MinFilter::Linear);
        renderer_->looks().makeHudOverlay(looks.hudAtlas);
    }

    gameplay_ = std::make_unique<Gameplay>(looks);
    gameplay_->showHud(hud);
    gameplay_->setWindowSize(renderer_->settings().windowSize(), configured_);
}

// Members are destroyed in reverse order of declaration: the game goes
// before the renderer, and all of it before the platform terminates the
// context.
Game::~Game() = default;

void Game::frame(double frameTime)
{
    timings_ = FrameTimings{};
    const bool running = state() == GameState::Running;
    advance(frameTime);
    timings_.update = gameplay_->lastUpdateSeconds();
    const auto drawStart = std::chrono::steady_clock::now();
    draw();
    if (running) timings_.draw = std::chrono::duration<double>(std::chrono::steady_clock::now() - drawStart).count();
}

bool Game::frameIfChanged(double frameTime)
{
    timings_ = FrameTimings{};
    advance(frameTime);
    timings_.update = gameplay_->lastUpdateSeconds();
    const FrameView& view = gameplay_->frameView();
    if (view.kind == FrameView::Kind::Screen && view.screen.diffuse == shownScreen_) {
        // The picture left in the window is this frame's one draw: drawn_
        // keeps the counts of the frame that drew it.
        drewRunning_ = false;
        return false;
    }
    draw();
    return true;
}

void Game::draw()
{
    const FrameView& view = gameplay_->frameView();
    drawn_ = renderer_->draw(view, FrameContent::Everything, passProbe_ ? &passProbe_ : nullptr);
    if (view.kind == FrameView::Kind::Screen)
        shownScreen_ = view.screen.diffuse;
    else
        shownScreen_.reset();
    drewRunning_ = view.kind == FrameView::Kind::Running;
}

void Game::frameTook(double seconds)
{
    // A paused game waits for events between its frames: only a frame that
    // drew the moving game says what a frame costs.
    if (drewRunning_ && !still()) renderer_->frameTook(seconds);
}

DrawCounts Game::drawView(const FrameView& view) { return renderer_->draw(view); }

void Game::resize(PixelSize window)
{
    if (window.empty() || window == renderer_->settings().windowSize()) return;
    renderer_->resize(window);
    gameplay_->setWindowSize(window, configured_);
    pictureLost();
}

DrawCounts Game::drawFloorFrame()
{
    return renderer_->draw(gameplay_->frameView(), FrameContent::PassesOnly, passProbe_ ? &passProbe_ : nullptr);
}

DrawCounts Game::drawFlatFrame(const FrameView& view)
{
    return renderer_->drawFlat(view, passProbe_ ? &passProbe_ : nullptr);
}
