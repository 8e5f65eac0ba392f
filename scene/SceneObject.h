#pragma once
// A drawable model in the world: a mesh with a diffuse texture and a normal
// map, placed by its Pose. The mesh and the textures belong to the renderer's
// side, which shares them among many objects; they must outlive the object.
// None of them is needed for the rules: a world without a renderer (a test's)
// leaves them null.

#include "scene/Pose.h"

class Mesh;
class Texture;

class SceneObject : public Pose {
public:
    SceneObject(const Mesh* mesh, const Texture* texture, const Texture* normalMap) :
        mesh(mesh),
        texture(texture),
        normalMap(normalMap)
    {
    }
    virtual ~SceneObject() = default;

    // Takes the pose as it stands into modelMatrix, for the next picture.
    void refreshModelMatrix() { modelMatrix = composed(); }

    Mat4 modelMatrix;  // translation x rotation as last refreshed; identity before
    const Mesh* mesh;
    const Texture* texture;
    const Texture* normalMap;
};
