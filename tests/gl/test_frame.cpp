// A running frame of the whole game, drawn on the real context by the game's
// own frame code: what lands in each off-screen target and in the window, the
// start screen's orientation, and what each run-time switch changes.
// Pictures are compared with each other (changed pixels per region), never
// with stored images. Frames after the short flight use a frame time of 0, so
// nothing moves and two frames differ only by what a switch changed.

#include "GlContext.h"

#include "app/Game.h"
#include "core/AssetFiles.h"
#include "core/Console.h"
#include "core/HudAtlas.h"
#include "game/KeyHandler.h"
#include "render/HudOverlay.h"
#include "render/ImageFile.h"
#include "render/LookLibrary.h"
#include "render/PassPrograms.h"
#include "render/Renderer.h"
#include "render/ShaderProgram.h"
#include "render/Texture.h"
#include "scene/SceneObject.h"
#include "scene/Ship.h"
#include "world/MeteorField.h"
#include "world/World.h"

#include <FreeImage.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int width = testgl::windowWidth;
constexpr int height = testgl::windowHeight;

// RGBA8 pixels, rows bottom-up as GL gives them.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    const unsigned char* at(int x, int y) const
    {
        return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
    }
    bool rgbZero(int x, int y) const
    {
        const unsigned char* p = at(x, y);
        return p[0] == 0 && p[1] == 0 && p[2] == 0;
    }
};

Image windowImage()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return {width, height, testgl::readPixels(0, 0, width, height)};
}

Image colourTexture(GLuint texture)
{
    Image image;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &image.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &image.height);
    image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    return image;
}

struct DepthImage {
    int width = 0;
    int height = 0;
    std::vector<float> depth;
    float at(int x, int y) const
    {
        return depth[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// The compare mode of the shadow map does not apply to reading it back.
DepthImage depthTexture(GLuint texture)
{
    DepthImage image;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &image.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &image.height);
    image.depth.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, image.depth.data());
    return image;
}

double fractionWhere(const Image& image, const std::function<bool(const unsigned char*)>& test)
{
    std::size_t n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) n += test(image.at(x, y)) ? 1 : 0;
    return static_cast<double>(n) / (static_cast<double>(image.width) * image.height);
}

bool glows(const unsigned char* p) { return std::max({p[0], p[1], p[2]}) > 8; }

// Largest step in any colour channel between neighbouring pixels.
int steepestStep(const Image& image)
{
    int steepest = 0;
    for (int y = 0; y + 1 < image.height; ++y)
        for (int x = 0; x + 1 < image.width; ++x)
            for (int c = 0; c < 3; ++c) {
                const int here = image.at(x, y)[c];
                steepest = std::max(
                    {steepest, std::abs(here - image.at(x + 1, y)[c]), std::abs(here - image.at(x, y + 1)[c])});
            }
    return steepest;
}

Mat4 uniformMatrix(GLuint program, const char* name)
{
    Mat4 m;
    glGetUniformfv(program, glGetUniformLocation(program, name), m.data());
    return m;
}

GLint uniformInt(GLuint program, const char* name)
{
    GLint value = -1;
    glGetUniformiv(program, glGetUniformLocation(program, name), &value);
    return value;
}

// Window coordinates (x, y in 0..1 of the target, z the depth 0..1) of a world point.
Vec3 project(const Mat4& projection, const Mat4& view, Vec3 p)
{
    const Vec4 clip = projection * (view * Vec4{p.x, p.y, p.z, 1});
    return {(clip.x / clip.w) * 0.5f + 0.5f, (clip.y / clip.w) * 0.5f + 0.5f, (clip.z / clip.w) * 0.5f + 0.5f};
}

struct Box {
    int x0, y0, x1, y1;  // half-open, window pixels, y up
    bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

Box boxAround(int x, int y, int half) { return {x - half, y - half, x + half, y + half}; }

void press(Game& game, Key key)
{
    game.onKey(key, KeyAction::Press);
    game.onKey(key, KeyAction::Release);
}

void runFrame(Game& game, double frameTime)
{
    game.frame(frameTime);
    game.endFrame();
}

}  // namespace

// One game, started and flown a little, shared by the running-frame tests:
// building it and reaching a steady frame takes seconds on llvmpipe.
class RunningFrameTest : public GlTest {
protected:
    static void TearDownTestSuite()
    {
        game_.reset();
        testgl::resetState();
    }

    void SetUp() override
    {
        GlTest::SetUp();
        if (HasFatalFailure()) return;
        if (!game_) {
            testgl::ScopedWorkingDir runDir(TALVIX_RUN_DIR);
            game_ = std::make_unique<Game>(readGameSettings("config.cfg"));
            press(*game_, Key::Space);
            press(*game_, Key::Up);
            for (int i = 0; i < 3; ++i) runFrame(*game_, 1.0 / 30);
            press(*game_, Key::Down);  // and hold still from here on
            // One still frame here and one before every test: by then the
            // light's view, a frame behind, has caught up with the ship.
            runFrame(*game_, 0);
        }
        ASSERT_EQ(game_->state(), GameState::Running);
        ASSERT_EQ(game_->world().ship().flight.lives, 4);
        ASSERT_LT(game_->world().shipPosition().z, -5.0f) << "the ship has flown a little";
        runFrame(*game_, 0);
        testgl::drainErrors();
    }

