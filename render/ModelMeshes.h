#pragma once
// The meshes of the game's scene objects: one per model file and scale,
// imported and uploaded on first use and shared by every object drawn with it
// (the band's 40 meteors one mesh, the screens' planes one, the lives
// spheres one). The objects hold only a reference; the meshes live as long as
// this library.

#include "render/Mesh.h"
#include "render/ModelImport.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

class ShaderProgram;

class ModelMeshes {
public:
    // Meshes are laid out for `layout`, which must outlive the library.
    explicit ModelMeshes(const ShaderProgram& layout) : layout_(layout) {}
    ModelMeshes(const ModelMeshes&) = delete;
    ModelMeshes& operator=(const ModelMeshes&) = delete;

    // Objects/<file> at `scale`, with tangents, held to the triangle budget
    // of its role. A file that cannot be read is reported once and gives an
    // empty mesh, which draws nothing.
    const Mesh& get(const std::string& file, float scale, ModelRole role = ModelRole::Object);

    std::size_t size() const { return meshes_.size(); }

private:
    const ShaderProgram& layout_;
    std::map<std::pair<std::string, float>, std::unique_ptr<Mesh>> meshes_;
};
