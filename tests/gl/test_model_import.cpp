// Model import from Objects/ and the upload of its streams.

#include "GlContext.h"

#include "core/Console.h"
#include "core/InputLimits.h"
#include "render/ModelImport.h"
#include "render/ShaderProgram.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Binary mode keeps the line ends exactly as given, which the CR and CRLF fixtures need. The
// temporary stream closes at the end of the statement, so the file is complete before anything
// reads it.
void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// One triangle with texture coordinates and a normal.
const char* triangleObj =
    "v 1 2 3\nv 4 5 6\nv 7 8 -9\n"
    "vt 0.5 0.25\nvt 1 0\nvt 0 1\n"
    "vn 0 0 1\n"
    "f 1/1/1 2/2/1 3/3/1\n";
// One quad, positions only.
const char* quadObj = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n";
// Two objects with different materials stay two meshes.
const char* twoMeshObj =
    "mtllib two.mtl\n"
    "o first\nv 0 0 1\nv 1 0 1\nv 0 1 1\nusemtl red\nf 1 2 3\n"
    "o second\nv 5 5 5\nv 6 5 5\nv 5 6 5\nv 6 6 5\nusemtl blue\nf 4 5 6\nf 5 7 6\n";
// two.obj names this library with mtllib, so its usemtl red and usemtl blue lines resolve to two
// different materials, and that is what keeps its two objects apart as two meshes.
const char* twoMeshMtl = "newmtl red\nKd 1 0 0\nnewmtl blue\nKd 0 0 1\n";
// A triangle among a point and a line: only the triangle is drawn.
const char* mixedObj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\np 4\nf 1 2 3\nl 1 4\n";

// All four inputs feed the output, so the linker keeps each one active and glGetAttribLocation
// finds a location for position, normal, uv and tangent alike.
const char* streamsVertex =
    "#version 330\nin vec3 position;\nin vec3 normal;\nin vec2 uv;\nin vec3 tangent;\n"
    "out vec4 colour;\n"
    "void main() { colour = vec4(normal + tangent, uv.x); gl_Position = vec4(position, 1.0); }\n";
// No "tangent" and no "normal": those streams must be skipped without an error.
const char* partialVertex =
    "#version 330\nin vec3 position;\nin vec2 uv;\nout vec4 colour;\n"
    "void main() { colour = vec4(uv, 0.0, 1.0); gl_Position = vec4(position, 1.0); }\n";
// Reads the colour that both vertex shaders write, so the fragment shader links with either of
// them.
const char* fragment = "#version 330\nin vec4 colour;\nout vec4 fragShader;\nvoid main() { fragShader = colour; }\n";

// A model of `count` parts: each a usemtl line and a face.
std::string parts(std::size_t count)
{
    // Three shared corners, then one usemtl line and one face per part; parts(2) appends "usemtl
    // m0\nf 1 2 3\nusemtl m1\nf 1 2 3\n", so count is also the number of part lines.
    std::string obj = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    for (std::size_t i = 0; i < count; ++i) obj += "usemtl m" + std::to_string(i) + "\nf 1 2 3\n";
    return obj;
}

// A strip of `count` triangles, all different.
std::string triangles(std::size_t count)
{
    std::string obj;
    // count + 2 vertices along x, with y alternating 0 and 1. Face i takes vertices i, i+1 and
    // i+2, so triangles(2) gives faces 1 2 3 and 2 3 4, and no two faces share all three corners.
    for (std::size_t i = 0; i < count + 2; ++i) obj += "v " + std::to_string(i) + " " + std::to_string(i % 2) + " 0\n";
    for (std::size_t i = 1; i <= count; ++i)
        obj += "f " + std::to_string(i) + " " + std::to_string(i + 1) + " " + std::to_string(i + 2) + "\n";
    return obj;
}

using Vertex = std::array<float, 3>;