    Game& game() { return *game_; }
    GLuint program() { return game_->renderer().programs().meshLayout().get(); }

    // Window pixel of the ship's origin, with the camera matrices the frame used.
    // The ship's origin sits just behind its exhausts (where the lives spheres
    // turn); its hull lies ahead of it, towards -z.
    static Vec3 hullMiddle(Vec3 origin) { return origin + Vec3{0, 0, -2}; }

    std::array<int, 2> onScreen(Vec3 world)
    {
        const Vec3 s =
            project(uniformMatrix(program(), "projectionMatrix"), uniformMatrix(program(), "viewMatrix"), world);
        return {static_cast<int>(s.x * width), static_cast<int>(s.y * height)};
    }

    console::Capture quiet_;  // the switches' console lines
    static std::unique_ptr<Game> game_;
};

std::unique_ptr<Game> RunningFrameTest::game_;

TEST_F(RunningFrameTest, ReducedTargetsStartEveryFrameFromZero)
{
    const RenderTargets& t = game().renderer().targets();
    const std::array<const RenderTarget*, 4> reduced = {&t.glowTarget, &t.filterTarget1, &t.filterTarget2,
                                                        &t.filterTarget3};
    // Opaque white first, so whatever the frame does not clear stays visible.
    glClearColor(1, 1, 1, 1);
    for (const RenderTarget* target : reduced) {
        glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer.get());
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glClearColor(0, 0, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    for (const RenderTarget* target : reduced)
        ASSERT_EQ(
            fractionWhere(colourTexture(target->texture.get()), [](const unsigned char* p) { return p[3] == 255; }),
            1.0);

    // In wireframe every pass draws only edges, so most of each target keeps the frame's clear.
    press(game(), Key::F3);
    runFrame(game(), 0);
    press(game(), Key::F3);

    const char* names[] = {"glowTarget", "filterTarget1", "filterTarget2", "filterTarget3"};
    for (std::size_t i = 0; i < reduced.size(); ++i) {
        const double cleared = fractionWhere(colourTexture(reduced[i]->texture.get()), [](const unsigned char* p) {
            return p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 0;
        });
        EXPECT_GT(cleared, 0.5) << names[i];
    }
    EXPECT_EQ(testgl::drainErrors(), 0);
}

TEST_F(RunningFrameTest, GlowSourceIsTheWallsAtTheSides)
{
    const Image source = colourTexture(game().renderer().targets().glowTarget.texture.get());
    const int w = source.width;
    const int h = source.height;
    int left = 0, right = 0, centre = 0;
    // Below the vanishing point the walls keep to the sides; the floor, the
    // ship and the near meteors fill the middle.
    for (int y = 0; y < h * 6 / 10; ++y)
        for (int x = 0; x < w; ++x) {
            const bool lit = glows(source.at(x, y));
            if (x < w / 5) left += lit;
            if (x >= w - w / 5) right += lit;
            if (x >= w * 35 / 100 && x < w * 65 / 100) centre += lit;
        }
    EXPECT_GT(left, 50);
    EXPECT_GT(right, 50);
    EXPECT_EQ(centre, 0);

    // Without the walls in view nothing glows at all.
    FrameView view = game().frameView();
    for (DrawItem& item : view.items)
        if (item.glow == DrawItem::Glow::Glows) item.model = translate(Mat4(), {0, 1000, 0}) * item.model;
    game().drawView(view);
    EXPECT_EQ(fractionWhere(colourTexture(game().renderer().targets().glowTarget.texture.get()), glows), 0.0);
}

TEST_F(RunningFrameTest, FilteredGlowIsWiderAndSofterThanItsSource)
{
    const Image source = colourTexture(game().renderer().targets().glowTarget.texture.get());
    const Image filtered = colourTexture(game().renderer().targets().filterTarget3.texture.get());
    const double sourceArea = fractionWhere(source, glows);
    ASSERT_GT(sourceArea, 0.0);
    EXPECT_GT(fractionWhere(filtered, glows), 1.5 * sourceArea);
    EXPECT_LT(steepestStep(filtered), steepestStep(source) / 2);
}

TEST_F(RunningFrameTest, FilteredGlowStaysNearItsSource)
{
    // The three filters reach 1.5 x 4 texels across, 1.5 x 4 down and
    // 1.2 x 4 diagonally, plus one texel of linear filtering each: no glow
    // can land further than 16 texels from a glowing source texel. Taps that
    // wrapped round the target's edges would carry the glow of the walls at
    // the bottom of the screen to its top.
    constexpr int reach = 16;
    const Image source = colourTexture(game().renderer().targets().glowTarget.texture.get());
    const Image filtered = colourTexture(game().renderer().targets().filterTarget3.texture.get());
    ASSERT_GT(fractionWhere(source, glows), 0.0);
    int stray = 0;
    for (int y = 0; y < filtered.height; ++y)
        for (int x = 0; x < filtered.width; ++x) {
            if (!glows(filtered.at(x, y))) continue;
            bool near = false;
            for (int sy = std::max(0, y - reach); sy <= std::min(source.height - 1, y + reach) && !near; ++sy)
                for (int sx = std::max(0, x - reach); sx <= std::min(source.width - 1, x + reach) && !near; ++sx)
                    near = glows(source.at(sx, sy));
            stray += !near;
        }
    EXPECT_EQ(stray, 0) << "glowing texels with no glowing source within " << reach;
}

TEST_F(RunningFrameTest, ShadowMapHoldsTheShipAndTheMeteorsFromAbove)
{
    const DepthImage map = depthTexture(game().renderer().targets().shadowMap.texture.get());
    ASSERT_EQ(testgl::drainErrors(), 0);
    const Mat4 projection = uniformMatrix(program(), "lightProjectionMatrix");
    const Mat4 view = uniformMatrix(program(), "lightViewMatrix");
    auto sample = [&](Vec3 p) { return map.at(static_cast<int>(p.x * map.width), static_cast<int>(p.y * map.height)); };

    // The ship's hull is right under the middle of the ship.
    const Vec3 ship = project(projection, view, hullMiddle(game().world().shipPosition()));
    ASSERT_TRUE(ship.x > 0 && ship.x < 1 && ship.y > 0 && ship.y < 1) << "ship outside the light's view";
    EXPECT_NEAR(sample(ship), ship.z, 0.01);

    // Wherever a meteor centre is in view, something at most a meteor's
    // radius below it (its underside, or a higher meteor) is in the map.
    const float radiusDepth = 2.2f / 110.0f;
    int inView = 0;
    for (const Vec3& centre : game().world().field().centres) {
        const Vec3 p = project(projection, view, centre);
        if (p.x < 0 || p.x >= 1 || p.y < 0 || p.y >= 1) continue;
        ++inView;
        EXPECT_LE(sample(p), p.z + radiusDepth) << "meteor at " << centre.x << ", " << centre.y << ", " << centre.z;
    }
    EXPECT_GT(inView, 20);

    // The rest is clear: the floor faces the light and is culled there.
    std::size_t clear = 0;
    for (float d : map.depth) clear += d == 1.0f ? 1 : 0;
    EXPECT_GT(static_cast<double>(clear) / static_cast<double>(map.depth.size()), 0.5);
}

TEST_F(RunningFrameTest, WindowHoldsAPicture)
{
    const Image picture = windowImage();
    EXPECT_EQ(testgl::drainErrors(), 0) << "reading the window back";
    std::set<unsigned> colours;
    std::size_t black = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = picture.at(x, y);
            colours.insert(unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2]);
            black += picture.rgbZero(x, y) ? 1 : 0;
        }
    EXPECT_GT(colours.size(), 20000u);
    EXPECT_LT(static_cast<double>(black) / (width * height), 0.2);
}

