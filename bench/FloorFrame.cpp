/*
 * Replays the state changes and clears of a running frame's passes with no draw call, so the
 * benchmark can time a frame's fixed cost. One program is bound once, and each pass shows only as
 * a new value of its pass uniform. Targets are bound and released in the order the frame uses
 * them. It ends with the window framebuffer bound at the full window size, and with the shadow and
 * last glow textures on units 1 and 4.
 */
#include "FloorFrame.h"

#include "config/GameSettings.h"
#include "render/Gl.h"
#include "render/RenderTargets.h"
#include "render/ShaderInterface.h"
#include "render/ShaderProgram.h"

namespace {
void setPass(GLuint program, PassId pass) { gl::setInt(program, "pass", static_cast<int>(pass)); }

void setViewportSize(GLuint program, int width, int height)
{
    gl::setInt(program, "ViewPortWidth", width);
    gl::setInt(program, "ViewPortHeight", height);
}
}  // namespace

void drawFloorFrame(RenderTargets& t, const ShaderProgram& shader, const GameSettings& settings)
{
    const GLuint program = shader.program;
    glUseProgram(program);
    const Mat4 identity;

    // The reduced targets' clears.
    const GLfloat zero[4] = {0, 0, 0, 0};
    // Each reduced target is cleared to transparent black through its own framebuffer in turn, and
    // then the window is bound again.
    for (RenderTarget* target : {&t.glowTarget, &t.filterTarget2, &t.filterTarget3, &t.filterTarget1}) {
        glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
        glClearBufferfv(GL_COLOR, 0, zero);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // Glow source: its target, viewport and uniforms, nothing drawn.
    glViewport(0, 0, settings.reducedWidth(), settings.reducedHeight());
    setPass(program, PassId::GlowSource);
    gl::setMat4(program, "lightProjectionMatrix", identity);
    gl::setMat4(program, "lightViewMatrix", identity);
    gl::setMat4(program, "projectionMatrix", identity);
    gl::setMat4(program, "viewMatrix", identity);
    setViewportSize(program, settings.reducedWidth(), settings.reducedHeight());
    glBindFramebuffer(GL_FRAMEBUFFER, t.glowTarget.framebuffer);
    // Bound and released at once, so the bind's cost is counted even though nothing is drawn into
    // it.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // Three filter steps: input bound, output bound, no screen quad.
    const RenderTarget* chain[] = {&t.glowTarget, &t.filterTarget1, &t.filterTarget2, &t.filterTarget3};
    const PassId filters[] = {PassId::GlowFilter1, PassId::GlowFilter2, PassId::GlowFilter3};
    // Each step reads the previous target on texture unit 4 and writes the next one: glow to
    // filter 1, then 1 to 2, then 2 to 3.
    for (int i = 0; i < 3; ++i) {
        glActiveTexture(GL_TEXTURE4);
        glBindTexture(GL_TEXTURE_2D, chain[i]->colorTexture);
        glUniform1i(sampler::glowInputLocation, 4);
        glBindFramebuffer(GL_FRAMEBUFFER, chain[i + 1]->framebuffer);
        setPass(program, filters[i]);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // Shadow map: its viewport and depth clear.
    glViewport(0, 0, settings.shadowWidth(), settings.shadowHeight());
    setViewportSize(program, settings.shadowWidth(), settings.shadowHeight());
    // Polygon offset and front-face culling are on only for the shadow step, and the scene step
    // turns both back.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0.5f, 0.5f);
    glCullFace(GL_FRONT);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.shadowMap.framebuffer);
    glClear(GL_DEPTH_BUFFER_BIT);
    setPass(program, PassId::ShadowDepth);

    // Scene: the window's colour and depth clear, the samplers bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, settings.width, settings.height);
    setViewportSize(program, settings.width, settings.height);
    glCullFace(GL_BACK);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setPass(program, PassId::Scene);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, t.shadowMap.depthTexture);
    glUniform1i(sampler::shadowLocation, 1);
    glActiveTexture(GL_TEXTURE4);
    // The scene samples the last filter step's output as its glow input.
    glBindTexture(GL_TEXTURE_2D, t.filterTarget3.colorTexture);
    glUniform1i(sampler::glowInputLocation, 4);
    setPass(program, PassId::IndicatorBlended);
}