// Groups flat x, y, z triples into vertices and sorts them, so comparisons do not depend on the
// order the importer writes vertices in. A trailing partial triple is dropped by the i + 2 bound.
std::vector<Vertex> vertices(const std::vector<float>& positions)
{
    std::vector<Vertex> out;
    for (std::size_t i = 0; i + 2 < positions.size(); i += 3)
        out.push_back({positions[i], positions[i + 1], positions[i + 2]});
    std::sort(out.begin(), out.end());
    return out;
}

// Binds the buffer to target, checks that its byte size is count elements, and reads it back. It
// unbinds afterwards so the tests' binding checks still see 0. With count 0 the read is skipped.
template <typename T>
std::vector<T> bufferContents(GLenum target, GLuint buffer, std::size_t count)
{
    std::vector<T> out(count);
    glBindBuffer(target, buffer);
    GLint bytes = 0;
    glGetBufferParameteriv(target, GL_BUFFER_SIZE, &bytes);
    EXPECT_EQ(std::size_t(bytes), count * sizeof(T));
    if (count) glGetBufferSubData(target, 0, GLsizeiptr(count * sizeof(T)), out.data());
    glBindBuffer(target, 0);
    return out;
}

// Adds the import's return value to the streams, so one value carries both success and data.
struct Imported : MeshData {
    bool ok = false;
};

// Passing nullptr for the tangents when withTangents is false means no tangent stream is
// requested. The models are named without their folder and are written under Objects/.
Imported import(const std::string& file, float scale, bool withTangents = true)
{
    Imported m;
    m.ok = importMesh(file, fullImportFlags, scale, ModelRole::Object, m.indices, m.positions, m.uvs, m.normals,
                      withTangents ? &m.tangents : nullptr);
    return m;
}

class ModelImportTest : public GlTest {
protected:
    // The base fixture is set up first. Only then is the scratch directory made, and all fixture
    // files are written relative to it.
    void SetUp() override
    {
        GlTest::SetUp();
        scratch_.emplace("model");
        std::filesystem::create_directory("Objects");
        writeFile("Objects/triangle.obj", triangleObj);
        writeFile("Objects/quad.obj", quadObj);
        // The quad with classic Mac and with DOS line ends, after comments
        // that make the file longer than the longest line allowed.
        std::string commented;
        while (commented.size() <= limits::modelLineBytes) commented += "# a comment line\n";
        // With every '\n' turned into '\r', the whole file holds no '\n' and is longer than
        // modelLineBytes. ShapesOfTheMesh expects quadcr.obj to load, so a lone CR must count as a
        // line end under the line limit.
        std::string cr = commented + quadObj, crlf;
        std::replace(cr.begin(), cr.end(), '\n', '\r');
        for (const char c : commented + quadObj) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        writeFile("Objects/quadcr.obj", cr);
        writeFile("Objects/quadcrlf.obj", crlf);
        writeFile("Objects/two.obj", twoMeshObj);
        writeFile("Objects/two.mtl", twoMeshMtl);
        writeFile("Objects/mixed.obj", mixedObj);
        writeFile("streams.vert", streamsVertex);
        writeFile("partial.vert", partialVertex);
        writeFile("colour.frag", fragment);
    }
    // The program is unbound before the scratch directory is released.
    void TearDown() override
    {
        glUseProgram(0);
        scratch_.reset();
    }

    // Held in an optional so that it is created after GlTest::SetUp and ends at a chosen point in
    // TearDown.
    std::optional<testgl::ScratchDir> scratch_;
};

}  // namespace