// The benchmark's floor: the same five passes with their clears, and not one draw.
TEST_F(RunningFrameTest, FloorFrameRunsEveryPassAndDrawsNothing)
{
    std::vector<std::string> passes;
    game().setPassProbe([&passes](const char* pass) { passes.emplace_back(pass); });
    std::vector<std::string> expected(frameSteps.size());
    std::transform(frameSteps.begin(), frameSteps.end(), expected.begin(), [](const FrameStep& s) { return s.name; });
    const auto allZero = [](const unsigned char* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 0; };

    runFrame(game(), 0);
    EXPECT_EQ(passes, expected) << "a running frame";
    EXPECT_LT(fractionWhere(windowImage(), allZero), 0.2) << "a running frame draws a picture";
    // Single draws the frame-rate line counts: walls, ship and four spheres in
    // the glow source, three filter quads, and walls, floor, ship, the band's 40
    // and the spheres in both the shadow and the scene.
    EXPECT_EQ(game().frameStats().drawnObjectCount, 6 + 3 + 2 * (3 + 40 + 4));

    passes.clear();
    const DrawCounts floor = game().drawFloorFrame();
    game().setPassProbe(nullptr);
    EXPECT_EQ(passes, expected) << "the floor";
    EXPECT_EQ(floor.objects, 0);
    EXPECT_EQ(floor.drewInstanced ? floor.instances : 0, 0);
    EXPECT_EQ(fractionWhere(windowImage(), allZero), 1.0) << "the window is cleared and nothing drawn on it";
    EXPECT_EQ(fractionWhere(colourTexture(game().renderer().targets().filterTarget3.texture.get()), allZero), 1.0);
    EXPECT_EQ(testgl::drainErrors(), 0);
}

namespace {

// What a frame leaves in the window and in the targets the scene reads.
struct FrameResult {
    Image window, glow, filtered;
    DepthImage shadow;
};

FrameResult frameResult(const RenderTargets& t)
{
    return {windowImage(), colourTexture(t.glowTarget.texture.get()), colourTexture(t.filterTarget3.texture.get()),
            depthTexture(t.shadowMap.texture.get())};
}

template <typename Pixels>
std::size_t differing(const Pixels& a, const Pixels& b)
{
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i] ? 1 : 0;
    return n;
}

// The frame's steps in the order of `names`.
FrameStepOrder inOrder(const std::array<const char*, frameSteps.size()>& names)
{
    FrameStepOrder order{};
    for (std::size_t i = 0; i < names.size(); ++i)
        for (const FrameStep& step : frameSteps)
            if (std::string(step.name) == names[i]) order[i] = step;
    return order;
}

