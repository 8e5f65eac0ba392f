// The running frame's scene drawn below the window's resolution and scaled
// up: it fills the window with the same picture, softer; the full picture
// comes back pixel for pixel; steering lowers the resolution on a machine
// too slow for the refresh rate.

#include "GlContext.h"

#include "app/Game.h"
#include "config/GameSettings.h"
#include "core/Console.h"
#include "render/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int width = testgl::windowWidth;
constexpr int height = testgl::windowHeight;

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

std::vector<unsigned char> windowPixels()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return testgl::readPixels(0, 0, width, height);
}

// Mean absolute difference of the colour channels, 0 .. 255.
double meanDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (i % 4 == 3) continue;
        sum += std::abs(int(a[i]) - int(b[i]));
        ++n;
    }
    return n ? sum / static_cast<double>(n) : 0;
}

// Rows and columns with no lit pixel: a picture that does not fill the window.
int darkLines(const std::vector<unsigned char>& p)
{
    const auto lit = [&](int x, int y) {
        const unsigned char* c = &p[(static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4];
        return c[0] + c[1] + c[2] > 0;
    };
    int dark = 0;
    for (int x = 0; x < width; ++x) {
        bool any = false;
        for (int y = 0; y < height && !any; ++y) any = lit(x, y);
        dark += any ? 0 : 1;
    }
    for (int y = 0; y < height; ++y) {
        bool any = false;
        for (int x = 0; x < width && !any; ++x) any = lit(x, y);
        dark += any ? 0 : 1;
    }
    return dark;
}

class RenderScaleTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        if (HasFatalFailure()) return;
        testgl::ScopedWorkingDir runDir(TALVIX_RUN_DIR);
        game_ = std::make_unique<Game>(readGameSettings("config.cfg"), PixelSize{width, height},
                                       RenderScaleChoice::pinned(1));
        press(*game_, Key::Space);
        press(*game_, Key::Up);
        for (int i = 0; i < 3; ++i) runFrame(*game_, 1.0 / 30);
        press(*game_, Key::F6);  // paused: every frame from here draws the same view
        runFrame(*game_, 0);
        ASSERT_EQ(game_->state(), GameState::Running);
    }
    void TearDown() override
    {
        game_.reset();
        testgl::resetState();
    }

    std::vector<unsigned char> frameAt(RenderScaleChoice scale)
    {
        game_->renderer().setScale(scale);
        runFrame(*game_, 0);
        return windowPixels();
    }

    console::Capture quiet_;  // the switches' lines
    std::unique_ptr<Game> game_;
};

}  // namespace

TEST_F(RenderScaleTest, AScaledSceneFillsTheWindowAndTheFullPictureComesBack)
{
    const std::vector<unsigned char> full = frameAt(RenderScaleChoice::pinned(1));
    ASSERT_EQ(darkLines(full), 0);
    for (float scale : {0.5f, 0.75f}) {
        SCOPED_TRACE(scale);
        const std::vector<unsigned char> scaled = frameAt(RenderScaleChoice::pinned(scale));
        EXPECT_EQ(game_->renderer().sizes().scene.width, static_cast<int>(std::lround(width * scale)));
        EXPECT_EQ(darkLines(scaled), 0) << "scaled up to the whole window, upright";
        const double difference = meanDifference(full, scaled);
        EXPECT_GT(difference, 0.0) << "drawn at another resolution";
        EXPECT_LT(difference, 18.0)
            << "the same picture, softer (upside down it differs by 60, shifted by 8 pixels by 30)";
    }
    // Whatever ran before, the full picture is the same pixels again.
    EXPECT_EQ(frameAt(RenderScaleChoice::pinned(1)), full);
    EXPECT_EQ(testgl::drainErrors(), 0);
}

TEST_F(RenderScaleTest, WireframeStaysLinesAndTheScaledPictureFilled)
{
    press(*game_, Key::F3);
    const std::vector<unsigned char> fullLines = frameAt(RenderScaleChoice::pinned(1));
    frameAt(RenderScaleChoice::pinned(0.5f));
    // Drawn in lines, scaled up filled: the next full frame is the same lines.
    EXPECT_EQ(frameAt(RenderScaleChoice::pinned(1)), fullLines);
    press(*game_, Key::F3);
    EXPECT_EQ(testgl::drainErrors(), 0);
}

TEST_F(RenderScaleTest, SteeringLowersTheResolutionOfASlowMachineAndNotForStalls)
{
    Renderer& renderer = game_->renderer();
    renderer.setScale(RenderScaleChoice{});
    ASSERT_TRUE(renderer.steered());
    for (int i = 0; i < 200; ++i)  // now and then a stall the quarter-second cap clips
        renderer.frameTook(i % 4 == 0 ? 0.3 : 0.01);
    EXPECT_EQ(renderer.quality().scale, 1.0f);
    for (int i = 0; i < 40; ++i) renderer.frameTook(0.05);  // a machine three times too slow
    EXPECT_LT(renderer.quality().scale, 1.0f);
    EXPECT_EQ(renderer.sizes().scene.width, static_cast<int>(std::lround(width * renderer.quality().scale)));
    console::Capture capture;
    runFrame(*game_, 0);
    EXPECT_EQ(darkLines(windowPixels()), 0);
    EXPECT_EQ(capture.text(), "") << "no target incomplete, no line";
    EXPECT_EQ(testgl::drainErrors(), 0);
}
