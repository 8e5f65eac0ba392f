// The five off-screen targets: sizes from the settings, completeness, the
// shadow map's depth comparison, and the console line of a failed target.

#include "GlContext.h"

#include "config/GameSettings.h"
#include "core/Console.h"
#include "render/Quality.h"
#include "render/RenderTargets.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Size {
    int width, height;
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
};

std::ostream& operator<<(std::ostream& os, const Size& s) { return os << s.width << "x" << s.height; }

Size textureSize(GLuint texture)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    Size s{};
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &s.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &s.height);
    return s;
}

GLenum statusOf(GLuint framebuffer)
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER);
}

// The targets' sizes for a window at a step, on a GL whose largest side is `largest`.
FrameSizes sizesFor(int width, int height, const QualityStep& step = qualitySteps[fullQuality], int largest = 16384,
                    int samples = 4)
{
    return frameSizes({width, height}, step, GameSettings{}, largest, samples, samples);
}

class RenderTargetsTest : public GlTest {
protected:
    void TearDown() override { glBindFramebuffer(GL_FRAMEBUFFER, 0); }
};

}  // namespace

TEST_F(RenderTargetsTest, SizesFollowTheWindow)
{
    struct Case {
        int width, height;
        Size shadow, reduced;
    };
    const std::vector<Case> cases = {
        {800, 600, {1600, 1200}, {200, 150}},
        {801, 601, {1602, 1202}, {200, 150}},
        {1366, 768, {2732, 1536}, {341, 192}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        console::Capture capture;
        RenderTargets targets;
        targets.create(sizesFor(c.width, c.height));
        EXPECT_EQ(capture.text(), "");

        EXPECT_EQ(textureSize(targets.shadowMap.texture.get()), c.shadow);
        EXPECT_EQ(statusOf(targets.shadowMap.framebuffer.get()), GLenum(GL_FRAMEBUFFER_COMPLETE));
        for (const RenderTarget* t :
             {&targets.glowTarget, &targets.filterTarget2, &targets.filterTarget3, &targets.filterTarget1}) {
            EXPECT_EQ(textureSize(t->texture.get()), c.reduced);
            EXPECT_EQ(statusOf(t->framebuffer.get()), GLenum(GL_FRAMEBUFFER_COMPLETE));
        }
        EXPECT_EQ(testgl::drainErrors(), 0);
    }
}

TEST_F(RenderTargetsTest, TargetState)
{
    RenderTarget glow;
    RenderTarget shadow;
    ASSERT_TRUE(glow.createColour(20, 10));
    ASSERT_TRUE(shadow.createShadowMap(40, 30));

    GLint value = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, glow.framebuffer.get());
    glGetIntegerv(GL_DRAW_BUFFER0, &value);
    EXPECT_EQ(value, GL_COLOR_ATTACHMENT0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME,
                                          &value);
    EXPECT_EQ(GLuint(value), glow.texture.get());
    EXPECT_EQ(testgl::texParameter(glow.texture.get(), GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(testgl::texParameter(glow.texture.get(), GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(testgl::texParameter(glow.texture.get(), GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(testgl::texParameter(glow.texture.get(), GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, glow.texture.get());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &value);
    EXPECT_GT(value, 0) << "RGBA";

    glBindFramebuffer(GL_FRAMEBUFFER, shadow.framebuffer.get());
    glGetIntegerv(GL_DRAW_BUFFER0, &value);
    EXPECT_EQ(value, GL_NONE);
    glGetIntegerv(GL_READ_BUFFER, &value);
    EXPECT_EQ(value, GL_NONE);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME,
                                          &value);
    EXPECT_EQ(GLuint(value), shadow.texture.get());

    const GLuint depth = shadow.texture.get();
    EXPECT_EQ(testgl::texParameter(depth, GL_TEXTURE_COMPARE_MODE), GL_COMPARE_REF_TO_TEXTURE);
    EXPECT_EQ(testgl::texParameter(depth, GL_TEXTURE_COMPARE_FUNC), GL_LESS);
    EXPECT_EQ(testgl::texParameter(depth, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_BORDER);
    EXPECT_EQ(testgl::texParameter(depth, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_BORDER);
    EXPECT_EQ(testgl::texParameter(depth, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(testgl::texParameter(depth, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    GLfloat border[4] = {};
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    EXPECT_EQ(std::vector<GLfloat>(border, border + 4), std::vector<GLfloat>(4, 1.0f));
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_DEPTH_SIZE, &value);
    EXPECT_GT(value, 0) << "a depth texture";

    // Release deletes both names, and a second release does nothing.
    const GLuint framebuffer = shadow.framebuffer.get();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadow.release();
    EXPECT_EQ(shadow.framebuffer.get(), 0u);
    EXPECT_EQ(shadow.texture.get(), 0u);
    EXPECT_EQ(glIsFramebuffer(framebuffer), GL_FALSE);
    EXPECT_EQ(glIsTexture(depth), GL_FALSE);
    shadow.release();
    EXPECT_EQ(testgl::drainErrors(), 0);
}

TEST_F(RenderTargetsTest, NarrowWindowReportsEachEmptyColourTarget)
{
    console::Capture capture;
    RenderTargets targets;
    targets.create(sizesFor(3, 600));  // colour targets 0 x 150, shadow map 6 x 1200

    const GLenum status = statusOf(targets.glowTarget.framebuffer.get());
    ASSERT_NE(status, GLenum(GL_FRAMEBUFFER_COMPLETE));
    char line[64];
    std::snprintf(line, sizeof line, "FB error, status: 0x%x\n", status);
    std::string expected;
    for (int i = 0; i < 4; ++i) expected += line;
    EXPECT_EQ(capture.text(), expected);
    EXPECT_EQ(statusOf(targets.shadowMap.framebuffer.get()), GLenum(GL_FRAMEBUFFER_COMPLETE));
    testgl::drainErrors();
}

// A multisampled window is drawn into directly at the full picture: no scene target.
TEST_F(RenderTargetsTest, AMultisampledWindowIsDrawnDirectlyAtTheFullPicture)
{
    RenderTargets targets;
    targets.create(sizesFor(800, 600));
    EXPECT_TRUE(targets.sizes.direct);
    EXPECT_FALSE(targets.scene.framebuffer);
    targets.create(sizesFor(800, 600, qualitySteps[lowestQuality]));
    EXPECT_FALSE(targets.sizes.direct);
    EXPECT_TRUE(targets.scene.framebuffer);
    EXPECT_EQ(testgl::drainErrors(), 0);
}

// Below the window's resolution the scene has a target of its own, and the
// glow and the shadow map follow the scene; the shadow map never asks GL for
// more than it gives, however large the window.
TEST_F(RenderTargetsTest, ScaledSceneAndCappedShadowMap)
{
    struct Case {
        PixelSize window;
        QualityStep step;
        int largest;
        Size scene, reduced, shadow;
        int samples;
    };
    const QualityStep half = qualitySteps[lowestStepFor(600)];  // 0.5, single sample
    const std::vector<Case> cases = {
        {{800, 600}, half, 16384, {400, 300}, {100, 75}, {800, 600}, 0},
        {{800, 600}, pinnedStep(0.75f), 16384, {600, 450}, {150, 112}, {1200, 900}, 4},
        {{1920, 1080}, half, 16384, {960, 540}, {240, 135}, {1920, 1080}, 0},
        // Twice the window is more than GL takes: held at its largest side.
        {{1200, 500}, qualitySteps[fullQuality], 2048, {1200, 500}, {300, 125}, {2048, 1000}, 4},
        // A window smaller than the divisor keeps the glow a pixel.
        {{6, 6}, half, 16384, {4, 4}, {1, 1}, {8, 8}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.window.width << "x" << c.window.height << " at " << c.step.name);
        // The game's window: not multisampled itself, its picture multisampled 4 times.
        const FrameSizes sizes = frameSizes(c.window, c.step, GameSettings{}, c.largest, 0, 4);
        EXPECT_FALSE(sizes.direct);
        EXPECT_EQ((Size{sizes.scene.width, sizes.scene.height}), c.scene);
        EXPECT_EQ((Size{sizes.reduced.width, sizes.reduced.height}), c.reduced);
        EXPECT_EQ((Size{sizes.shadow.width, sizes.shadow.height}), c.shadow);
        EXPECT_EQ(sizes.sceneSamples, c.samples);
        console::Capture capture;
        RenderTargets targets;
        targets.create(sizes);
        EXPECT_EQ(capture.text(), "");
        EXPECT_EQ(textureSize(targets.shadowMap.texture.get()), c.shadow);
        EXPECT_EQ(statusOf(targets.scene.framebuffer.get()), GLenum(GL_FRAMEBUFFER_COMPLETE));
        EXPECT_EQ(statusOf(targets.scene.picture.framebuffer.get()), GLenum(GL_FRAMEBUFFER_COMPLETE));
        EXPECT_EQ(textureSize(targets.scene.picture.texture.get()), c.scene);
        EXPECT_EQ(targets.scene.multisampled(), c.samples > 0);
        EXPECT_EQ(testgl::drainErrors(), 0);
    }
}

// A scene target GL cannot give (here wider than any renderbuffer; in the
// game, a window of 16384 pixels a side multisampled, more memory than the
// rasteriser hands out) leaves the scene drawn straight into the window,
// without an FB error line.
TEST_F(RenderTargetsTest, ASceneTargetGlCannotGiveFallsBackToTheWindow)
{
    FrameSizes sizes = sizesFor(64, 64, qualitySteps[lowestStepFor(600)], 16384, 0);
    sizes.scene = {largestTargetSide() + 1, 8};
    sizes.sceneSamples = 4;
    console::Capture capture;
    RenderTargets targets;
    targets.create(sizes);
    EXPECT_EQ(capture.text(), "");
    EXPECT_TRUE(targets.sizes.direct);
    EXPECT_EQ(targets.sizes.scene, sizes.window);
    EXPECT_FALSE(targets.scene.framebuffer);
    testgl::drainErrors();  // the refused storage's own error
}
