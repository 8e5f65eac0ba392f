/*
 * Holds the game settings, the current quality step, the optional steering, the frame's targets, a
 * texture cache, the pass programs and the meshes. Window resizes, scale changes and measured
 * frame times update the step, and targets are remade only when the computed sizes change. Drawing
 * hands the targets and a program set to drawFrame.
 */
#include "render/Renderer.h"

#include "render/Gl.h"

#include <algorithm>

namespace {
// The frame time steered to: the refresh interval the settings ask for.
double refreshInterval(const GameSettings& settings)
{
    // A refresh rate of 0 or less falls back to 60 Hz, a target of 1/60 s.
    return settings.refreshRate > 0 ? 1.0 / settings.refreshRate : 1.0 / 60;
}
}  // namespace

// An automatic scale starts at the full step, with steering bounded by the window height. A pinned
// scale has no steering. pictureSamples is the window's own count when it has one, else the
// setting capped at GL's maximum.
Renderer::Renderer(const GameSettings& settings, const std::vector<TextureRequest>& firstTextures,
                   const std::string& vertexFile, const std::string& fragmentFile, RenderScaleChoice scale) :
    settings_(settings),
    quality_(scale.automatic ? qualitySteps[fullQuality] : pinnedStep(scale.scale)),
    steering_(scale.automatic
                  ? std::make_unique<QualitySteering>(refreshInterval(settings), lowestStepFor(settings.height))
                  : nullptr),
    largestSide_(largestTargetSide()),
    windowSamples_(windowSamples()),
    pictureSamples_(windowSamples_ > 0 ? windowSamples_ : std::min(settings.pictureSamples, largestSampleCount())),
    vertexFile_(vertexFile),
    fragmentFile_(fragmentFile)
{
    makeTargets();
    for (const TextureRequest& request : firstTextures) texture(request.file, request.minFilter);
    programs_ = std::make_unique<PassPrograms>(vertexFile, fragmentFile);
    // Meshes take their vertex layout from the scene program, so the programs must be built first.
    meshes_ = std::make_unique<ModelMeshes>(programs_->meshLayout());
}

// Members go in reverse order: meshes, programs, textures, targets.
Renderer::~Renderer() = default;

const Texture& Renderer::texture(const std::string& file, MinFilter minFilter)
{
    // Textures are cached by file and filter, so one file under two filters gives two textures.
    // operator[] inserts an empty pointer that the next line fills on first use.
    std::unique_ptr<Texture>& held = textures_[{file, minFilter}];
    if (!held) held = std::make_unique<Texture>(file, minFilter);
    return *held;
}

const HudOverlay& Renderer::hudOverlay()
{
    if (!hudOverlay_) hudOverlay_ = std::make_unique<HudOverlay>();
    return *hudOverlay_;
}

void Renderer::makeTargets()
{
    const FrameSizes sizes =
        frameSizes(settings_.windowSize(), quality_, settings_, largestSide_, windowSamples_, pictureSamples_);
    // A first call has no shadow framebuffer yet, so it always creates. Later calls return early
    // when the sizes are unchanged.
    if (sizes == targets_.sizes && targets_.shadowMap.framebuffer) return;
    targets_.create(sizes);  // each target gives its old framebuffer and texture back
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::resize(PixelSize window)
{
    settings_.width = window.width;
    settings_.height = window.height;
    // The steering's lowest step follows the new height. A current step below it moves up to it.
    if (steering_) quality_ = qualitySteps[steering_->setLowest(lowestStepFor(window.height))];
    makeTargets();
}

void Renderer::setScale(RenderScaleChoice scale)
{
    quality_ = scale.automatic ? qualitySteps[fullQuality] : pinnedStep(scale.scale);
    // Each call builds new steering, which starts from the full step with empty batches and fresh
    // retry waits.
    steering_ = scale.automatic
                    ? std::make_unique<QualitySteering>(refreshInterval(settings_), lowestStepFor(settings_.height))
                    : nullptr;
    makeTargets();
}

void Renderer::pinQuality(std::size_t step)
{
    steering_.reset();
    // A step past the last is clamped to the lowest.
    quality_ = qualitySteps[std::min(step, lowestQuality)];
    makeTargets();
}

void Renderer::frameTook(double seconds)
{
    if (!steering_) return;
    const std::size_t before = steering_->step();
    const std::size_t step = steering_->frameTook(seconds);
    // Targets are remade only when the steering changes the step.
    if (step == before) return;
    quality_ = qualitySteps[step];
    makeTargets();
}

DrawCounts Renderer::draw(const FrameView& view, FrameContent content, const PassProbe* afterPass) const
{
    return drawFrame(targets_, *programs_, view, content, afterPass);
}

DrawCounts Renderer::drawFlat(const FrameView& view, const PassProbe* afterPass)
{
    // The meshes' vertex arrays serve these programs too: every program reads
    // the streams at the locations the vertex stage fixes.
    if (!flatPrograms_)
        flatPrograms_ = std::make_unique<PassPrograms>(vertexFile_, fragmentFile_, "#define FLAT_COLOUR");
    return drawFrame(targets_, *flatPrograms_, view, FrameContent::Everything, afterPass);
}
