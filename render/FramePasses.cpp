#include "render/FramePasses.h"

#include "render/Gl.h"
#include "render/Mesh.h"
#include "render/PassPrograms.h"
#include "render/ShaderInterface.h"
#include "render/Texture.h"

#include <cassert>

namespace {
GLuint nameOf(const Texture* texture) { return texture ? texture->get() : 0; }
}  // namespace

// Everything one frame's steps share.
struct FrameContext {
    const RenderTargets& targets;
    const PassPrograms& programs;
    const FrameSizes& sizes;
    const FrameView& view;
    bool drawsObjects;
    const PassProbe* afterPass;
    DrawCounts counts;
    const ShaderProgram* program = nullptr;  // the current pass's
    GLuint diffuseSampler = 0;               // bound on the diffuse unit; 0: the textures' own sampling

    // Makes the pass's own program current.
    void setPass(PassId pass)
    {
        const ShaderProgram& next = programs[pass];
        if (program == &next) return;
        program = &next;
        glUseProgram(program->get());
    }
    const UniformLocations& uniforms() const { return program->uniforms(); }
    void probe(const char* pass) const
    {
        if (afterPass) (*afterPass)(pass);
    }
    void setViewportSize(int width, int height) const
    {
        gl::setInt(uniforms().viewPortWidth, width);
        gl::setInt(uniforms().viewPortHeight, height);
    }
    // Samples the diffuse unit through `sampler` (0: each texture's own settings).
    void setDiffuseSampler(GLuint sampler)
    {
        if (sampler == diffuseSampler) return;
        glBindSampler(sampler::diffuseUnit, sampler);
        diffuseSampler = sampler;
    }
    void draw(const DrawItem& item)
    {
        drawItem(*program, item);
        ++counts.objects;
    }
    void drawInstances(std::size_t count) { drawInstanced(*program, view.instanced, count); }
};

namespace {

// The texture units the programs sample.
constexpr GLuint shadowUnit = sampler::shadowUnit, glowInputUnit = sampler::glowInputUnit,
                 glowMapUnit = sampler::glowMapUnit;

// The frame's camera, light and switches, into the current pass's program
// (the passes that draw the world's objects).
void setFrameUniforms(const FrameContext& f)
{
    const FrameView& v = f.view;
    const UniformLocations& u = f.uniforms();
    gl::setMat4(u.lightProjectionMatrix, v.lightProjection);
    gl::setMat4(u.lightViewMatrix, v.lightView);
    gl::setMat4(u.projectionMatrix, v.projection);
    gl::setMat4(u.viewMatrix, v.view);
    for (std::size_t i = 0; i < v.lights.size(); ++i) gl::setVec4(u.lights[i], v.lights[i]);
    gl::setInt(u.nonormals, v.switches.normalMappingDisabled ? 1 : 0);
}

}  // namespace