// Each triangle check runs once at scale 1 and once at scale 0.7.
TEST_F(ModelImportTest, StreamsOfOneTriangle)
{
    struct Case {
        float scale;
    };
    for (const Case c : {Case{1.0f}, Case{0.7f}}) {
        SCOPED_TRACE(c.scale);
        const Imported m = import("triangle.obj", c.scale);
        ASSERT_TRUE(m.ok);
        ASSERT_EQ(m.indices.size(), 3u);
        ASSERT_EQ(m.positions.size(), 9u);
        EXPECT_EQ(m.uvs.size(), 6u);
        EXPECT_EQ(m.normals.size(), 9u);
        EXPECT_EQ(m.tangents.size(), 9u);
        // z mirrored into the game's left-handed frame, then scaled.
        const float s = c.scale;
        // The z value is negated and then scaled. At 0.7, (7, 8, -9) becomes (4.9, 5.6, 6.3). The
        // file's normal (0, 0, 1) is mirrored the same way to (0, 0, -1).
        EXPECT_EQ(vertices(m.positions),
                  (std::vector<Vertex>{{1 * s, 2 * s, -3 * s}, {4 * s, 5 * s, -6 * s}, {7 * s, 8 * s, 9 * s}}));
        std::vector<std::uint32_t> sorted = m.indices;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<std::uint32_t>{0, 1, 2}));
        for (std::size_t k = 0; k < 3; ++k) {
            // The vertex from the file's first line keeps the file's (0.5, 0.25).
            if (m.positions[3 * k] == 1 * s) {
                EXPECT_FLOAT_EQ(m.uvs[2 * k], 0.5f);
                EXPECT_FLOAT_EQ(m.uvs[2 * k + 1], 0.25f);
            }
            EXPECT_EQ(std::vector<float>(m.normals.begin() + 3 * k, m.normals.begin() + 3 * k + 3),
                      (std::vector<float>{0, 0, -1}));
        }
        // The triangle has texture coordinates, so tangents can be derived and at least one
        // component is non-zero.
        EXPECT_TRUE(std::any_of(m.tangents.begin(), m.tangents.end(), [](float t) { return t != 0; }));
    }
}

TEST_F(ModelImportTest, ShapesOfTheMesh)
{
    // A direct Assimp read confirms the file holds two meshes. Its expected result below is only
    // the first object's three vertices, mirrored to z = -1, so the import keeps one mesh.
    Assimp::Importer check;
    const aiScene* scene = check.ReadFile("Objects/two.obj", fullImportFlags);
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->mNumMeshes, 2u) << "the fixture must really hold two meshes";

    struct Case {
        std::string file;
        std::size_t indexCount;
        std::vector<Vertex> positions;
    };
    // A quad gives 4 vertices and 6 indices. In mixed.obj the point and the line are dropped from
    // the indices, but vertex 4, which only they use, stays in the positions.
    const std::vector<Case> cases = {
        {"quad.obj", 6, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}},
        {"quadcr.obj", 6, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}},
        {"quadcrlf.obj", 6, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}},
        {"two.obj", 3, {{0, 0, -1}, {0, 1, -1}, {1, 0, -1}}},
        {"mixed.obj", 3, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Imported m = import(c.file, 1.0f);
        ASSERT_TRUE(m.ok);
        EXPECT_EQ(m.indices.size(), c.indexCount);
        EXPECT_EQ(vertices(m.positions), c.positions);
        // Every index must address an existing vertex, that is, be less than positions.size() / 3.
        EXPECT_TRUE(std::all_of(m.indices.begin(), m.indices.end(),
                                [&](std::uint32_t i) { return i < m.positions.size() / 3; }));
        // No texture coordinates or normals in the file: those streams are zeros.
        EXPECT_EQ(m.uvs, std::vector<float>(2 * c.positions.size(), 0.0f));
        EXPECT_EQ(m.normals, std::vector<float>(3 * c.positions.size(), 0.0f));
        EXPECT_EQ(m.tangents, std::vector<float>(3 * c.positions.size(), 0.0f));
    }
}

