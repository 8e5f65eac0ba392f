#pragma once
// Wavefront models from Objects/ through Assimp, and their GL buffers.
// Streams are separate, tightly packed float buffers; attributes are bound by
// name against the program that will draw them.

#include "render/Gl.h"

#include <cstdint>
#include <string>
#include <vector>

class ShaderProgram;

// Assimp post-processing step sets (aiPostProcessSteps values).
constexpr unsigned fullImportFlags = 0x01A0000F;   // with tangent space
constexpr unsigned plainImportFlags = 0x01A0000E;  // without

// The CPU arrays of one imported mesh, 3 indices per triangle.
struct MeshData {
    std::vector<std::uint32_t> indices;
    std::vector<float> positions;  // 3 per vertex, already scaled
    std::vector<float> uvs;        // 2 per vertex
    std::vector<float> normals;    // 3 per vertex
    std::vector<float> tangents;   // 3 per vertex; zeros where the mesh has none
};

// Reads the first mesh of Objects/<file> into the arrays (resized, not cleared),
// multiplying positions by scale. With tangents == nullptr no tangent stream is
// written. A missing, unreadable or mesh-less file prints
// "<file>: Model couldn't be loaded!" and leaves the arrays empty; faces that
// are not triangles are skipped. Returns false on such a failure.
bool importMesh(const std::string& file, unsigned flags, float scale,
                std::vector<std::uint32_t>& indices, std::vector<float>& positions,
                std::vector<float>& uvs, std::vector<float>& normals,
                std::vector<float>* tangents);

// A mesh and the GL objects it owns. Move-only; release is safe twice.
struct MeshBuffers : MeshData {
    GLuint positionBuffer = 0;
    GLuint normalBuffer = 0;
    GLuint uvBuffer = 0;
    GLuint tangentBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint vertexArray = 0;

    MeshBuffers() = default;
    ~MeshBuffers() { releaseGl(); }
    MeshBuffers(const MeshBuffers&) = delete;
    MeshBuffers& operator=(const MeshBuffers&) = delete;

    void releaseGl();
    GLsizei indexCount() const { return static_cast<GLsizei>(indices.size()); }
};

// Uploads the arrays and builds the vertex array ("position", "normal", "uv",
// and "tangent" when withTangents). Deletes any GL objects the mesh held before.
void createBuffers(MeshBuffers& mesh, const ShaderProgram& shader, bool withTangents);