namespace frame_step {

// The reduced targets are normalised RGBA8, so they are cleared with the float
// form of the call: the unsigned-integer form is undefined for them.
void clears(FrameContext& f)
{
    const RenderTargets& t = f.targets;
    const GLfloat zero[4] = {0, 0, 0, 0};
    for (const RenderTarget* target : {&t.glowTarget, &t.filterTarget2, &t.filterTarget3, &t.filterTarget1}) {
        glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer.get());
        glClearBufferfv(GL_COLOR, 0, zero);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Walls glow; everything drawn after them covers their glow. The targets have
// no depth buffer, so later draws always win.
void glowSource(FrameContext& f)
{
    glViewport(0, 0, f.sizes.reduced.width, f.sizes.reduced.height);
    f.setPass(PassId::GlowSource);
    setFrameUniforms(f);

    glBindFramebuffer(GL_FRAMEBUFFER, f.targets.glowTarget.framebuffer.get());
    glActiveTexture(GL_TEXTURE0 + glowMapUnit);
    glBindTexture(GL_TEXTURE_2D, nameOf(f.view.glowMap));

    if (f.drawsObjects) {
        for (const DrawItem& item : f.view.items) {
            if (item.glow == DrawItem::Glow::None) continue;
            gl::setInt(f.uniforms().isGlowing, item.glow == DrawItem::Glow::Glows ? 1 : 0);
            f.draw(item);
            gl::setInt(f.uniforms().isGlowing, 0);
        }
        f.drawInstances(f.view.instanced.windowCount);
        f.counts.instances = static_cast<int>(f.view.instanced.windowCount);
        f.counts.drewInstanced = true;
        for (const DrawItem& item : f.view.overlay) f.draw(item);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Three filter steps over the reduced targets; the viewport stays reduced.
void glowFilters(FrameContext& f)
{
    const int width = f.sizes.reduced.width;
    const int height = f.sizes.reduced.height;
    const RenderTargets& t = f.targets;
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
    const DrawItem& quad = f.view.screenQuad;
    for (const Step& step : steps) {
        glActiveTexture(GL_TEXTURE0 + glowInputUnit);
        glBindTexture(GL_TEXTURE_2D, step.input.texture.get());
        glBindFramebuffer(GL_FRAMEBUFFER, step.output.framebuffer.get());
        f.setPass(step.pass);
        f.setViewportSize(width, height);
        if (f.drawsObjects && quad.mesh) f.draw(quad);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

void shadow(FrameContext& f)
{
    glViewport(0, 0, f.sizes.shadow.width, f.sizes.shadow.height);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0.5f, 0.5f);
    glCullFace(GL_FRONT);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, f.targets.shadowMap.framebuffer.get());
    glClear(GL_DEPTH_BUFFER_BIT);
    // The map must not be read while it is drawn; the scene pass binds it again.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);

    f.setPass(PassId::ShadowDepth);
    setFrameUniforms(f);
    if (!f.drawsObjects) return;
    for (const DrawItem& item : f.view.items) f.draw(item);
    f.drawInstances(f.view.instanced.count);
    for (const DrawItem& item : f.view.overlay) f.draw(item);
}

// Into the window, or into the scene's own target when it is drawn at
// another resolution.
void scene(FrameContext& f)
{
    const PixelSize scene = f.sizes.scene;
    glBindFramebuffer(GL_FRAMEBUFFER, f.sizes.direct ? 0 : f.targets.scene.framebuffer.get());
    glViewport(0, 0, scene.width, scene.height);
    glCullFace(GL_BACK);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    f.setPass(PassId::Scene);
    setFrameUniforms(f);
    f.setViewportSize(scene.width, scene.height);

    glActiveTexture(GL_TEXTURE0 + shadowUnit);
    glBindTexture(GL_TEXTURE_2D, f.targets.shadowMap.texture.get());
    glActiveTexture(GL_TEXTURE0 + glowInputUnit);
    glBindTexture(GL_TEXTURE_2D, f.targets.filterTarget3.texture.get());

    if (f.drawsObjects) {
        const RenderSwitches& s = f.view.switches;
        const GLuint switched = f.programs.switchSamplers().get(s.textureFilter, s.mipmapMode);
        for (const DrawItem& item : f.view.items) {
            f.setDiffuseSampler(item.switchedFiltering ? switched : 0);
            f.draw(item);
        }
        f.setDiffuseSampler(0);
        f.drawInstances(f.view.instanced.count);
    }

    // Only the spheres are see-through.
    glEnable(GL_BLEND);
    f.setPass(f.view.switches.transparencyDisabled ? PassId::IndicatorOpaque : PassId::IndicatorBlended);
    setFrameUniforms(f);
    if (f.drawsObjects)
        for (const DrawItem& item : f.view.overlay) f.draw(item);
}

// A scene not drawn into the window fills it: its samples resolved straight
// into the window when it has the window's size; else resolved into its
// picture, which one full-window draw scales up with linear filtering
// (filled whatever the wireframe switch, without blending or depth; on this
// rasteriser a draw costs no more than a scaling blit). It leaves the frame's
// state as it found it; the frame's counts leave it out, as it draws no
// object of the game.
void upscale(FrameContext& f)
{
    const FrameSizes& sizes = f.sizes;
    if (sizes.direct) return;
    const SceneTarget& scene = f.targets.scene;
    const PixelSize from = sizes.scene, to = sizes.window;
    const bool windowSamples = sizes.windowSamples > 0;
    if (scene.multisampled()) {
        const bool straight = from == to && !windowSamples;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.framebuffer.get());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, straight ? 0 : scene.picture.framebuffer.get());
        glBlitFramebuffer(0, 0, from.width, from.height, 0, 0, from.width, from.height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        if (straight) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, to.width, to.height);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    f.setPass(PassId::Upscale);
    f.setViewportSize(to.width, to.height);
    glActiveTexture(GL_TEXTURE0 + glowInputUnit);
    glBindTexture(GL_TEXTURE_2D, scene.picture.texture.get());
    const DrawItem& quad = f.view.screenQuad;
    if (f.drawsObjects && quad.mesh) drawItem(*f.program, quad);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glPolygonMode(GL_FRONT_AND_BACK, f.view.switches.wireframe ? GL_LINE : GL_FILL);
}

}  // namespace frame_step

namespace {

// Everything up to the spheres writes alpha 1, so blending is off until
// then: the picture is the same, and a software rasteriser skips reading back
// the target. The frame leaves blending on, as the rest of the game expects,
// and every texture unit with its texture's own sampling settings.
DrawCounts runningFrame(FrameContext& f, const FrameStepOrder& steps)
{
    glPolygonMode(GL_FRONT_AND_BACK, f.view.switches.wireframe ? GL_LINE : GL_FILL);
    if (f.drawsObjects && f.view.instanced.mesh)
        f.view.instanced.mesh->upload(f.view.instanced.matrices, f.view.instanced.count);
    glDisable(GL_BLEND);
    for (const FrameStep& step : steps) {
        step.run(f);
        f.probe(step.name);
    }
    return f.counts;
}

// A whole-window picture is always drawn filled: in lines it would be the
// plane's one diagonal, whatever the wireframe switch left behind.
DrawCounts screenFrame(FrameContext& f)
{
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, f.sizes.window.width, f.sizes.window.height);
    f.setPass(PassId::ScreenImage);
    if (f.drawsObjects && f.view.screen.mesh) f.draw(f.view.screen);
    return f.counts;
}

}  // namespace

DrawCounts drawFrame(const RenderTargets& targets, const PassPrograms& programs, const FrameView& view,
                     FrameContent content, const PassProbe* afterPass, const FrameStepOrder& steps)
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    FrameContext f{targets, programs, targets.sizes, view, content == FrameContent::Everything, afterPass, {}};
    return view.kind == FrameView::Kind::Running ? runningFrame(f, steps) : screenFrame(f);
}

