#include "render/FramePasses.h"

#include "render/Gl.h"
#include "render/ShaderInterface.h"
#include "render/ShaderProgram.h"
#include "render/Texture.h"
#include "scene/SceneObject.h"
#include "scene/Ship.h"
#include "world/CrossingMeteors.h"
#include "world/LivesIndicator.h"
#include "world/Meteor.h"

Mat4 lightViewAt(float z) { return lookAt({0, 60, z}, {0, 0, z}, {0, 0, -1}); }

namespace {

void setPass(GLuint program, PassId pass) { gl::setInt(program, "pass", static_cast<int>(pass)); }

bool drawsObjects(const FrameParams& p) { return p.content == FrameContent::Everything; }

void probe(const FrameParams& p, const char* pass)
{
    if (p.afterPass) (*p.afterPass)(pass);
}

void setViewportSize(GLuint program, int width, int height)
{
    gl::setInt(program, "ViewPortWidth", width);
    gl::setInt(program, "ViewPortHeight", height);
}

// The texture units the shader samples.
constexpr GLuint diffuseUnit = 0, shadowUnit = 1, normalUnit = sampler::normalUnit, glowInputUnit = 4,
                 glowMapUnit = sampler::glowMapUnit;
constexpr GLuint sampledUnits[] = {diffuseUnit, shadowUnit, normalUnit, glowInputUnit, glowMapUnit};

// The shader reads every unit in every pass, since a software rasteriser runs
// both sides of each branch; a pass that does not use a unit's value gets the
// cheap nearest sampler there. The depth-compare unit keeps its own sampler.
// With an empty list every unit samples with its texture's own settings again.
void samplersForPass(const RenderTargets& t, std::initializer_list<GLuint> unreadUnits)
{
    for (GLuint unit : sampledUnits) glBindSampler(unit, 0);
    for (GLuint unit : unreadUnits) glBindSampler(unit, t.unreadUnits.sampler);
}

// The reduced targets are normalised RGBA8, so they are cleared with the float
// form of the call: the unsigned-integer form is undefined for them.
void clearReducedTargets(RenderTargets& t)
{
    const GLfloat zero[4] = {0, 0, 0, 0};
    for (RenderTarget* target : {&t.glowTarget, &t.filterTarget2, &t.filterTarget3, &t.filterTarget1}) {
        glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
        glClearBufferfv(GL_COLOR, 0, zero);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Walls glow; everything drawn after them covers their glow. The targets have
// no depth buffer, so later draws always win.
void glowSourcePass(RenderTargets& t, const FrameObjects& o, const FrameParams& p, const Mat4& lightView)
{
    const GLuint program = o.program.program;
    const int width = p.settings.reducedWidth();
    const int height = p.settings.reducedHeight();
    glViewport(0, 0, width, height);
    setPass(program, PassId::GlowSource);
    gl::setMat4(program, "lightProjectionMatrix", p.lightProjection);
    gl::setMat4(program, "lightViewMatrix", lightView);
    gl::setMat4(program, "projectionMatrix", p.projection);
    gl::setMat4(program, "viewMatrix", p.view);
    setViewportSize(program, width, height);

    glBindFramebuffer(GL_FRAMEBUFFER, t.glowTarget.framebuffer);
    samplersForPass(t, {diffuseUnit, normalUnit, glowInputUnit});
    glActiveTexture(GL_TEXTURE0 + sampler::glowMapUnit);
    glBindTexture(GL_TEXTURE_2D, o.glowMap.id);
    gl::setInt(program, "glowMap", sampler::glowMapUnit);

    if (drawsObjects(p)) {
        gl::setInt(program, "isGlowing", 1);
        o.levelSides.draw();
        gl::setInt(program, "isGlowing", 0);
        o.ship.draw();

        if (p.modes.cullingDisabled)
            o.meteors.drawAll(true);
        else
            o.meteors.drawCulled(p.shipPosition.z, 18.0f, 200.0f);

        o.lives.placeMarkers(p.frameTime, p.modes.forwardSpeed);
        o.lives.drawVisible();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Three filter steps over the reduced targets; the viewport stays reduced.
void filterPasses(RenderTargets& t, const FrameObjects& o, const FrameParams& p)
{
    const GLuint program = o.program.program;
    struct Step {
        const RenderTarget& input;
        const RenderTarget& output;
        PassId pass;
    };
    const Step steps[] = {
        {t.glowTarget, t.filterTarget1, PassId::GlowFilter1},
        {t.filterTarget1, t.filterTarget2, PassId::GlowFilter2},
        {t.filterTarget2, t.filterTarget3, PassId::GlowFilter3},
    };
    samplersForPass(t, {diffuseUnit, normalUnit, glowMapUnit});
    for (const Step& step : steps) {
        glActiveTexture(GL_TEXTURE4);
        glBindTexture(GL_TEXTURE_2D, step.input.colorTexture);
        glUniform1i(sampler::glowInputLocation, 4);
        glBindFramebuffer(GL_FRAMEBUFFER, step.output.framebuffer);
        setPass(program, step.pass);
        if (drawsObjects(p)) o.screenQuad.draw();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

void shadowPass(RenderTargets& t, const FrameObjects& o, const FrameParams& p, Mat4& lightView)
{
    const GLuint program = o.program.program;
    const int width = p.settings.shadowWidth();
    const int height = p.settings.shadowHeight();
    glViewport(0, 0, width, height);
    setViewportSize(program, width, height);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0.5f, 0.5f);
    glCullFace(GL_FRONT);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.shadowMap.framebuffer);
    glClear(GL_DEPTH_BUFFER_BIT);
    // The map must not be read while it is drawn; the scene pass binds it again.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    samplersForPass(t, {diffuseUnit, normalUnit, glowInputUnit, glowMapUnit});

    // Sent at the start of the next frame: this frame's depth and its shadow
    // test both use the matrix sent in the glow-source pass.
    lightView = lightViewAt(p.shipPosition.z);

    setPass(program, PassId::ShadowDepth);
    if (!drawsObjects(p)) return;
    o.levelSides.draw();
    o.levelGround.draw();
    o.ship.draw();
    o.band.drawAll();
    o.meteors.drawAll(p.modes.cullingDisabled);
    o.lives.drawVisible();
}

void scenePass(RenderTargets& t, const FrameObjects& o, const FrameParams& p)
{
    const GLuint program = o.program.program;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, p.settings.width, p.settings.height);
    setViewportSize(program, p.settings.width, p.settings.height);
    glCullFace(GL_BACK);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setPass(program, PassId::Scene);

    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, t.shadowMap.depthTexture);
    glUniform1i(sampler::shadowLocation, 1);
    glActiveTexture(GL_TEXTURE4);
    glBindTexture(GL_TEXTURE_2D, t.filterTarget3.colorTexture);
    glUniform1i(sampler::glowInputLocation, 4);
    samplersForPass(t, {glowMapUnit});

    if (drawsObjects(p)) {
        o.levelSides.drawFiltered(p.modes.textureFilter, p.modes.mipmapMode);
        o.levelGround.drawFiltered(p.modes.textureFilter, p.modes.mipmapMode);
        o.ship.draw();
        o.band.drawAll();
        o.meteors.drawAll(p.modes.cullingDisabled);
    }

    // Only the spheres are see-through.
    glEnable(GL_BLEND);
    setPass(program, p.modes.transparencyDisabled ? PassId::IndicatorOpaque : PassId::IndicatorBlended);
    if (drawsObjects(p)) o.lives.drawVisible();
    samplersForPass(t, {});
}

}  // namespace

// Everything up to the spheres writes alpha 1, so blending is off until
// then: the picture is the same, and a software rasteriser skips reading back
// the target. The frame leaves blending on, as the rest of the game expects,
// and every texture unit with its texture's own sampling settings.
void drawRunningFrame(RenderTargets& targets, const FrameObjects& objects, const FrameParams& params,
                      Mat4& lightView)
{
    glDisable(GL_BLEND);
    clearReducedTargets(targets);
    probe(params, "clears");
    glowSourcePass(targets, objects, params, lightView);
    probe(params, "glow source");
    filterPasses(targets, objects, params);
    probe(params, "glow filters");
    shadowPass(targets, objects, params, lightView);
    probe(params, "shadow");
    scenePass(targets, objects, params);
    probe(params, "scene");
}
