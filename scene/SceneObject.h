#pragma once
// A drawable model in the world: an imported mesh with a diffuse texture, a
// normal map and the program it is drawn with, placed by its Pose.
// The program and textures belong to the caller and must outlive the object.

#include "render/FrameView.h"
#include "render/Mesh.h"
#include "scene/ModelImport.h"
#include "scene/Pose.h"

#include <string>

class ShaderProgram;
class Texture;

class SceneObject : public Pose {
public:
    // Imports Objects/<file> at `scale` with tangents and uploads it.
    SceneObject(const std::string& file, float scale, const Mat4& initialModel,
                const ShaderProgram* shader, const Texture* texture, const Texture* normalMap);
    // Builds from a mesh already imported (same file, same scale): no disk read.
    SceneObject(const MeshData& imported, float scale, const Mat4& initialModel,
                const ShaderProgram* shader, const Texture* texture, const Texture* normalMap);
    virtual ~SceneObject() = default;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    // Takes the pose as it stands into modelMatrix, for the next picture.
    void refreshModelMatrix() { modelMatrix = composed(); }
    // What a frame draws of this object, with the model matrix last refreshed.
    DrawItem item(DrawItem::Glow glow = DrawItem::Glow::None, bool switchedFiltering = false) const;
    // Replaces model and textures; the new vertex array has no tangent stream.
    void loadModel(const std::string& file, const ShaderProgram* shader, const Texture* texture,
                   const Texture* normalMap);

    Mat4 modelMatrix;  // translation x rotation as last refreshed; the constructor's matrix before
    float scale = 1;
    Mesh mesh;
    const ShaderProgram* shader = nullptr;
    const Texture* texture = nullptr;
    const Texture* normalMap = nullptr;
};
