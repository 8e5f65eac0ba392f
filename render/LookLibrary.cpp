/*
 * Loads each model and image once and hands out ids one above the owning vector's index, so id 0
 * finds nothing. Meshes and textures are keyed by file and scale or by file and filter, and a
 * repeat request returns the first id; each instanced model and replacement call adds a new entry.
 * Replacements are only recorded when registered and are read from disk in takeReplacements.
 */
#include "render/LookLibrary.h"

#include "render/ModelImport.h"

#include <cassert>
#include <type_traits>

namespace {
// Id n is the n-th thing handed out, at n - 1; 0 is none.
template <typename Id>
Id idFor(std::size_t index)
{
    return static_cast<Id>(static_cast<std::underlying_type_t<Id>>(index + 1));
}

template <typename Id, typename T>
T* find(const std::vector<std::unique_ptr<T>>& things, Id id)
{
    const auto n = static_cast<std::size_t>(id);
    // Id 0 gives n of 0, and an id past the vector's end fails the upper bound; both give null.
    return n >= 1 && n <= things.size() ? things[n - 1].get() : nullptr;
}

// Every model of the library is imported with tangents: the lit scene maps normals on all of them.
MeshData importModel(const std::string& file, float scale, ModelRole role)
{
    return importMeshData(file, fullImportFlags, scale, role, true);
}
}  // namespace

LookLibrary::~LookLibrary() = default;

MeshId LookLibrary::mesh(const std::string& file, float scale, ModelRole role)
{
    assert(layout_ && "a model is laid out for the program given first");
    // The role is not part of the key, so the same file and scale asked for with another role
    // returns the mesh built first.
    const auto key = std::make_pair(file, scale);
    const auto found = meshIds_.find(key);
    if (found != meshIds_.end()) return found->second;
    // A failed import still stores its empty mesh and id, so the file is not read or reported
    // again.
    meshes_.push_back(std::make_unique<Mesh>(importModel(file, scale, role), *layout_, true));
    return meshIds_[key] = idFor<MeshId>(meshes_.size() - 1);
}

TextureId LookLibrary::texture(const std::string& file, MinFilter minFilter)
{
    const auto key = std::make_pair(file, minFilter);
    const auto found = textureIds_.find(key);
    if (found != textureIds_.end()) return found->second;
    textures_.push_back(std::make_unique<Texture>(file, minFilter));
    return textureIds_[key] = idFor<TextureId>(textures_.size() - 1);
}

InstancedId LookLibrary::instancedModel(const std::string& file, float scale, TextureId diffuse, TextureId normalMap)
{
    assert(layout_ && "a model is laid out for the program given first");
    // Its instance stream starts empty; a frame's upload fills it.
    instanced_.push_back(std::make_unique<Instanced>(
        Instanced{InstancedMesh(importModel(file, scale, ModelRole::Meteor), *layout_, {}), diffuse, normalMap}));
    return idFor<InstancedId>(instanced_.size() - 1);
}

ReplacementId LookLibrary::replacement(const std::string& file, float scale, TextureId diffuse, TextureId normalMap)
{
    replacements_.push_back({file, scale, diffuse, normalMap});
    return idFor<ReplacementId>(replacements_.size() - 1);
}

void LookLibrary::takeReplacements(const InstancedItem& item)
{
    Instanced* model = find(instanced_, item.model);
    const auto n = static_cast<std::size_t>(item.replacement);
    // An unknown model, a replacement id of 0 or one past those registered leaves everything as it
    // was.
    if (!model || n < 1 || n > replacements_.size()) return;
    const Replacement& next = replacements_[n - 1];
    // Each ask counts as taken even when its read fails; with 1 taken and 3 asked, the file is
    // read twice and the last good read stands.
    for (; model->replacementsTaken < item.replacementsAsked; ++model->replacementsTaken) {
        MeshData read = importModel(next.file, next.scale, ModelRole::Meteor);
        if (read.indices.empty()) continue;
        // The old model's GL objects go once the new ones exist.
        model->mesh =
            InstancedMesh(std::move(read), *layout_, std::vector<Mat4>(item.matrices, item.matrices + item.count));
        model->diffuse = next.diffuse;
        model->normalMap = next.normalMap;
    }
}

const Mesh* LookLibrary::meshOf(MeshId id) const { return find(meshes_, id); }
const Texture* LookLibrary::textureOf(TextureId id) const { return find(textures_, id); }
const LookLibrary::Instanced* LookLibrary::instancedOf(InstancedId id) const { return find(instanced_, id); }

void LookLibrary::makeHudOverlay(TextureId atlas)
{
    // Only the first call builds the overlay; a later call with another atlas keeps the first.
    if (!hudOverlay_) hudOverlay_ = std::make_unique<HudOverlay>(textureOf(atlas));
}
