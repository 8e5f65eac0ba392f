#pragma once
// The GPU side of the game behind one door: the frame's targets, the passes'
// programs, the meshes (one per model file) and the textures (one per image
// file), each loaded once and shared by everything drawn with it. The game
// asks it for what its objects are drawn with and hands it a FrameView to
// draw; it knows no game object. Each pass sets the GL state it draws with
// (render/PassState.h), so the renderer keeps none between frames.

#include "config/GameSettings.h"
#include "config/RenderScale.h"
#include "render/FramePasses.h"
#include "render/HudOverlay.h"
#include "render/ModelMeshes.h"
#include "render/PassPrograms.h"
#include "render/Quality.h"
#include "render/QualitySteering.h"
#include "render/RenderTargets.h"
#include "render/Texture.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Renderer {
public:
    // A texture as the game first asks for it.
    struct TextureRequest {
        const char* file;
        MinFilter minFilter = MinFilter::Mipmap;
    };

    // Creates the targets, loads `firstTextures` in their order, then builds the programs from the two shader files.
    // The order is the start-up's: the texture pixel budget goes to the
    // first asked, and a bad file's lines come in a fixed order. The
    // settings' size is the window's framebuffer; `scale` says how finely the
    // running frame's 3D scene is drawn (steered from frameTook, or pinned).
    Renderer(const GameSettings& settings, const std::vector<TextureRequest>& firstTextures,
             const std::string& vertexFile, const std::string& fragmentFile,
             RenderScaleChoice scale = RenderScaleChoice{});
    // The GL context must still be current.
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Textures/<file> with that minifying filter, loaded on first use. A file
    // that cannot be read prints its lines once and gives an empty texture.
    const Texture& texture(const std::string& file, MinFilter minFilter = MinFilter::Mipmap);
    // Objects/<file> at `scale`, uploaded on first use (ModelMeshes::get).
    const Mesh& mesh(const std::string& file, float scale, ModelRole role = ModelRole::Object)
    {
        return meshes_->get(file, scale, role);
    }

    // What draws the heads-up display (FrameView::hud), made on first use.
    const HudOverlay& hudOverlay();

    // The window's framebuffer is now `window` (not empty): the targets are
    // made anew at the sizes that derive from it, and every frame's viewports
    // follow it.
    void resize(PixelSize window);

    // A running frame took `seconds`, start to start (measured, whatever
    // step the game was told): with a steered scale, the next frames may be
    // drawn at another quality step, their targets made anew.
    void frameTook(double seconds);
    // From now on the scene is drawn as `scale` says: steered afresh from the
    // full picture, or pinned.
    void setScale(RenderScaleChoice scale);
    // For measuring: every frame at that step of qualitySteps (the last for any beyond it).
    void pinQuality(std::size_t step);
    // The step running frames are drawn at now, and their targets' sizes.
    const QualityStep& quality() const { return quality_; }
    const FrameSizes& sizes() const { return targets_.sizes; }
    bool steered() const { return steering_ != nullptr; }
    // The full picture's multisampling: the window's own, or its target's.
    int pictureSamples() const { return pictureSamples_; }

    // Draws the view into the window and tells what it drew; changes nothing
    // but GL's own state.
    DrawCounts draw(const FrameView& view, FrameContent content = FrameContent::Everything,
                    const PassProbe* afterPass = nullptr) const;
    // For measuring: the view drawn with the same passes, draws, targets and
    // samples, but every fragment one constant colour: what the frame's
    // geometry costs to raster whatever the look (the benchmark's flat
    // frame). Builds its programs from the same shader files on first use.
    DrawCounts drawFlat(const FrameView& view, const PassProbe* afterPass = nullptr);

    // The settings the frames are drawn with: their size is the window's now.
    const GameSettings& settings() const { return settings_; }
    const RenderTargets& targets() const { return targets_; }
    const PassPrograms& programs() const { return *programs_; }
    const ModelMeshes& meshes() const { return *meshes_; }
    std::size_t textureCount() const { return textures_.size(); }

private:
    void makeTargets();

    GameSettings settings_;
    QualityStep quality_;
    std::unique_ptr<QualitySteering> steering_;  // none when the scale is pinned
    int largestSide_ = 0, windowSamples_ = 0;    // what this GL gives, asked once
    int pictureSamples_ = 0;                     // the full picture's: the window's own, else the settings' within GL's
    RenderTargets targets_;
    // Released in reverse: the meshes and the programs before the textures.
    std::map<std::pair<std::string, MinFilter>, std::unique_ptr<Texture>> textures_;
    std::unique_ptr<PassPrograms> programs_;
    std::unique_ptr<ModelMeshes> meshes_;  // laid out for the lit scene's program
    std::string vertexFile_, fragmentFile_;
    std::unique_ptr<PassPrograms> flatPrograms_;  // drawFlat's, once asked for
    std::unique_ptr<HudOverlay> hudOverlay_;      // once asked for
};
