/*
 * Uploads a mesh's CPU arrays into GL buffers and records them in one vertex array, padding short
 * streams first so every buffer covers every vertex. The index buffer is bound while that array is
 * bound, and the array is unbound before the index binding is cleared. InstancedMesh adds a matrix
 * buffer to the same array and refills it on each upload.
 */
#include "render/Mesh.h"

#include "render/ShaderProgram.h"

namespace {
constexpr std::size_t matrixBytes = sizeof(Mat4);  // 64: one instance
}

Mesh::Mesh(MeshData data, const ShaderProgram& program, bool withTangents) : data_(std::move(data))
{
    // No vertex array may be bound while the index buffer is filled and unbound,
    // or that vertex array would lose its own index buffer.
    glBindVertexArray(0);

    // A stream shorter than the positions (a mesh built by hand, or imported
    // without tangents) is padded with zeros so no draw reads past a buffer.
    const std::size_t vertices = data_.positions.size() / 3;
    if (data_.normals.size() < 3 * vertices) data_.normals.resize(3 * vertices);
    if (data_.uvs.size() < 2 * vertices) data_.uvs.resize(2 * vertices);
    if (withTangents && data_.tangents.size() < 3 * vertices) data_.tangents.resize(3 * vertices);

    positions_ = gl::createBuffer(GL_ARRAY_BUFFER, data_.positions, GL_STATIC_DRAW);
    normals_ = gl::createBuffer(GL_ARRAY_BUFFER, data_.normals, GL_STATIC_DRAW);
    uvs_ = gl::createBuffer(GL_ARRAY_BUFFER, data_.uvs, GL_STATIC_DRAW);
    indices_ = gl::createBuffer(GL_ELEMENT_ARRAY_BUFFER, data_.indices, GL_STATIC_DRAW);
    if (withTangents) tangents_ = gl::createBuffer(GL_ARRAY_BUFFER, data_.tangents, GL_STATIC_DRAW);

    vertexArray_ = gl::newVertexArray();
    glBindVertexArray(vertexArray_.get());
    const GLuint p = program.get();
    gl::floatAttribute(p, "position", positions_.get(), 3);
    gl::floatAttribute(p, "normal", normals_.get(), 3);
    gl::floatAttribute(p, "uv", uvs_.get(), 2);
    if (withTangents) gl::floatAttribute(p, "tangent", tangents_.get(), 3);
    // Binding the index buffer while the array is bound stores it in the array's state, so draws
    // need no separate bind.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.get());

    // The array goes first: clearing the index binding while it was still bound would remove its
    // index buffer.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void Mesh::draw() const
{
    glBindVertexArray(vertexArray_.get());
    glDrawElements(GL_TRIANGLES, indexCount(), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

void Mesh::drawInstanced(GLsizei instances) const
{
    glBindVertexArray(vertexArray_.get());
    glDrawElementsInstanced(GL_TRIANGLES, indexCount(), GL_UNSIGNED_INT, nullptr, instances);
    glBindVertexArray(0);
}

InstancedMesh::InstancedMesh(MeshData data, const ShaderProgram& program, const std::vector<Mat4>& initial) :
    mesh_(std::move(data), program, true),
    instances_(gl::createBuffer(GL_ARRAY_BUFFER, initial, GL_STREAM_DRAW))
{
    glBindVertexArray(mesh_.vertexArray_.get());
    glBindBuffer(GL_ARRAY_BUFFER, instances_.get());
    // This is -1 when the program has no modelMat, and the instance buffer is then not attached to
    // the array.
    const GLint location = glGetAttribLocation(program.get(), "modelMat");
    if (location >= 0) {
        for (GLuint k = 0; k < 4; ++k) {
            const GLuint column = static_cast<GLuint>(location) + k;
            glEnableVertexAttribArray(column);
            // A matrix takes four locations, one per column: column k is read at byte 16 k of each
            // 64-byte matrix, so column 2 sits at location + 2, offset 32.
            glVertexAttribPointer(column, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(matrixBytes),
                                  reinterpret_cast<const void*>(std::uintptr_t{16} * k));
            // Divisor 1 moves to the next matrix once per instance, not per vertex.
            glVertexAttribDivisor(column, 1);
        }
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void InstancedMesh::upload(const Mat4* matrices, std::size_t count) const
{
    // For example, 100 matrices give 6400 bytes.
    gl::fillBuffer(GL_ARRAY_BUFFER, instances_.get(), matrices, count * matrixBytes, GL_DYNAMIC_DRAW);
}

void InstancedMesh::draw(GLsizei count) const
{
    // A failed import leaves no indices, so nothing is drawn for it.
    if (count > 0 && mesh_.indexCount() > 0) mesh_.drawInstanced(count);
}