TEST_F(ModelImportTest, RefusedModelsLeaveAnEmptyMeshThatDrawsNothing)
{
    writeFile("Objects/empty.obj", "");
    // The length is given explicitly so that every listed byte is written, including the ones
    // after the text.
    writeFile("Objects/garbage.obj", std::string("\x01\x02\x7f not a model\n\xff\xfe", 18));
    // Files the importer never sees: it would block, or take minutes.
    ASSERT_EQ(mkfifo("Objects/fifo.obj", 0600), 0);
    std::filesystem::create_directory("Objects/dir.obj");
    // A symlink to an endless device, refused before the importer reads it.
    std::filesystem::create_symlink("/dev/zero", "Objects/zero.obj");
    // The triangle followed by modelBytes newlines, so the file exceeds the size limit by the
    // triangle's length.
    writeFile("Objects/big.obj", std::string(triangleObj) + std::string(limits::modelBytes, '\n'));
    // The face line is "f", then modelLineBytes spaces, then "1 2 3", which is over the line limit
    // by six bytes.
    writeFile("Objects/longline.obj",
              std::string(triangleObj) + "f" + std::string(limits::modelLineBytes, ' ') + "1 2 3\n");
    // A mesh and a material for each face: one part line over the limit.
    writeFile("Objects/parts.obj", parts(limits::modelPartLines + 1));
    // Meshes with nothing to draw: points, lines, both, and vertices with no face.
    const std::string corners = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    writeFile("Objects/points.obj", corners + "p 1 2 3\n");
    writeFile("Objects/lines.obj", corners + "l 1 2 3\n");
    writeFile("Objects/pointline.obj", corners + "p 1\nl 2 3\n");
    writeFile("Objects/cloud.obj", corners);
    // Used for every case to upload and draw whatever the failed import left behind.
    ShaderProgram shader("streams.vert", "colour.frag");

    const std::string notRegular = ": not a regular file\n";
    // An empty reason means only the generic failure line is printed. That is the case for a
    // missing, empty or unreadable file.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"missing.obj", ""},
        {"empty.obj", ""},
        {"garbage.obj", ""},
        {"fifo.obj", notRegular},
        {"dir.obj", notRegular},
        {"zero.obj", notRegular},
        {"big.obj", ": larger than " + std::to_string(limits::modelBytes) + " bytes\n"},
        {"longline.obj", ": a line longer than " + std::to_string(limits::modelLineBytes) + " bytes\n"},
        {"parts.obj", ": " + std::to_string(limits::modelPartLines + 1) +
                          " object, group and material lines, over the limit of " +
                          std::to_string(limits::modelPartLines) + "\n"},
        {"points.obj", ": no triangles, only 3 points: nothing to draw\n"},
        {"lines.obj", ": no triangles, only 2 lines: nothing to draw\n"},
        {"pointline.obj", ": no triangles, only 1 point and 1 line: nothing to draw\n"},
        {"cloud.obj", ": no faces, nothing to draw\n"},
    };
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(file);
        MeshData data;
        // The streams are filled with 9s first, so the test sees a failed import clearing them
        // rather than leaving earlier contents.
        data.indices = {9, 9, 9};
        data.positions = data.normals = data.tangents = {9, 9, 9};
        data.uvs = {9, 9};
        console::Capture capture;
        EXPECT_FALSE(importMesh(file, fullImportFlags, 1.0f, ModelRole::Object, data.indices, data.positions, data.uvs,
                                data.normals, &data.tangents));
        // Each reason line is prefixed by the file name, then the generic line follows. For
        // dir.obj that is "dir.obj: not a regular file\n" followed by "dir.obj: Model couldn't be
        // loaded!\n".
        std::string expected = reason.empty() ? "" : file + reason;
        expected += file + ": Model couldn't be loaded!\n";
        EXPECT_EQ(capture.text(), expected);
        EXPECT_TRUE(data.indices.empty() && data.positions.empty() && data.uvs.empty() && data.normals.empty() &&
                    data.tangents.empty());

        // The emptied data must still upload and draw with no GL error.
        const Mesh mesh(data, shader, true);
        glUseProgram(shader.get());
        glBindVertexArray(mesh.vertexArray());
        glDrawElements(GL_TRIANGLES, mesh.indexCount(), GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
        EXPECT_EQ(testgl::drainErrors(), 0);
    }
}