namespace {
// The diffuse texture on unit 0 and the normal map on unit 2, where every
// program's samplers look for them (set once when the program is built);
// leaves unit 2 active.
void bindTextures(const Texture* diffuse, const Texture* normalMap)
{
    glActiveTexture(GL_TEXTURE0 + sampler::diffuseUnit);
    glBindTexture(GL_TEXTURE_2D, nameOf(diffuse));
    glActiveTexture(GL_TEXTURE0 + sampler::normalUnit);
    glBindTexture(GL_TEXTURE_2D, nameOf(normalMap));
}

[[maybe_unused]] bool isCurrent(const ShaderProgram& program)
{
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    return static_cast<GLuint>(current) == program.get();
}
}  // namespace

void drawItem(const ShaderProgram& program, const DrawItem& item)
{
    assert(isCurrent(program) && "an item is drawn with the current program");
    bindTextures(item.diffuse, item.normalMap);
    gl::setMat4(program.uniforms().modelMatrix, item.model);
    if (item.mesh) item.mesh->draw();
}

void drawInstanced(const ShaderProgram& program, const InstancedItem& item, std::size_t count)
{
    assert(isCurrent(program) && "the instances are drawn with the current program");
    bindTextures(item.diffuse, item.normalMap);
    gl::setInt(program.uniforms().drawingInstanced, 1);
    if (item.mesh) item.mesh->draw(static_cast<GLsizei>(count));
    gl::setInt(program.uniforms().drawingInstanced, 0);
}
