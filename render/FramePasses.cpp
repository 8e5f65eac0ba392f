#include "render/FramePasses.h"

#include "render/Gl.h"
#include "render/LookLibrary.h"
#include "render/Mesh.h"
#include "render/PassPrograms.h"
#include "render/PassState.h"
#include "render/ShaderInterface.h"
#include "render/Texture.h"

#include <cassert>

namespace {
GLuint nameOf(const Texture* texture) { return texture ? texture->get() : 0; }

void setEnabled(GLenum capability, bool on) { on ? glEnable(capability) : glDisable(capability); }

void bindTexture(int unit, GLuint texture)
{
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture);
}
}  // namespace

// Everything one frame's steps share.
struct FrameContext {
    const RenderTargets& targets;
    const PassPrograms& programs;
    const LookLibrary& looks;
    const FrameSizes& sizes;
    const FrameView& view;
    bool drawsObjects;
    const PassProbe* afterPass;
    DrawCounts counts;
    const ShaderProgram* program = nullptr;  // the current pass's
    GLuint diffuseSampler = 0;               // bound on the diffuse unit; 0: the textures' own sampling

    // Sets everything the pass's row of passStates says, whatever the steps
    // before left, then makes the pass's program current and tells it the
    // size of its area.
    void beginPass(PassId pass)
    {
        const PassState& s = passState(pass);
        glBindFramebuffer(GL_FRAMEBUFFER, framebufferOf(s.target));
        const PixelSize area = sizeOf(s.area);
        glViewport(0, 0, area.width, area.height);
        setEnabled(GL_DEPTH_TEST, s.depthTest);
        glDepthFunc(GL_LESS);
        glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
        glEnable(GL_CULL_FACE);
        glCullFace(s.cullFace);
        setEnabled(GL_POLYGON_OFFSET_FILL, s.polygonOffset);
        glPolygonOffset(0.5f, 0.5f);
        setEnabled(GL_BLEND, s.blend);
        setEnabled(GL_MULTISAMPLE, s.multisample);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glPolygonMode(GL_FRONT_AND_BACK, s.lines && view.switches.wireframe ? GL_LINE : GL_FILL);
        bindTexture(sampler::shadowUnit, s.shadowMap ? targets.shadowMap.texture.get() : 0);
        bindTexture(sampler::glowInputUnit, textureOf(s.glowInput));
        bindTexture(sampler::glowMapUnit, s.glowMap ? nameOf(looks.textureOf(view.glowMap)) : 0);
        glBindSampler(sampler::diffuseUnit, 0);
        diffuseSampler = 0;
        if (s.clear != 0) {
            glClearColor(0, 0, 0, 0);
            glClearDepth(1);
            glClear(s.clear);
        }

        const ShaderProgram& next = programs[pass];
        if (program != &next) glUseProgram(next.get());
        program = &next;
        gl::setInt(uniforms().viewPortWidth, area.width);
        gl::setInt(uniforms().viewPortHeight, area.height);
    }

    GLuint framebufferOf(Surface surface) const
    {
        switch (surface) {
        case Surface::None:
        case Surface::Window: return 0;
        case Surface::Scene: return sizes.direct ? 0 : targets.scene.framebuffer.get();
        case Surface::ScenePicture: return targets.scene.picture.framebuffer.get();
        case Surface::GlowTarget: return targets.glowTarget.framebuffer.get();
        case Surface::FilterTarget1: return targets.filterTarget1.framebuffer.get();
        case Surface::FilterTarget2: return targets.filterTarget2.framebuffer.get();
        case Surface::FilterTarget3: return targets.filterTarget3.framebuffer.get();
        case Surface::ShadowMap: return targets.shadowMap.framebuffer.get();
        }
        return 0;
    }
    // The texture a surface's pixels are sampled from; none for the window's.
    GLuint textureOf(Surface surface) const
    {
        switch (surface) {
        case Surface::None:
        case Surface::Window:
        case Surface::Scene: return 0;  // drawn into, never sampled: the scaling up samples its picture
        case Surface::ScenePicture: return targets.scene.picture.texture.get();
        case Surface::GlowTarget: return targets.glowTarget.texture.get();
        case Surface::FilterTarget1: return targets.filterTarget1.texture.get();
        case Surface::FilterTarget2: return targets.filterTarget2.texture.get();
        case Surface::FilterTarget3: return targets.filterTarget3.texture.get();
        case Surface::ShadowMap: return targets.shadowMap.texture.get();
        }
        return 0;
    }
    PixelSize sizeOf(Area area) const
    {
        switch (area) {
        case Area::Window: return sizes.window;
        case Area::Scene: return sizes.scene;
        case Area::Reduced: return sizes.reduced;
        case Area::Shadow: return sizes.shadow;
        }
        return sizes.window;
    }

    const UniformLocations& uniforms() const { return program->uniforms(); }
    void probe(const char* pass) const
    {
        if (afterPass) (*afterPass)(pass);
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
        drawItem(*program, looks, item);
        ++counts.objects;
    }
    void drawInstances(std::size_t count) { drawInstanced(*program, looks, view.instanced, count); }
};

