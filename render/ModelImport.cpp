#include "render/ModelImport.h"

#include "core/Console.h"
#include "core/FileCheck.h"
#include "core/InputLimits.h"

#include <assimp/DefaultIOSystem.h>
#include <assimp/Importer.hpp>
#include <assimp/MemoryIOWrapper.h>
#include <assimp/mesh.h>
#include <assimp/scene.h>

#include <sys/stat.h>

#include <cstring>
#include <map>

namespace {

// Lines of an OBJ or MTL file that can start a mesh or a material of the
// importer's, or make it read a material library: the importer takes any line
// whose first letter is o or g for an object or a group, and usemtl, mtllib
// and newmtl by their first word. Leading blanks are passed over, so nothing
// the importer could read as such a line goes uncounted.
std::size_t partLines(const std::string& bytes)
{
    std::size_t count = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        std::size_t first = bytes.find_first_not_of(" \t", start);
        if (first < end) {
            const char c = bytes[first];
            const auto word = [&](const char* w) {
                const std::size_t n = std::strlen(w);
                return end - first >= n && bytes.compare(first, n, w) == 0 &&
                       (end - first == n || bytes[first + n] == ' ' || bytes[first + n] == '\t');
            };
            if (c == 'o' || c == 'g' || word("usemtl") || word("mtllib") || word("newmtl")) ++count;
        }
        start = end + 1;
    }
    return count;
}

// Every file the importer opens (the model and any material file it names)
// comes through here: it must be a regular file of at most limits::modelBytes
// with no line over limits::modelLineBytes and at most limits::modelPartLines
// object, group and material lines, and is read whole before the importer
// sees a byte. So a FIFO never blocks, and a giant file or line never
// costs the importer minutes. The first refusal of each path is kept for the
// console line.
class CheckedFiles : public Assimp::DefaultIOSystem {
public:
    bool Exists(const char* path) const override
    {
        struct stat info {};
        return stat(path, &info) == 0;  // never opens: a FIFO would block
    }

    Assimp::IOStream* Open(const char* path, const char* mode) override
    {
        if (std::strchr(mode, 'w') || std::strchr(mode, 'a') || std::strchr(mode, '+')) return nullptr;
        auto cached = contents_.find(path);
        if (cached == contents_.end()) {
            std::string bytes;
            const files::ReadResult read = files::readWhole(path, limits::modelBytes, bytes);
            if (read != files::ReadResult::Ok) {
                if (read != files::ReadResult::Missing)
                    refusals_.emplace(path, files::describe(read, limits::modelBytes));
                return nullptr;
            }
            if (files::longestLine(bytes) > limits::modelLineBytes) {
                refusals_.emplace(path, "a line longer than " + std::to_string(limits::modelLineBytes) + " bytes");
                return nullptr;
            }
            const std::size_t parts = partLines(bytes);
            if (parts > limits::modelPartLines) {
                refusals_.emplace(path, std::to_string(parts) +
                                            " object, group and material lines, over the limit of " +
                                            std::to_string(limits::modelPartLines));
                return nullptr;
            }
            cached = contents_.emplace(path, std::move(bytes)).first;
        }
        const std::string& bytes = cached->second;
        return new Assimp::MemoryIOStream(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }

    // Why path was refused; empty when it was not.
    std::string refusal(const std::string& path) const
    {
        const auto found = refusals_.find(path);
        return found == refusals_.end() ? std::string() : found->second;
    }

private:
    std::map<std::string, std::string> contents_;  // outlives every stream: the importer owns both
    std::map<std::string, std::string> refusals_;
};

// Why a mesh without a triangle has nothing to draw: what it holds instead.
std::string nothingToDraw(const aiMesh& mesh)
{
    if (mesh.mNumFaces == 0) return "no faces, nothing to draw";
    std::size_t points = 0, lines = 0;
    for (unsigned i = 0; i < mesh.mNumFaces; ++i) {
        if (mesh.mFaces[i].mNumIndices == 1) ++points;
        if (mesh.mFaces[i].mNumIndices == 2) ++lines;
    }
    const auto count = [](std::size_t n, const char* one) {
        return std::to_string(n) + " " + one + (n == 1 ? "" : "s");
    };
    std::string held;
    if (points) held = count(points, "point");
    if (points && lines) held += " and ";
    if (lines) held += count(lines, "line");
    return "no triangles, only " + held + ": nothing to draw";
}

// An import that failed draws nothing: every array the caller passed is emptied.
bool failedImport(const std::string& file, std::vector<std::uint32_t>& indices, std::vector<float>& positions,
                  std::vector<float>& uvs, std::vector<float>& normals, std::vector<float>* tangents)
{
    console::line(file + ": Model couldn't be loaded!");
    indices.clear();
    positions.clear();
    uvs.clear();
    normals.clear();
    if (tangents) tangents->clear();
    return false;
}

}  // namespace