// Every piece of GL state a pass sets, set to what no pass wants: a pass that
// takes any of it from the one before it shows in the picture.
void dirtyState(const Renderer& renderer)
{
    const RenderTarget& stray = renderer.targets().filterTarget1;
    glBindFramebuffer(GL_FRAMEBUFFER, stray.framebuffer.get());
    glViewport(0, 0, 1, 1);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT_AND_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(8, 8);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDisable(GL_MULTISAMPLE);
    glClearColor(1, 0, 1, 1);
    glClearDepth(0);
    for (GLenum unit : {GL_TEXTURE1, GL_TEXTURE4, GL_TEXTURE12}) {
        glActiveTexture(unit);
        glBindTexture(GL_TEXTURE_2D, stray.texture.get());
    }
    glBindSampler(0, renderer.programs().switchSamplers().get(TextureFilter::Nearest, MipmapMode::Off));
    glUseProgram(0);
}

}  // namespace

// No step relies on GL state that another left behind: the steps in another
// order that keeps each after the steps whose targets it reads, or after a
// context left in any state, draw the same pictures, pixel for pixel, at each
// kind of scene target (resolved straight into the window, resolved and
// scaled up, drawn small and scaled up), in wireframe too; so does a screen.
TEST_F(RunningFrameTest, StepsDrawTheSamePictureInAnyOrderTheirInputsAllow)
{
    const FrameStepOrder usual = frameSteps;
    const FrameStepOrder shadowBeforeGlow =
        inOrder({"clears", "shadow", "glow source", "glow filters", "scene", "upscale", "hud"});
    const FrameStepOrder shadowFirst =
        inOrder({"shadow", "clears", "glow source", "glow filters", "scene", "upscale", "hud"});
    const FrameStepOrder shadowInTheGlow =
        inOrder({"clears", "glow source", "shadow", "glow filters", "scene", "upscale", "hud"});
    for (const FrameStepOrder* order : {&shadowBeforeGlow, &shadowFirst, &shadowInTheGlow})
        for (const FrameStep& step : *order) ASSERT_NE(step.run, nullptr) << "a step name that frameSteps lacks";

    struct Case {
        const char* name;
        std::size_t quality;  // a step of qualitySteps
        const FrameStepOrder& order;
        bool dirty;      // drawn after dirtyState
        bool wireframe;  // the wireframe switch on
        bool screen;     // a whole-window picture, not a running frame
    };
    const Case cases[] = {
        {"shadow before the glow source", 0, shadowBeforeGlow, false, false, false},
        {"shadow first", 0, shadowFirst, false, false, false},
        {"shadow between the glow source and its filters", 0, shadowInTheGlow, false, false, false},
        {"after a dirty context", 0, usual, true, false, false},
        {"scaled up, shadow before the glow source, dirty", 1, shadowBeforeGlow, true, false, false},
        {"small, scaled up, in wireframe, dirty", 4, usual, true, true, false},
        {"small, scaled up, in wireframe, shadow first", 4, shadowFirst, false, true, false},
        {"a screen after a dirty context", 0, usual, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renderer& renderer = game().renderer();
        renderer.pinQuality(c.quality);
        FrameView view = game().frameView();
        view.switches.wireframe = c.wireframe;
        if (c.screen) {
            view.kind = FrameView::Kind::Screen;
            view.screen = view.screenQuad;
            view.screen.diffuse = view.items.front().diffuse;
        }
        const auto draw = [&](const FrameStepOrder& order) {
            drawFrame(renderer.targets(), renderer.programs(), renderer.looks(), view, FrameContent::Everything,
                      nullptr, order);
            return frameResult(renderer.targets());
        };
        const FrameResult expected = draw(usual);
        if (c.dirty) dirtyState(renderer);
        const FrameResult drawn = draw(c.order);
        EXPECT_EQ(differing(expected.window.rgba, drawn.window.rgba), 0u) << "window";
        EXPECT_GT(fractionWhere(drawn.window, [](const unsigned char* p) { return p[0] + p[1] + p[2] > 0; }), 0.05)
            << "a picture in the window";
        if (c.screen) continue;
        EXPECT_EQ(differing(expected.glow.rgba, drawn.glow.rgba), 0u) << "glow source";
        EXPECT_EQ(differing(expected.filtered.rgba, drawn.filtered.rgba), 0u) << "filtered glow";
        EXPECT_EQ(differing(expected.shadow.depth, drawn.shadow.depth), 0u) << "shadow map";
    }
    game().renderer().setScale(RenderScaleChoice{});
    EXPECT_EQ(testgl::drainErrors(), 0);
}

namespace {

// Where a picture comparison looks.
enum class Region { Nowhere, Everywhere, Floor, NearShip, AwayFromShip, ShipHull };

struct Regions {
    Box floor, nearShip, hull;
    bool contains(Region r, int x, int y) const
    {
        switch (r) {
        case Region::Nowhere: return false;
        case Region::Everywhere: return true;
        case Region::Floor: return floor.contains(x, y);
        case Region::NearShip: return nearShip.contains(x, y);
        case Region::AwayFromShip: return !nearShip.contains(x, y);
        case Region::ShipHull: return hull.contains(x, y);
        }
        return false;
    }
};

struct Changes {
    std::size_t changed = 0;
    std::size_t pixels = 0;
    double fraction() const { return pixels ? static_cast<double>(changed) / static_cast<double>(pixels) : 0.0; }
};

Changes compare(const Image& a, const Image& b, const Regions& regions, Region region)
{
    Changes c;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (!regions.contains(region, x, y)) continue;
            ++c.pixels;
            const unsigned char* p = a.at(x, y);
            const unsigned char* q = b.at(x, y);
            bool differs = false;
            for (int ch = 0; ch < 3; ++ch) differs = differs || std::abs(p[ch] - q[ch]) > 2;
            c.changed += differs ? 1 : 0;
        }
    return c;
}

// The game as it stood in the still frame, before any switch.
struct Before {
    std::array<Vec4, 3> lights;
    int meteorsDrawn;
};

using Effect = std::function<void(const Game&, const Before&)>;

// The scene samples the floor and walls through the switches' sampler; their
// texture keeps its own filter, and the frame leaves no sampler bound.
Effect floorSampledWith(GLint expected)
{
    return [expected](const Game& game, const Before&) {
        const RenderSwitches& s = game.frameView().switches;
        const GLuint sampler = game.renderer().programs().switchSamplers().get(s.textureFilter, s.mipmapMode);
        GLint filter = 0;
        glGetSamplerParameteriv(sampler, GL_TEXTURE_MIN_FILTER, &filter);
        EXPECT_EQ(filter, expected) << "minifying filter the floor and walls are drawn with";
        EXPECT_EQ(testgl::texParameter(game.renderer().looks().textureOf(game.world().ground().texture)->get(),
                                       GL_TEXTURE_MIN_FILTER),
                  GL_LINEAR_MIPMAP_LINEAR)
            << "the floor and wall texture's own filter";
        glActiveTexture(GL_TEXTURE0);
        GLint bound = -1;
        glGetIntegerv(GL_SAMPLER_BINDING, &bound);
        EXPECT_EQ(bound, 0) << "the frame leaves unit 0 to its texture's own sampling";
    };
}

Effect uniformIs(const char* name, GLint expected)
{
    return [name, expected](const Game& game, const Before&) {
        EXPECT_EQ(uniformInt(game.renderer().programs().meshLayout().get(), name), expected) << "uniform " << name;
    };
}

// The pass whose program the frame left current: the last one it drew.
int lastPass(const Game& game)
{
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    const std::optional<PassId> pass = game.renderer().programs().passOf(static_cast<GLuint>(current));
    return pass ? static_cast<int>(*pass) : -1;
}

Effect lastPassIs(PassId expected)
{
    return [expected](const Game& game, const Before&) {
        EXPECT_EQ(lastPass(game), static_cast<int>(expected)) << "the last pass drawn";
    };
}

}  // namespace