TEST_F(ModelImportTest, FilesUpToTheLimitsLoadAndAMaterialFileThatIsNoFileIsSkipped)
{
    // Exactly the size limit, in lines of exactly the line limit.
    std::string padded = triangleObj;
    // Each comment line is exactly modelLineBytes bytes before its newline.
    const std::string line = "#" + std::string(limits::modelLineBytes - 1, 'x') + "\n";
    while (padded.size() + line.size() <= limits::modelBytes) padded += line;
    // A last line without a newline fills the file to exactly modelBytes.
    padded += "#" + std::string(limits::modelBytes - padded.size() - 1, 'x');
    ASSERT_EQ(padded.size(), limits::modelBytes);
    writeFile("Objects/padded.obj", padded);
    // As many part lines as allowed, each kind and with leading blanks.
    writeFile("Objects/parts.obj", "mtllib two.mtl\n  g a\n\to b\n" + parts(limits::modelPartLines - 3));
    // A material library that is a FIFO must not block the import.
    ASSERT_EQ(mkfifo("Objects/fifo.mtl", 0600), 0);
    // usemtl red names a material the FIFO library would define. The import must go on without
    // reading the FIFO and must print nothing.
    writeFile("Objects/fifomtl.obj", std::string("mtllib fifo.mtl\nusemtl red\n") + triangleObj);

    // Each file must load silently with the triangle's 3 indices.
    for (const std::string file : {"padded.obj", "fifomtl.obj", "parts.obj"}) {
        SCOPED_TRACE(file);
        console::Capture capture;
        const Imported m = import(file, 1.0f);
        EXPECT_TRUE(m.ok);
        EXPECT_EQ(capture.text(), "");
        EXPECT_EQ(m.indices.size(), 3u);
    }
}

