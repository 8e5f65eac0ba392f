#include "scene/SceneObject.h"

#include "render/ShaderInterface.h"
#include "render/ShaderProgram.h"
#include "render/Texture.h"

int drawnObjectCount = 0;

SceneObject::SceneObject(const std::string& file, float scale_, const Mat4& initialModel,
                         const ShaderProgram* shader_, const Texture* texture_, const Texture* normalMap_)
    : modelMatrix(initialModel), scale(scale_), shader(shader_), texture(texture_), normalMap(normalMap_)
{
    importMesh(file, fullImportFlags, scale, mesh.indices, mesh.positions, mesh.uvs, mesh.normals,
               &mesh.tangents);
    createBuffers(mesh, *shader, true);
}

SceneObject::SceneObject(const MeshData& imported, float scale_, const Mat4& initialModel,
                         const ShaderProgram* shader_, const Texture* texture_, const Texture* normalMap_)
    : modelMatrix(initialModel), scale(scale_), shader(shader_), texture(texture_), normalMap(normalMap_)
{
    static_cast<MeshData&>(mesh) = imported;
    createBuffers(mesh, *shader, true);
}

void SceneObject::draw() { drawWith(texture ? texture->id : 0, false, 0, 0); }

void SceneObject::drawFiltered(int textureFilter, int mipmapMode)
{
    drawWith(texture ? texture->id : 0, texture != nullptr, textureFilter, mipmapMode);
}

void SceneObject::loadModel(const std::string& file, const ShaderProgram* shader_, const Texture* texture_,
                            const Texture* normalMap_)
{
    shader = shader_;
    texture = texture_;
    normalMap = normalMap_;
    importMesh(file, fullImportFlags, scale, mesh.indices, mesh.positions, mesh.uvs, mesh.normals,
               &mesh.tangents);
    // Deletes the replaced buffers and vertex array; the new one has no tangent stream.
    createBuffers(mesh, *shader, false);
}

// Leaves texture unit 2 active and no vertex array bound.
void SceneObject::drawWith(GLuint diffuseTexture, bool bindThroughTexture, int textureFilter, int mipmapMode)
{
    ++drawnObjectCount;
    modelMatrix = composed();
    const GLuint program = shader->program;
    glUseProgram(program);

    if (bindThroughTexture) {
        texture->bind(textureFilter, mipmapMode);
    } else {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, diffuseTexture);
    }
    glUniform1i(sampler::diffuseLocation, 0);

    glActiveTexture(GL_TEXTURE0 + sampler::normalUnit);
    glBindTexture(GL_TEXTURE_2D, normalMap ? normalMap->id : 0);
    gl::setInt(program, "normalTexture", sampler::normalUnit);
    gl::setMat4(program, "modelMatrix", modelMatrix);

    glBindVertexArray(mesh.vertexArray);
    glDrawElements(GL_TRIANGLES, mesh.indexCount(), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}
