#pragma once
// A drawable model in the world: a mesh with a diffuse texture and a normal
// map, placed by its Pose. The mesh and the textures belong to the renderer's
// side, which shares them among many objects; they must outlive the object.

#include "render/FrameView.h"
#include "scene/Pose.h"

class Mesh;
class Texture;

class SceneObject : public Pose {
public:
    SceneObject(const Mesh& mesh, const Texture* texture, const Texture* normalMap)
        : mesh(&mesh), texture(texture), normalMap(normalMap)
    {
    }
    virtual ~SceneObject() = default;

    // Takes the pose as it stands into modelMatrix, for the next picture.
    void refreshModelMatrix() { modelMatrix = composed(); }
    // What a frame draws of this object, with the model matrix last refreshed.
    DrawItem item(DrawItem::Glow glow = DrawItem::Glow::None, bool switchedFiltering = false) const
    {
        return {mesh, texture, normalMap, modelMatrix, glow, switchedFiltering};
    }

    Mat4 modelMatrix;  // translation x rotation as last refreshed; identity before
    const Mesh* mesh;
    const Texture* texture;
    const Texture* normalMap;
};