TEST_F(ModelImportTest, TrianglesAreBoundedByTheModelsRole)
{
    // triangles() writes no usemtl lines, so each file is one mesh with 3 × count indices.
    writeFile("Objects/meteorEdge.obj", triangles(limits::meteorModelTriangles));
    writeFile("Objects/meteorOver.obj", triangles(limits::meteorModelTriangles + 1));
    writeFile("Objects/objectEdge.obj", triangles(limits::objectModelTriangles));
    writeFile("Objects/objectOver.obj", triangles(limits::objectModelTriangles + 1));
    const std::string meteorLimit = " triangles, over the limit of " + std::to_string(limits::meteorModelTriangles);
    const std::string objectLimit = " triangles, over the limit of " + std::to_string(limits::objectModelTriangles);

    struct Case {
        std::string file;
        ModelRole role;
        std::size_t triangles;  // 0: refused
        std::string lines;
    };
    // meteorOver.obj is refused as a Meteor but loads as an Object, so the limit applied depends
    // on the role.
    const std::vector<Case> cases = {
        {"meteorEdge.obj", ModelRole::Meteor, limits::meteorModelTriangles, ""},
        {"meteorOver.obj", ModelRole::Meteor, 0,
         "meteorOver.obj: " + std::to_string(limits::meteorModelTriangles + 1) + meteorLimit + " for a meteor model\n"},
        {"meteorOver.obj", ModelRole::Object, limits::meteorModelTriangles + 1, ""},
        {"objectEdge.obj", ModelRole::Object, limits::objectModelTriangles, ""},
        {"objectOver.obj", ModelRole::Object, 0,
         "objectOver.obj: " + std::to_string(limits::objectModelTriangles + 1) + objectLimit + " for a model\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        console::Capture capture;
        // Refusal shows up as empty indices in the returned data, so 3 × 0 matches.
        const MeshData m = importMeshData(c.file, plainImportFlags, 1.0f, c.role, false);
        EXPECT_EQ(m.indices.size(), 3 * c.triangles);
        // A refused case prints the limit line and then the generic failure line. An accepted case
        // prints nothing.
        EXPECT_EQ(capture.text(), c.lines + (c.triangles ? "" : c.file + ": Model couldn't be loaded!\n"));
    }
}

TEST_F(ModelImportTest, UploadedBuffersAndVertexArray)
{
    struct Case {
        std::string vertexFile;
        bool withTangents;
    };
    // Three uploads: every stream with tangents, every stream without tangents, and a shader that
    // has no normal and no tangent input.
    for (const Case& c : {Case{"streams.vert", true}, Case{"streams.vert", false}, Case{"partial.vert", true}}) {
        SCOPED_TRACE(c.vertexFile + (c.withTangents ? " with tangents" : " without tangents"));
        ShaderProgram shader(c.vertexFile, "colour.frag");
        MeshData data;
        ASSERT_TRUE(importMesh("triangle.obj", fullImportFlags, 0.5f, ModelRole::Object, data.indices, data.positions,
                               data.uvs, data.normals, &data.tangents));
        Mesh mesh(data, shader, c.withTangents);
        EXPECT_EQ(testgl::drainErrors(), 0);

        // Building the mesh must leave both the vertex array binding and the array buffer binding
        // at 0.
        GLint binding = -1;
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &binding);
        EXPECT_EQ(binding, 0);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &binding);
        EXPECT_EQ(binding, 0);

        EXPECT_EQ(bufferContents<float>(GL_ARRAY_BUFFER, mesh.positionBuffer(), 9), mesh.data().positions);
        EXPECT_EQ(bufferContents<float>(GL_ARRAY_BUFFER, mesh.normalBuffer(), 9), mesh.data().normals);
        EXPECT_EQ(bufferContents<float>(GL_ARRAY_BUFFER, mesh.uvBuffer(), 6), mesh.data().uvs);
        // The index buffer is read through GL_ARRAY_BUFFER, because the element array binding
        // belongs to vertex array state and no vertex array is bound at this point.
        EXPECT_EQ(bufferContents<std::uint32_t>(GL_ARRAY_BUFFER, mesh.indexBuffer(), 3), mesh.data().indices);
        if (c.withTangents) {
            EXPECT_EQ(bufferContents<float>(GL_ARRAY_BUFFER, mesh.tangentBuffer(), 9), mesh.data().tangents);
        } else {
            // Without tangents, no tangent buffer is made and its name is 0.
            EXPECT_EQ(mesh.tangentBuffer(), 0u);
        }

        glBindVertexArray(mesh.vertexArray());
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &binding);
        EXPECT_EQ(GLuint(binding), mesh.indexBuffer()) << "the vertex array records the index buffer";
        struct Attribute {
            const char* name;
            GLuint buffer;
            GLint components;
        };
        for (const Attribute& a :
             {Attribute{"position", mesh.positionBuffer(), 3}, Attribute{"normal", mesh.normalBuffer(), 3},
              Attribute{"uv", mesh.uvBuffer(), 2}, Attribute{"tangent", mesh.tangentBuffer(), 3}}) {
            const GLint location = glGetAttribLocation(shader.get(), a.name);
            // Inputs the shader lacks have location -1 and are skipped. With partial.vert that is
            // normal and tangent.
            if (location < 0) continue;
            GLint enabled = 0, buffer = 0, size = 0;
            glGetVertexAttribiv(GLuint(location), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
            glGetVertexAttribiv(GLuint(location), GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
            glGetVertexAttribiv(GLuint(location), GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
            // The tangent attribute must be disabled, with buffer binding 0, when tangents are not
            // requested. Every other attribute the shader has must be enabled on its own buffer.
            const bool expectSet = std::string(a.name) != "tangent" || c.withTangents;
            EXPECT_EQ(enabled != 0, expectSet) << a.name;
            EXPECT_EQ(GLuint(buffer), expectSet ? a.buffer : 0u) << a.name;
            if (expectSet) {
                EXPECT_EQ(size, a.components) << a.name;
            }
        }
        glBindVertexArray(0);

        // Uploading again replaces every name and deletes the old ones.
        const std::vector<GLuint> oldBuffers = {mesh.positionBuffer(), mesh.normalBuffer(), mesh.uvBuffer(),
                                                mesh.indexBuffer(), mesh.tangentBuffer()};
        const GLuint oldArray = mesh.vertexArray();
        // Move-assigning a fresh mesh must delete the old vertex array and buffers. glIsBuffer on
        // the zero tangent name is false in any case.
        mesh = Mesh(data, shader, c.withTangents);
        EXPECT_EQ(glIsVertexArray(oldArray), GL_FALSE);
        for (GLuint old : oldBuffers) EXPECT_EQ(glIsBuffer(old), GL_FALSE) << old;
        EXPECT_EQ(testgl::drainErrors(), 0);
    }
}
