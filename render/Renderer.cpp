#include "render/Renderer.h"

#include "render/Gl.h"

Renderer::Renderer(const GameSettings& settings, const std::vector<TextureRequest>& firstTextures,
                   const std::string& vertexFile, const std::string& fragmentFile) :
    settings_(settings),
    vertexFile_(vertexFile),
    fragmentFile_(fragmentFile)
{
    targets_.create(settings_);

    // The state a frame starts from; a running frame that changes any of it
    // (blending, the culled face, the polygon mode) puts it back before it ends.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 0);

    for (const TextureRequest& request : firstTextures) texture(request.file, request.minFilter);
    programs_ = std::make_unique<PassPrograms>(vertexFile, fragmentFile);
    meshes_ = std::make_unique<ModelMeshes>(programs_->meshLayout());
}

// Members go in reverse order: meshes, programs, textures, targets.
Renderer::~Renderer() = default;

const Texture& Renderer::texture(const std::string& file, MinFilter minFilter)
{
    std::unique_ptr<Texture>& held = textures_[{file, minFilter}];
    if (!held) held = std::make_unique<Texture>(file, minFilter);
    return *held;
}

void Renderer::resize(PixelSize window)
{
    settings_.width = window.width;
    settings_.height = window.height;
    targets_.create(settings_);  // each target gives its old framebuffer and texture back
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

DrawCounts Renderer::draw(const FrameView& view, FrameContent content, const PassProbe* afterPass) const
{
    return drawFrame(targets_, *programs_, settings_, view, content, afterPass);
}

DrawCounts Renderer::drawFlat(const FrameView& view, const PassProbe* afterPass)
{
    // The meshes' vertex arrays serve these programs too: every program reads
    // the streams at the locations the vertex stage fixes.
    if (!flatPrograms_)
        flatPrograms_ = std::make_unique<PassPrograms>(vertexFile_, fragmentFile_, "#define FLAT_COLOUR");
    return drawFrame(targets_, *flatPrograms_, settings_, view, FrameContent::Everything, afterPass);
}