bool importMesh(const std::string& file, unsigned flags, float scale, ModelRole role,
                std::vector<std::uint32_t>& indices, std::vector<float>& positions, std::vector<float>& uvs,
                std::vector<float>& normals, std::vector<float>* tangents)
{
    const std::string path = "Objects/" + file;
    Assimp::Importer importer;
    auto* checked = new CheckedFiles;
    importer.SetIOHandler(checked);  // the importer owns it from here
    const aiScene* scene = importer.ReadFile(path, flags);
    if (!scene || scene->mNumMeshes == 0 || !scene->mMeshes || !scene->mMeshes[0]) {
        const std::string refusal = checked->refusal(path);
        if (!refusal.empty()) console::line(file + ": " + refusal);
        return failedImport(file, indices, positions, uvs, normals, tangents);
    }

    // Only the first mesh is used; materials, nodes and other meshes are ignored.
    const aiMesh& mesh = *scene->mMeshes[0];

    // Triangles only: a point or line face that survived triangulation is
    // skipped, and a mesh of nothing but those is refused.
    std::size_t triangles = 0;
    for (unsigned i = 0; i < mesh.mNumFaces; ++i)
        if (mesh.mFaces[i].mNumIndices == 3) ++triangles;
    const bool meteor = role == ModelRole::Meteor;
    const std::size_t allowed = meteor ? limits::meteorModelTriangles : limits::objectModelTriangles;
    // Points and lines are not drawn: a model of nothing else is refused
    // with a line rather than taken to draw nothing without a word.
    if (triangles == 0) {
        console::line(file + ": " + nothingToDraw(mesh));
        return failedImport(file, indices, positions, uvs, normals, tangents);
    }
    if (triangles > allowed) {
        console::line(file + ": " + std::to_string(triangles) + " triangles, over the limit of " +
                      std::to_string(allowed) + (meteor ? " for a meteor model" : " for a model"));
        return failedImport(file, indices, positions, uvs, normals, tangents);
    }
    indices.resize(3 * triangles);
    std::size_t next = 0;
    for (unsigned i = 0; i < mesh.mNumFaces; ++i) {
        const aiFace& face = mesh.mFaces[i];
        if (face.mNumIndices != 3) continue;
        indices[next++] = face.mIndices[0];
        indices[next++] = face.mIndices[1];
        indices[next++] = face.mIndices[2];
    }

    const std::size_t n = mesh.mNumVertices;
    positions.resize(3 * n);
    normals.resize(3 * n);
    uvs.resize(2 * n);
    if (tangents) tangents->resize(3 * n);

    const bool hasPositions = mesh.HasPositions();
    const bool hasNormals = mesh.HasNormals();
    const bool hasUvs = mesh.HasTextureCoords(0);
    const bool hasTangents = tangents && mesh.HasTangentsAndBitangents();
    for (std::size_t k = 0; k < n; ++k) {
        if (hasPositions) {
            const aiVector3D& p = mesh.mVertices[k];
            positions[3 * k] = p.x * scale;
            positions[3 * k + 1] = p.y * scale;
            positions[3 * k + 2] = p.z * scale;
        }
        if (hasNormals) {
            const aiVector3D& v = mesh.mNormals[k];
            normals[3 * k] = v.x;
            normals[3 * k + 1] = v.y;
            normals[3 * k + 2] = v.z;
        }
        if (hasUvs) {
            // Undoes the importer's flip: the file's own v reaches the buffer.
            const aiVector3D& t = mesh.mTextureCoords[0][k];
            uvs[2 * k] = t.x;
            uvs[2 * k + 1] = 1.0f - t.y;
        }
        if (hasTangents) {
            const aiVector3D& t = mesh.mTangents[k];
            (*tangents)[3 * k] = t.x;
            (*tangents)[3 * k + 1] = t.y;
            (*tangents)[3 * k + 2] = t.z;
        }
    }
    return true;
}

MeshData importMeshData(const std::string& file, unsigned flags, float scale, ModelRole role, bool withTangents)
{
    MeshData data;
    importMesh(file, flags, scale, role, data.indices, data.positions, data.uvs, data.normals,
               withTangents ? &data.tangents : nullptr);
    return data;
}