TEST_F(RunningFrameTest, EachSwitchChangesThePictureWhereItShould)
{
    struct Case {
        const char* name;
        std::vector<Key> on;   // pressed to switch it on
        std::vector<Key> off;  // pressed to switch back
        Region changes;        // where the picture must change ...
        double minChanged;     // ... in at least this fraction of the region
        Region unchanged;      // where it must stay as it was
        Effect effect;         // the switch's own effect besides the picture
    };
    const std::vector<Case> cases = {
        {"nothing pressed", {}, {}, Region::Nowhere, 0, Region::Everywhere, nullptr},
        {"F3 wireframe",
         {Key::F3},
         {Key::F3},
         Region::Everywhere,
         0.5,
         Region::Nowhere,
         [](const Game& game, const Before&) {
             // The filter passes draw only the screen quad's edges.
             const GLuint filtered = game.renderer().targets().filterTarget3.texture.get();
             EXPECT_LT(fractionWhere(colourTexture(filtered), glows), 0.05);
         }},
        {"F4 nearest texels",
         {Key::F4},
         {Key::F4},
         Region::Floor,
         0.05,
         Region::ShipHull,
         floorSampledWith(GL_NEAREST_MIPMAP_LINEAR)},
        {"F5 mipmaps off",
         {Key::F5},
         {Key::F5, Key::F5},
         Region::Floor,
         0.05,
         Region::ShipHull,
         floorSampledWith(GL_LINEAR)},
        {"F5 F5 nearest mipmap",
         {Key::F5, Key::F5},
         {Key::F5},
         Region::Floor,
         0.01,
         Region::ShipHull,
         floorSampledWith(GL_LINEAR_MIPMAP_NEAREST)},
        {"F8 culling off",
         {Key::F8},
         {Key::F8},
         Region::Everywhere,
         0.001,
         Region::NearShip,
         [](const Game& game, const Before& before) {
             EXPECT_LT(before.meteorsDrawn, static_cast<int>(meteorCountInField));
             EXPECT_EQ(game.frameStats().meteorsDrawnCount, static_cast<int>(meteorCountInField));
         }},
        {"F9 transparency off",
         {Key::F9},
         {Key::F9},
         Region::NearShip,
         0.002,
         Region::AwayFromShip,
         lastPassIs(PassId::IndicatorOpaque)},
        {"F10 light mode, 1 three times",
         {Key::F10, Key::Num1, Key::Num1, Key::Num1},
         {Key::Num2, Key::Num2, Key::Num2, Key::F10},
         Region::Everywhere,
         0.05,
         Region::Nowhere,
         [](const Game& game, const Before& before) {
             EXPECT_NEAR(game.world().lights()[1].x, before.lights[1].x - 0.3f, 1e-4);
             EXPECT_NEAR(game.world().lights()[2].x, before.lights[2].x + 0.3f, 1e-4);
         }},
        {"F11 normal mapping off",
         {Key::F11},
         {Key::F11},
         Region::Everywhere,
         0.2,
         Region::Nowhere,
         uniformIs("nonormals", 1)},
    };

    // The floor in front of the camera; the ship's neighbourhood with the lives
    // spheres; a patch of hull that no level texture reaches.
    const std::array<int, 2> ship = onScreen(game().world().shipPosition());
    const std::array<int, 2> hull = onScreen(hullMiddle(game().world().shipPosition()));
    const Regions regions{
        {ship[0] - 150, 0, ship[0] + 150, 150}, boxAround(ship[0], ship[1], 40), boxAround(hull[0], hull[1], 6)};
    const Image still = windowImage();
    const Before before{game().world().lights(), game().frameStats().meteorsDrawnCount};
    EXPECT_EQ(lastPass(game()), static_cast<int>(PassId::IndicatorBlended));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Key key : c.on) press(game(), key);
        runFrame(game(), 0);
        const Image switched = windowImage();
        const Changes changed = compare(still, switched, regions, c.changes);
        if (c.changes != Region::Nowhere) {
            EXPECT_GE(changed.fraction(), c.minChanged);
        }
        EXPECT_EQ(compare(still, switched, regions, c.unchanged).changed, 0u);
        if (c.effect) c.effect(game(), before);

        for (Key key : c.off) press(game(), key);
        runFrame(game(), 0);
        EXPECT_EQ(compare(still, windowImage(), regions, Region::Everywhere).changed, 0u) << "after switching back";
    }
}

