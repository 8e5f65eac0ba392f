#pragma once
// Every model and image the game draws, each loaded once and handed out as a
// small id (core/Looks.h): the meshes, one per model file and scale and
// shared by every object drawn with it (the band's 40 meteors one mesh, the
// screens' planes one); the textures, one per image file and filter; and the
// instanced models with their images (the meteor field's), each of which a
// registered replacement may take the place of when a frame asks for it.
// The passes find the GL objects behind a frame's ids here. Everything lives
// as long as the library.

#include "core/FrameView.h"
#include "core/Looks.h"
#include "render/HudOverlay.h"
#include "render/Mesh.h"
#include "render/Texture.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ShaderProgram;

class LookLibrary final : public LookRegistry {
public:
    // A model drawn once per instance, with the images it is drawn with now.
    struct Instanced {
        InstancedMesh mesh;
        TextureId diffuse, normalMap;
        unsigned replacementsTaken = 0;  // of the asks frames carried (InstancedItem::replacementsAsked)
    };

    LookLibrary() = default;
    ~LookLibrary() override;
    LookLibrary(const LookLibrary&) = delete;
    LookLibrary& operator=(const LookLibrary&) = delete;

    // The meshes are laid out for `layout`, which must outlive the library;
    // given once, before the first model.
    void layOutFor(const ShaderProgram& layout) { layout_ = &layout; }

    // Objects/<file> at `scale`, with tangents, held to the triangle budget of
    // its role. A file that cannot be read is reported once and gives an
    // empty mesh, which draws nothing.
    MeshId mesh(const std::string& file, float scale, ModelRole role = ModelRole::Object) override;
    // Textures/<file>, loaded on first use. A file that cannot be read prints
    // its lines once and gives an empty texture.
    TextureId texture(const std::string& file, MinFilter minFilter = MinFilter::Mipmap) override;
    // Read and uploaded now, without instances: each frame uploads its own.
    InstancedId instancedModel(const std::string& file, float scale, TextureId diffuse, TextureId normalMap) override;
    ReplacementId replacement(const std::string& file, float scale, TextureId diffuse, TextureId normalMap) override;

    // Carries out the replacements `item` asks for beyond those already taken,
    // each by reading its model again: the model read takes the instanced
    // one's place with its images, its instances starting as the item's. A
    // model that cannot be read changes nothing: the meteors never turn
    // invisible while they still hit.
    void takeReplacements(const InstancedItem& item);

    // The GL objects behind the ids; null for an empty id or one not handed out here.
    const Mesh* meshOf(MeshId id) const;
    const Texture* textureOf(TextureId id) const;
    const Instanced* instancedOf(InstancedId id) const;

    // What draws the heads-up display (FrameView::hud) from its atlas, made
    // when a game asks for the display; none draws nothing.
    void makeHudOverlay(TextureId atlas);
    const HudOverlay* hudOverlay() const { return hudOverlay_.get(); }

    std::size_t meshCount() const { return meshes_.size(); }
    std::size_t textureCount() const { return textures_.size(); }

private:
    struct Replacement {
        std::string file;
        float scale;
        TextureId diffuse, normalMap;
    };

    const ShaderProgram* layout_ = nullptr;
    std::map<std::pair<std::string, MinFilter>, TextureId> textureIds_;
    std::vector<std::unique_ptr<Texture>> textures_;  // id n at n - 1
    std::map<std::pair<std::string, float>, MeshId> meshIds_;
    std::vector<std::unique_ptr<Mesh>> meshes_;
    std::vector<std::unique_ptr<Instanced>> instanced_;
    std::unique_ptr<HudOverlay> hudOverlay_;
    std::vector<Replacement> replacements_;
};
