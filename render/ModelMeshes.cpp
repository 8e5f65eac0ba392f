/*
 * Caches one uploaded mesh per file and scale, building it on first request only.
 */
#include "render/ModelMeshes.h"

const Mesh& ModelMeshes::get(const std::string& file, float scale, ModelRole role)
{
    std::unique_ptr<Mesh>& mesh = meshes_[{file, scale}];
    if (!mesh) mesh = std::make_unique<Mesh>(importMeshData(file, fullImportFlags, scale, role, true), layout_, true);
    return *mesh;
}
