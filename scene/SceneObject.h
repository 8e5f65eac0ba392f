#pragma once
// A drawable model in the world: an imported mesh with a diffuse texture, a
// normal map and the program that draws it, placed by its Pose.
// The program and textures belong to the caller and must outlive the object.

#include "scene/ModelImport.h"
#include "scene/Pose.h"

#include <string>

class ShaderProgram;
class Texture;

// Raised by every object draw; the frame loop takes and resets it each frame.
extern int drawnObjectCount;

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

    virtual void update(double frameTime) { (void)frameTime; }
    // Diffuse texture bound as it is.
    virtual void draw();
    // Diffuse texture bound through Texture::bind, which applies the filter modes.
    virtual void drawFiltered(int textureFilter, int mipmapMode);
    // Replaces model and textures; the new vertex array has no tangent stream.
    virtual void loadModel(const std::string& file, const ShaderProgram* shader,
                           const Texture* texture, const Texture* normalMap);

    Mat4 modelMatrix;  // uploaded as "modelMatrix"; translation x rotation after any draw
    float scale = 1;
    MeshBuffers mesh;
    const ShaderProgram* shader = nullptr;
    const Texture* texture = nullptr;
    const Texture* normalMap = nullptr;

private:
    void drawWith(GLuint diffuseTexture, bool bindThroughTexture, int textureFilter, int mipmapMode);
};
