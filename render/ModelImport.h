#pragma once
// Wavefront models from Objects/ through Assimp into a mesh's CPU arrays.

#include "core/Looks.h"
#include "render/Mesh.h"

#include <cstdint>
#include <string>
#include <vector>

// Assimp post-processing step sets (aiPostProcessSteps values).
constexpr unsigned fullImportFlags = 0x01A0000F;   // with tangent space
constexpr unsigned plainImportFlags = 0x01A0000E;  // without

// Reads the first mesh of Objects/<file> into the arrays (resized, not cleared),
// multiplying positions by scale. With tangents == nullptr no tangent stream is
// written. A missing, unreadable or mesh-less file, a mesh without a
// triangle (only points, lines or no faces), or one of more triangles than
// its role allows, prints "<file>: Model couldn't be loaded!" (after a line
// with the reason, when there is one) and leaves the arrays empty; faces
// that are not triangles are skipped. Returns false on such a failure.
bool importMesh(const std::string& file, unsigned flags, float scale, ModelRole role,
                std::vector<std::uint32_t>& indices, std::vector<float>& positions, std::vector<float>& uvs,
                std::vector<float>& normals, std::vector<float>* tangents);

// The same into one MeshData, with a tangent stream when withTangents.
MeshData importMeshData(const std::string& file, unsigned flags, float scale, ModelRole role, bool withTangents);
