#include "app/Game.h"

#include "app/FieldModel.h"
#include "core/HudAtlas.h"
#include "render/Renderer.h"
#include "world/Level.h"

#include <chrono>
#include <vector>

namespace {

// The textures start-up loads, in this order: the pixel budget of all
// textures goes to the first asked, and a bad file's lines always come in
// the same order.
const std::vector<Renderer::TextureRequest> startupTextures = {
    {"meteor.jpg"},
    {"meteor_NRM.jpg"},
    {"floor_11.jpg"},
    {"floor_11_NRM.jpg"},
    {"talvix2.jpg"},
    {"talvix2_NRM.jpg"},
    {"glowMap.jpg", MinFilter::Linear},
    {"startScreen.jpg"},
    {"startScreen_noText.jpg"},
    {"win.jpg"},
    {"loose.jpg"},
    {"duck.png"},
    {LivesIndicator::diffuseTexture},
    {LivesIndicator::normalTexture},
};

// The model the secret sequence puts in the field's place, drawn with its picture as both maps.
constexpr const char* duckModel = "duck.obj";
constexpr const char* duckTexture = "duck.png";

// The plane over the whole window with its textures; a picture is its own normal map.
DrawItem screenItem(Renderer& renderer, const char* diffuse, const char* normals = nullptr)
{
    return {&renderer.mesh("plane.obj", 1.0f),
            &renderer.texture(diffuse),
            &renderer.texture(normals ? normals : diffuse),
            Mat4(),
            DrawItem::Glow::None,
            false};
}

}  // namespace

Game::Game(const GameSettings& settings) : Game(settings, settings.windowSize()) {}

Game::Game(const GameSettings& settings, PixelSize window, RenderScaleChoice scale, bool hud) :
    configured_(settings.windowSize())
{
    GameSettings drawn = settings;
    if (!window.empty()) {
        drawn.width = window.width;
        drawn.height = window.height;
    }
    renderer_ = std::make_unique<Renderer>(drawn, startupTextures, "blinphong.vert", "blinphong.frag", scale);
    Renderer& r = *renderer_;

    auto look = [&r](const char* model, float scale, const char* diffuse, const char* normals,
                     ModelRole role = ModelRole::Object) {
        return ObjectLook{&r.mesh(model, scale, role), &r.texture(diffuse), &r.texture(normals)};
    };
    // Meshes load in this order, each once.
    GameLooks looks;
    looks.world.ship = look(Ship::model, 1.0f, "talvix2.jpg", "talvix2_NRM.jpg");
    looks.world.sides = look(level::sidesModel, 1.0f, "floor_11.jpg", "floor_11_NRM.jpg");
    looks.world.ground = look(level::groundModel, 1.0f, "floor_11.jpg", "floor_11_NRM.jpg");
    looks.screenQuad = screenItem(r, "floor_11.jpg", "floor_11_NRM.jpg");
    looks.startScreen = screenItem(r, "startScreen.jpg");
    looks.plainStartScreen = screenItem(r, "startScreen_noText.jpg");
    looks.wonScreen = screenItem(r, "win.jpg");
    looks.lostScreen = screenItem(r, "loose.jpg");
    // The field's model is read before the world lays out its meteors; its
    // mesh is built once they are laid out, in the place handed to the game.
    MeshData meteorModel = importFieldModel(MeteorField::model);
    fieldMesh_ = std::make_unique<InstancedMesh>();
    looks.fieldMesh = fieldMesh_.get();
    looks.world.field = {nullptr, &r.texture("meteor.jpg"), &r.texture("meteor_NRM.jpg")};
    looks.world.livesMarker = look(LivesIndicator::model, LivesIndicator::modelScale, LivesIndicator::diffuseTexture,
                                   LivesIndicator::normalTexture);
    looks.world.bandMeteor =
        look(CrossingMeteors::model, CrossingMeteors::modelScale, "meteor.jpg", "meteor_NRM.jpg", ModelRole::Meteor);
    looks.glowMap = &r.texture("glowMap.jpg", MinFilter::Linear);
    const Texture* duck = &r.texture(duckTexture);
    looks.duck = {nullptr, duck, duck};
    if (hud) {
        // Loaded after everything the game draws without it, so that without
        // it nothing changes.
        looks.hudOverlay = &r.hudOverlay();
        looks.hudAtlas = &r.texture(hudatlas::file);
    }

    gameplay_ = std::make_unique<Gameplay>(looks);
    gameplay_->showHud(hud);
    gameplay_->setWindowSize(renderer_->settings().windowSize(), configured_);
    *fieldMesh_ =
        InstancedMesh(std::move(meteorModel), r.programs().meshLayout(), gameplay_->world().field().visibleMatrices);
    gameplay_->setFieldModelSwap([this](const std::vector<Mat4>& instances) {
        return replaceFieldModel(*fieldMesh_, duckModel, renderer_->programs().meshLayout(), instances);
    });
}

// Members are destroyed in reverse order of declaration: the game and the
// field's mesh go before the renderer whose meshes and textures they point
// to, and all of it before the platform terminates the context.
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
    shownScreen_ = view.kind == FrameView::Kind::Screen ? view.screen.diffuse : nullptr;
    drewRunning_ = view.kind == FrameView::Kind::Running;
}

void Game::frameTook(double seconds)
{
    // A paused game waits for events between its frames: only a frame that
    // drew the moving game says what a frame costs.
    if (drewRunning_ && !still()) renderer_->frameTook(seconds);
}

DrawCounts Game::drawView(const FrameView& view) const { return renderer_->draw(view); }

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