namespace {

// An image file from Textures/ scaled to the window, as RGBA rows bottom-up.
Image imageFileAtWindowSize(const std::string& file)
{
    const std::string path = std::string(TALVIX_RUN_DIR) + "/Textures/" + file;
    FIBITMAP* loaded = FreeImage_Load(FreeImage_GetFileType(path.c_str(), 0), path.c_str(), 0);
    if (!loaded) return {};
    FIBITMAP* scaled = FreeImage_Rescale(loaded, width, height, FILTER_BILINEAR);
    FIBITMAP* rgb = FreeImage_ConvertTo24Bits(scaled);
    Image image{width, height, std::vector<unsigned char>(static_cast<std::size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        const BYTE* row = FreeImage_GetScanLine(rgb, y);  // row 0 is the bottom
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &image.rgba[(static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4];
            p[0] = row[x * 3 + FI_RGBA_RED];
            p[1] = row[x * 3 + FI_RGBA_GREEN];
            p[2] = row[x * 3 + FI_RGBA_BLUE];
            p[3] = 255;
        }
    }
    FreeImage_Unload(rgb);
    FreeImage_Unload(scaled);
    FreeImage_Unload(loaded);
    return image;
}

// Mean absolute channel difference between the picture and the image, read as
// given or turned.
enum class Turn { None, UpsideDown, Mirrored };
double meanDifference(const Image& picture, const Image& image, Turn turn)
{
    double sum = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int ix = turn == Turn::Mirrored ? width - 1 - x : x;
            const int iy = turn == Turn::UpsideDown ? height - 1 - y : y;
            for (int c = 0; c < 3; ++c) sum += std::abs(picture.at(x, y)[c] - image.at(ix, iy)[c]);
        }
    return sum / (3.0 * width * height);
}

}  // namespace

class StartScreenTest : public GlTest {
protected:
    void TearDown() override { testgl::resetState(); }
};

TEST_F(StartScreenTest, IsUprightAndBlinks)
{
    testgl::ScopedWorkingDir runDir(TALVIX_RUN_DIR);
    Game game{readGameSettings("config.cfg")};
    struct Phase {
        const char* file;
        bool plain;
    };
    // Each frame of 1.5 s ends a blink phase: the text shows first, then the plain picture.
    const Phase phases[] = {{assetfiles::startScreen, false}, {assetfiles::plainStartScreen, true}};
    for (const Phase& phase : phases) {
        SCOPED_TRACE(phase.file);
        runFrame(game, 1.5);
        ASSERT_EQ(game.state(), GameState::StartScreen);
        EXPECT_EQ(game.gameplay().showPlainScreen(), phase.plain);
        const Image picture = windowImage();
        const Image image = imageFileAtWindowSize(phase.file);
        ASSERT_EQ(image.rgba.size(), picture.rgba.size()) << "reading " << phase.file;
        const double asIs = meanDifference(picture, image, Turn::None);
        EXPECT_LT(asIs, 4.0);
        EXPECT_LT(10 * asIs, meanDifference(picture, image, Turn::UpsideDown));
        EXPECT_LT(10 * asIs, meanDifference(picture, image, Turn::Mirrored));
    }
}

