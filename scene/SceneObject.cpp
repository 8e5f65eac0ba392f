/*
 * Builds a scene object from a model file: the mesh is imported with the tangent-space flags and
 * handed to the MeshData constructor, which builds it against the shader. loadModel later replaces
 * shader, textures and mesh, reusing the stored scale.
 */
#include "scene/SceneObject.h"

#include "render/ShaderProgram.h"

SceneObject::SceneObject(const std::string& file, float scale_, const Mat4& initialModel,
                         const ShaderProgram* shader_, const Texture* texture_, const Texture* normalMap_)
    : SceneObject(importMeshData(file, fullImportFlags, scale_, ModelRole::Object, true), scale_, initialModel, shader_, texture_,
                  normalMap_)
{
}

// shader_ is dereferenced to build the mesh, so it must not be null.
SceneObject::SceneObject(const MeshData& imported, float scale_, const Mat4& initialModel,
                         const ShaderProgram* shader_, const Texture* texture_, const Texture* normalMap_)
    : modelMatrix(initialModel), scale(scale_), mesh(imported, *shader_, true), shader(shader_), texture(texture_),
      normalMap(normalMap_)
{
}

DrawItem SceneObject::item(DrawItem::Glow glow, bool switchedFiltering) const
{
    return {&mesh, texture, normalMap, modelMatrix, glow, switchedFiltering};
}

void SceneObject::loadModel(const std::string& file, const ShaderProgram* shader_, const Texture* texture_,
                            const Texture* normalMap_)
{
    // The shader is set before the mesh is rebuilt, because the new mesh is built against *shader.
    shader = shader_;
    texture = texture_;
    normalMap = normalMap_;
    // The new mesh is built before the old one goes, so its names are new ones.
    mesh = Mesh(importMeshData(file, fullImportFlags, scale, ModelRole::Object, true), *shader, false);
}