namespace {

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

// Each step's passes begin with beginPass, which sets all the GL state they
// draw with: a step leaves nothing behind that another relies on.
namespace frame_step {

// The reduced targets are normalised RGBA8, so they are cleared with the float
// form of the call: the unsigned-integer form is undefined for them. A
// buffer clear depends on no pass state (the colour write mask and the
// scissor test stay as GL starts them).
void clears(FrameContext& f)
{
    const RenderTargets& t = f.targets;
    const GLfloat zero[4] = {0, 0, 0, 0};
    for (const RenderTarget* target : {&t.glowTarget, &t.filterTarget2, &t.filterTarget3, &t.filterTarget1}) {
        glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer.get());
        glClearBufferfv(GL_COLOR, 0, zero);
    }
}

// Walls glow; everything drawn after them covers their glow.
void glowSource(FrameContext& f)
{
    f.beginPass(PassId::GlowSource);
    setFrameUniforms(f);
    if (!f.drawsObjects) return;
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

// Three filter steps over the reduced targets, each reading the one before.
void glowFilters(FrameContext& f)
{
    const DrawItem& quad = f.view.screenQuad;
    for (PassId pass : {PassId::GlowFilter1, PassId::GlowFilter2, PassId::GlowFilter3}) {
        f.beginPass(pass);
        if (f.drawsObjects && quad.mesh != MeshId{}) f.draw(quad);
    }
}

void shadow(FrameContext& f)
{
    f.beginPass(PassId::ShadowDepth);
    setFrameUniforms(f);
    if (!f.drawsObjects) return;
    for (const DrawItem& item : f.view.items) f.draw(item);
    f.drawInstances(f.view.instanced.count);
    for (const DrawItem& item : f.view.overlay) f.draw(item);
}

// Into the window, or into the scene's own target when it is drawn at
// another resolution; the spheres last, the only see-through things.
void scene(FrameContext& f)
{
    f.beginPass(PassId::Scene);
    setFrameUniforms(f);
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

    f.beginPass(f.view.switches.transparencyDisabled ? PassId::IndicatorOpaque : PassId::IndicatorBlended);
    setFrameUniforms(f);
    if (f.drawsObjects)
        for (const DrawItem& item : f.view.overlay) f.draw(item);
}

// A scene not drawn into the window fills it: its samples resolved straight
// into the window when it has the window's size; else resolved into its
// picture, which one full-window draw scales up with linear filtering (on
// this rasteriser a draw costs no more than a scaling blit). The frame's
// counts leave it out, as it draws no object of the game.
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
        if (straight) return;
    }
    f.beginPass(PassId::Upscale);
    const DrawItem& quad = f.view.screenQuad;
    if (f.drawsObjects && quad.mesh != MeshId{}) drawItem(*f.program, f.looks, quad);
}

// Over the finished picture, at the window's resolution. Not counted: it
// draws no object of the game.
void hud(FrameContext& f)
{
    const HudView& hud = f.view.hud;
    const HudOverlay* overlay = f.looks.hudOverlay();
    if (!hud.shown || !overlay) return;
    f.beginPass(PassId::Hud);
    if (f.drawsObjects) overlay->draw(hud, f.sizes.window, f.looks.textureOf(hud.atlas));
}

}  // namespace frame_step

namespace {

DrawCounts runningFrame(FrameContext& f, const FrameStepOrder& steps)
{
    if (f.drawsObjects) uploadInstances(f.looks, f.view.instanced);
    for (const FrameStep& step : steps) {
        step.run(f);
        f.probe(step.name);
    }
    // The window bound again, whatever the last step drew into, for
    // whoever reads the picture back.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return f.counts;
}

DrawCounts screenFrame(FrameContext& f)
{
    f.beginPass(PassId::ScreenImage);
    if (f.drawsObjects && f.view.screen.mesh != MeshId{}) f.draw(f.view.screen);
    return f.counts;
}

}  // namespace

DrawCounts drawFrame(const RenderTargets& targets, const PassPrograms& programs, const LookLibrary& looks,
                     const FrameView& view, FrameContent content, const PassProbe* afterPass,
                     const FrameStepOrder& steps)
{
    FrameContext f{targets, programs, looks, targets.sizes, view, content == FrameContent::Everything, afterPass, {}};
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

void drawItem(const ShaderProgram& program, const LookLibrary& looks, const DrawItem& item)
{
    assert(isCurrent(program) && "an item is drawn with the current program");
    bindTextures(looks.textureOf(item.diffuse), looks.textureOf(item.normalMap));
    gl::setMat4(program.uniforms().modelMatrix, item.model);
    if (const Mesh* mesh = looks.meshOf(item.mesh)) mesh->draw();
}

void drawInstanced(const ShaderProgram& program, const LookLibrary& looks, const InstancedItem& item, std::size_t count)
{
    assert(isCurrent(program) && "the instances are drawn with the current program");
    const LookLibrary::Instanced* model = looks.instancedOf(item.model);
    bindTextures(model ? looks.textureOf(model->diffuse) : nullptr,
                 model ? looks.textureOf(model->normalMap) : nullptr);
    gl::setInt(program.uniforms().drawingInstanced, 1);
    if (model) model->mesh.draw(static_cast<GLsizei>(count));
    gl::setInt(program.uniforms().drawingInstanced, 0);
}

void uploadInstances(const LookLibrary& looks, const InstancedItem& item)
{
    if (const LookLibrary::Instanced* model = looks.instancedOf(item.model))
        model->mesh.upload(item.matrices, item.count);
}
