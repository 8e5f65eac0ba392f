#pragma once
// A drawable model in the world: a mesh with a diffuse texture and a normal
// map, placed by its Pose. The mesh and the textures are the renderer's,
// which shares them among many objects; the object holds their ids. None of
// them is needed for the rules: a world without a renderer (a test's) holds
// empty ids.

#include "core/Looks.h"
#include "scene/Pose.h"

class SceneObject : public Pose {
public:
    SceneObject(MeshId mesh, TextureId texture, TextureId normalMap) :
        mesh(mesh),
        texture(texture),
        normalMap(normalMap)
    {
    }
    virtual ~SceneObject() = default;

    // Takes the pose as it stands into modelMatrix, for the next picture.
    void refreshModelMatrix() { modelMatrix = composed(); }

    Mat4 modelMatrix;  // translation x rotation as last refreshed; identity before
    MeshId mesh;
    TextureId texture;
    TextureId normalMap;
};
