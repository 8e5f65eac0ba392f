#pragma once
// A mesh on the GPU: its vertex streams in separate, tightly packed float
// buffers, its indices, and the vertex array that puts each stream at its
// attribute's location. The game's vertex stage fixes those locations
// (render/ShaderInterface.h), so one vertex array serves every pass's
// program; the program given is asked for them once, when the array is
// built, and a stream it does not read is left out. And the instanced form,
// with one model matrix per instance.

#include "render/Gl.h"

#include <cstdint>
#include <vector>

class ShaderProgram;

// The CPU arrays of one mesh, 3 indices per triangle.
struct MeshData {
    std::vector<std::uint32_t> indices;
    std::vector<float> positions;  // 3 per vertex, already scaled
    std::vector<float> uvs;        // 2 per vertex
    std::vector<float> normals;    // 3 per vertex
    std::vector<float> tangents;   // 3 per vertex; zeros where the mesh has none
};

// The GL objects of one mesh. Move-only; each name has its owner.
class Mesh {
public:
    Mesh() = default;
    // Uploads the arrays ("position", "normal", "uv", and "tangent" when
    // withTangents). A stream shorter than the positions is padded with zeros.
    Mesh(MeshData data, const ShaderProgram& program, bool withTangents);

    GLsizei indexCount() const { return static_cast<GLsizei>(data_.indices.size()); }
    const MeshData& data() const { return data_; }
    GLuint vertexArray() const { return vertexArray_.get(); }
    GLuint positionBuffer() const { return positions_.get(); }
    GLuint normalBuffer() const { return normals_.get(); }
    GLuint uvBuffer() const { return uvs_.get(); }
    GLuint tangentBuffer() const { return tangents_.get(); }  // 0 without tangents
    GLuint indexBuffer() const { return indices_.get(); }

    // Draws every triangle; leaves no vertex array bound.
    void draw() const;
    // Draws every triangle `instances` times; leaves no vertex array bound.
    void drawInstanced(GLsizei instances) const;

private:
    MeshData data_;
    gl::Buffer positions_, normals_, uvs_, tangents_, indices_;
    gl::VertexArray vertexArray_;

    friend class InstancedMesh;
};

// A mesh drawn many times in one call: a stream of model matrices, one per
// instance, from the attribute "modelMat" on (four columns).
class InstancedMesh {
public:
    InstancedMesh() = default;
    // `initial` is uploaded at once, so a draw before the first upload has them all.
    InstancedMesh(MeshData data, const ShaderProgram& program, const std::vector<Mat4>& initial);

    // Re-specifies the instance stream with these matrices: the stream is the
    // frame's own scratch, written by the draw side once a frame.
    void upload(const Mat4* matrices, std::size_t count) const;
    // Draws the first `count` instances of the stream; nothing for an empty mesh.
    void draw(GLsizei count) const;

    const Mesh& mesh() const { return mesh_; }
    GLuint instanceBuffer() const { return instances_.get(); }

private:
    Mesh mesh_;
    gl::Buffer instances_;
};