// The game reads its models and pictures by the names of its list of asset
// files, and each of them: in the run folder, which holds what the generator
// made of that list, every file it asks for is there (no line, the duck's
// model too, read on the first running frame after the secret sequence), and
// the renderer holds one texture per listed picture and one mesh per listed
// model but the duck's, which goes into the field's own mesh.
TEST_F(StartScreenTest, ReadsEveryListedAssetFileAndNoOther)
{
    testgl::ScopedWorkingDir runDir(TALVIX_RUN_DIR);
    console::Capture capture;
    // With the heads-up display, whose atlas is read only when asked for.
    const GameSettings settings = readGameSettings("config.cfg");
    Game game{settings, settings.windowSize(), RenderScaleChoice{}, true};
    for (Key key : KeyHandler::secretSequence) press(game, key);
    press(game, Key::Space);
    runFrame(game, 0.01);
    ASSERT_EQ(game.state(), GameState::Running);
    EXPECT_EQ(capture.text(), "KONAMI!\nGAME STARTS\n") << "a file the game asked for is missing or unreadable";

    std::size_t models = 0, pictures = 0;
    for (const assetfiles::File& file : assetfiles::all)
        ++(file.folder == assetfiles::Folder::Objects ? models : pictures);
    EXPECT_EQ(game.renderer().looks().textureCount(), pictures);
    EXPECT_EQ(game.renderer().looks().meshCount(), models - 1);
}

// Drawn into a framebuffer of another size than the settings ask (the window
// system gave less, or the player resized the window): the picture covers
// exactly that size, and the targets follow with their ratios to it. An empty
// size (minimised) changes nothing.
TEST_F(StartScreenTest, FillsTheFramebufferItIsGiven)
{
    testgl::ScopedWorkingDir runDir(TALVIX_RUN_DIR);
    const GameSettings settings = readGameSettings("config.cfg");
    ASSERT_EQ(settings.windowSize(), (PixelSize{width, height}));
    Game game{settings, PixelSize{400, 300}};
    const PixelSize sizes[] = {{400, 300}, {640, 360}, {0, 0}, {width, height}};
    PixelSize drawn = sizes[0];
    for (const PixelSize& size : sizes) {
        SCOPED_TRACE(::testing::Message() << size.width << "x" << size.height);
        console::Capture capture;
        game.resize(size);
        if (!size.empty()) drawn = size;
        EXPECT_EQ(capture.text(), "") << "no target is incomplete";
        EXPECT_EQ(game.renderer().settings().windowSize(), drawn);
        const auto sizeOf = [](const RenderTarget& target) {
            PixelSize s;
            glBindTexture(GL_TEXTURE_2D, target.texture.get());
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &s.width);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &s.height);
            return s;
        };
        const RenderTargets& targets = game.renderer().targets();
        EXPECT_EQ(sizeOf(targets.shadowMap), (PixelSize{2 * drawn.width, 2 * drawn.height}));
        for (const RenderTarget* t :
             {&targets.glowTarget, &targets.filterTarget2, &targets.filterTarget3, &targets.filterTarget1})
            EXPECT_EQ(sizeOf(*t), (PixelSize{drawn.width / 4, drawn.height / 4}));

        glClearColor(0, 0, 0, 0);
        runFrame(game, 0);
        const Image picture = windowImage();
        // Every column and row of the drawn size holds some of the picture;
        // none beyond it (the clear there is black).
        for (int x = 0; x < width; ++x) {
            bool lit = false;
            for (int y = 0; y < height && !lit; ++y) lit = !picture.rgbZero(x, y);
            ASSERT_EQ(lit, x < drawn.width) << "column " << x;
        }
        for (int y = 0; y < height; ++y) {
            bool lit = false;
            for (int x = 0; x < width && !lit; ++x) lit = !picture.rgbZero(x, y);
            ASSERT_EQ(lit, y < drawn.height) << "row " << y;
        }
        EXPECT_EQ(testgl::drainErrors(), 0);
    }
}

// A still picture is drawn once and then left in the window until it changes
// (the blink, another screen) or the window loses it; a running frame, paused
// or not, is always drawn. Still screens and a paused game let the loop sleep.
TEST_F(StartScreenTest, DrawsAStillPictureOnlyWhenItChanges)
{
    testgl::ScopedWorkingDir runDir(TALVIX_RUN_DIR);
    console::Capture quiet;
    Game game{readGameSettings("config.cfg")};
    struct Step {
        const char* what;
        std::function<void(Game&)> before;
        double frameTime;
        bool draws, still;
    };
    const auto nothing = [](Game&) {};
    const std::vector<Step> steps = {
        {"the first start screen", nothing, 0.1, true, true},
        {"the same picture", nothing, 0.1, false, true},
        {"the blink", nothing, 1.0, true, true},
        {"the window lost its picture", [](Game& g) { g.pictureLost(); }, 0.1, true, true},
        {"the same picture again", nothing, 0.1, false, true},
        {"a new size",
         [](Game& g) {
             g.resize({640, 480});
         },
         0.1, true, true},
        {"started", [](Game& g) { press(g, Key::Space); }, 0.1, true, false},
        {"running", nothing, 0.1, true, false},
        {"paused", [](Game& g) { press(g, Key::F6); }, 0.1, true, true},
        {"paused still", nothing, 0.1, true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.before(game);
        EXPECT_EQ(game.frameIfChanged(step.frameTime), step.draws);
        game.endFrame();
        EXPECT_EQ(game.still(), step.still);
    }
}

class HudTest : public GlTest {
protected:
    void TearDown() override { testgl::resetState(); }
};

// The heads-up display is drawn over the finished picture where it lays out
// its lives, bar and speed, and leaves the rest of it alone; a game without
// it, or its view with the display hidden, draws the game's own picture.
TEST_F(HudTest, DrawsOverTheRunningPictureOnlyWhenAsked)
{
    testgl::ScopedWorkingDir runDir(TALVIX_RUN_DIR);
    console::Capture quiet;
    const GameSettings settings = readGameSettings("config.cfg");
    ASSERT_EQ(settings.windowSize(), (PixelSize{width, height}));
    const RenderScaleChoice full = RenderScaleChoice::pinned(1.0f);
    // The first running frame, at no time since the start: the same in every game.
    const auto firstRunningFrame = [](Game& game) {
        press(game, Key::Space);
        game.frame(0);
        EXPECT_EQ(game.state(), GameState::Running);
        return windowImage();
    };
    Image plain, withHud, hidden;
    {
        Game game{settings, settings.windowSize(), full};
        plain = firstRunningFrame(game);
        EXPECT_FALSE(game.frameView().hud.shown);
    }
    {
        Game game{settings, settings.windowSize(), full, true};
        withHud = firstRunningFrame(game);
        ASSERT_TRUE(game.frameView().hud.shown);
        FrameView view = game.frameView();
        view.hud.shown = false;
        game.drawView(view);
        hidden = windowImage();
    }
    const auto changed = [&plain](const Image& picture, const Box& box) {
        std::size_t n = 0;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) n += std::memcmp(plain.at(x, y), picture.at(x, y), 3) != 0;
        return n;
    };
    const Box everywhere{0, 0, width, height};
    EXPECT_EQ(changed(hidden, everywhere), 0u) << "the display hidden changes the picture";

    // Rows are counted up from the bottom: the display's top rows are the window's last.
    const Box lives{0, height - 70, 200, height};
    const Box bar{width / 2 - 100, height - 60, width / 2 + 100, height - 15};  // and the distance under it
    const Box speed{width - 150, height - 45, width, height};
    const Box middle{width / 4, height / 2 - 60, 3 * width / 4, height / 2 + 60};  // the ship and the meteors ahead
    EXPECT_GT(changed(withHud, lives), 1500u) << "four lives top left";
    EXPECT_GT(changed(withHud, bar), 2000u) << "the bar to the finish line";
    EXPECT_GT(changed(withHud, speed), 300u) << "the speed top right";
    EXPECT_EQ(changed(withHud, middle), 0u) << "the display covers the middle of the picture";
    EXPECT_EQ(testgl::drainErrors(), 0);
}

// The display finds where its atlas has ink by reading the texture back: the
// same boxes as the picture's file gives, the right way up (the underscore at
// the foot of its cell, the caret at its head), every letter it writes inked.
TEST_F(HudTest, ReadsWhereItsAtlasHasInk)
{
    testgl::ScopedWorkingDir runDir(TALVIX_RUN_DIR);
    console::Capture quiet;
    const GameSettings settings = readGameSettings("config.cfg");
    Game game{settings, settings.windowSize(), RenderScaleChoice::pinned(1.0f), true};
    const HudOverlay* overlay = game.renderer().looks().hudOverlay();
    ASSERT_NE(overlay, nullptr);
    const HudInk& ink = overlay->ink();

    const ImageDecode file = decodeImage(std::string("Textures/") + hudatlas::file, 16384);
    ASSERT_TRUE(file.ok) << file.reason;
    ASSERT_EQ(file.image.bitsPerPixel, 32);
    const HudInk fromFile = hudInkOf(file.image.bits, file.image.width, file.image.height);
    const auto same = [](hudatlas::Cell p, hudatlas::Cell q) {
        return p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h;
    };
    for (int n = 0; n < hudatlas::letterCount; ++n) {
        const char c = static_cast<char>(hudatlas::firstChar + n);
        const hudatlas::Cell box = ink.letters[static_cast<std::size_t>(n)];
        EXPECT_TRUE(same(box, fromFile.letters[static_cast<std::size_t>(n)])) << "'" << c << "'";
        if (c == ' ') continue;
        const hudatlas::Cell cell = hudatlas::letter(c);
        EXPECT_GT(box.w, 0) << "'" << c << "'";
        EXPECT_TRUE(box.x >= cell.x && box.y >= cell.y && box.x + box.w <= cell.x + cell.w &&
                    box.y + box.h <= cell.y + cell.h)
            << "'" << c << "'";
    }
    EXPECT_TRUE(same(ink.life, fromFile.life));
    EXPECT_GT(ink.life.w, hudatlas::lifeSize / 2);
    const hudatlas::Cell low = ink.letters['_' - hudatlas::firstChar], high = ink.letters['^' - hudatlas::firstChar];
    EXPECT_GT(low.y - hudatlas::letter('_').y, hudatlas::cellHeight / 2) << "the underscore sits low";
    EXPECT_LT(high.y - hudatlas::letter('^').y + high.h, hudatlas::cellHeight / 2 + 4) << "the caret sits high";
    EXPECT_EQ(testgl::drainErrors(), 0);
}
