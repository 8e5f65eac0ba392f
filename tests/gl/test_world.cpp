// The meteor field, the crossing band and the lives indicator on a real GL
// context, with small fixture models and a tiny program of their own.

#include "GlContext.h"

#include "core/AssetFiles.h"
#include "core/Console.h"
#include "game/DrawItems.h"
#include "render/FramePasses.h"
#include "render/LookLibrary.h"
#include "render/ShaderInterface.h"
#include "render/ShaderProgram.h"
#include "render/Texture.h"
#include "scene/Ship.h"
#include "world/CrossingMeteors.h"
#include "world/LivesIndicator.h"
#include "world/MeteorField.h"
#include "world/MeteorLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include <sys/stat.h>

namespace {

// Four triangles.
const char* tetrahedron =
    "v 1 1 1\nv -1 -1 1\nv -1 1 -1\nv 1 -1 -1\n"
    "vt 0 0\nvt 1 0\nvt 0 1\n"
    "f 1/1 2/2 3/3\nf 1/1 4/2 2/3\nf 1/1 3/2 4/3\nf 2/1 4/2 3/3\n";
// Eight triangles: the swapped-in model.
const char* octahedron =
    "v 1 0 0\nv -1 0 0\nv 0 1 0\nv 0 -1 0\nv 0 0 1\nv 0 0 -1\n"
    "f 1 3 5\nf 3 2 5\nf 2 4 5\nf 4 1 5\nf 3 1 6\nf 2 3 6\nf 4 2 6\nf 1 4 6\n";

// Draws every instance with its own matrix, the samplers where the game's program has them.
const char* vertexSource = R"(#version 330 core
in vec3 position;
in vec3 normal;
in vec2 uv;
in mat4 modelMat;
uniform int drawingInstanced;
uniform mat4 modelMatrix;
out vec2 vUv;
void main()
{
    mat4 model = drawingInstanced == 1 ? modelMat : modelMatrix;
    vUv = uv + normal.xy * 0.0;
    gl_Position = model * vec4(position * 0.001, 1.0);
}
)";
const char* fragmentSource = R"(#version 330 core
#extension GL_ARB_explicit_uniform_location : require
layout(location = 1) uniform sampler2D diffuseTexture;
uniform sampler2D normalTexture;
in vec2 vUv;
out vec4 colour;
void main() { colour = texture(diffuseTexture, vUv) + texture(normalTexture, vUv); }
)";

void writeFile(const std::filesystem::path& path, const char* text) { std::ofstream(path) << text; }

std::size_t countOf(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

GLint bufferSize(GLuint buffer)
{
    GLint size = -1;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return size;
}

std::vector<Mat4> bufferMatrices(GLuint buffer)
{
    std::vector<Mat4> m(static_cast<std::size_t>(bufferSize(buffer)) / sizeof(Mat4));
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(m.size() * sizeof(Mat4)), m.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return m;
}

// Triangles the GL generated while `draw` ran.
template <typename Draw>
GLuint trianglesDrawn(Draw draw)
{
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    draw();
    glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint count = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &count);
    glDeleteQueries(1, &query);
    return count;
}

// Live GL names, so a test can see objects that were never released.
struct LiveNames {
    int buffers = 0;
    int vertexArrays = 0;
    bool operator==(const LiveNames& o) const { return buffers == o.buffers && vertexArrays == o.vertexArrays; }
};
LiveNames liveNames()
{
    // Names keep growing over a long test run, so scan up to a name fresh from GL.
    GLuint newestBuffer = 0, newestArray = 0;
    glGenBuffers(1, &newestBuffer);
    glGenVertexArrays(1, &newestArray);
    const GLuint limit = std::max(newestBuffer, newestArray) + 64;
    glDeleteBuffers(1, &newestBuffer);
    glDeleteVertexArrays(1, &newestArray);

    LiveNames n;
    for (GLuint name = 1; name < limit; ++name) {
        n.buffers += glIsBuffer(name) ? 1 : 0;
        n.vertexArrays += glIsVertexArray(name) ? 1 : 0;
    }
    return n;
}

// The field with its model in a library, as the game and the renderer hold the two.
struct Field : MeteorField {
    Field(const ShaderProgram& program, LookLibrary& library, TextureId texture, TextureId normalMap, Random& rand) :
        MeteorField(rand),
        shader(&program),
        looks(&library),
        id(library.instancedModel(assetfiles::meteorModel, MeteorField::modelScale, texture, normalMap))
    {
    }
    InstancedItem item() const
    {
        InstancedItem i = instancedItemOf(*this, id);
        i.replacement = replacement;
        i.replacementsAsked = replacementsAsked;
        return i;
    }
    const LookLibrary::Instanced& drawn() const { return *looks->instancedOf(id); }
    const InstancedMesh& mesh() const { return drawn().mesh; }
    const MeshData& model() const { return mesh().mesh().data(); }
    // A frame that asks for `file` in the model's place, drawn.
    void loadModel(const std::string& file, TextureId newTexture, TextureId newNormalMap)
    {
        replacement = looks->replacement(file, MeteorField::modelScale, newTexture, newNormalMap);
        ++replacementsAsked;
        looks->takeReplacements(item());
    }

    const ShaderProgram* shader;
    LookLibrary* looks;
    InstancedId id;
    ReplacementId replacement{};
    unsigned replacementsAsked = 0;
};

// The field as a running frame draws it: the chosen instances uploaded, the
// glow source drawing the window, the later passes what was uploaded.
void chooseAndUpload(Field& field, bool cullingDisabled, float referenceZ)
{
    field.chooseInstances(cullingDisabled, referenceZ, 18.0f, 200.0f);
    uploadInstances(*field.looks, field.item());
}
void drawGlowWindow(const Field& field)
{
    drawInstanced(*field.shader, *field.looks, field.item(), field.item().windowCount);
}
void drawUploaded(const Field& field) { drawInstanced(*field.shader, *field.looks, field.item(), field.item().count); }
GLuint instanceBuffer(const Field& field) { return field.mesh().instanceBuffer(); }
int meteorsDrawn(const Field& field) { return static_cast<int>(field.item().windowCount); }

// Draws a scene object as a frame's pass does: its pose taken first, then its item.
void drawObject(const ShaderProgram& program, const LookLibrary& looks, SceneObject& object)
{
    object.refreshModelMatrix();
    drawItem(program, looks, drawItemOf(object));
}

class WorldGl : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        if (HasFatalFailure()) return;
        const std::filesystem::path dir = testgl::makeTempDir("world");
        std::filesystem::create_directories(dir / "Objects");
        std::filesystem::create_directories(dir / "Textures");
        for (const char* name : {assetfiles::meteorModel, assetfiles::livesSphereModel, assetfiles::shipModel})
            writeFile(dir / "Objects" / name, tetrahedron);
        writeFile(dir / "Objects" / assetfiles::duckModel, octahedron);
        writeFile(dir / "world.vert", vertexSource);
        writeFile(dir / "world.frag", fragmentSource);
        dir_ = dir.string();
        cwd_ = std::make_unique<testgl::ScopedWorkingDir>(dir_);
        // The fixture has no images: the textures stay empty and say so.
        quiet_ = std::make_unique<console::Capture>();
        program_ = std::make_unique<ShaderProgram>("world.vert", "world.frag");
        looks_ = std::make_unique<LookLibrary>();
        looks_->layOutFor(*program_);
        texture_ = looks_->texture("meteor.jpg");
        normalMap_ = looks_->texture("meteor_NRM.jpg");
    }

    void TearDown() override
    {
        looks_.reset();
        program_.reset();
        quiet_.reset();
        cwd_.reset();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    std::unique_ptr<Field> makeField(Random& rand)
    {
        return std::make_unique<Field>(*program_, *looks_, texture_, normalMap_, rand);
    }

    std::string dir_;
    std::unique_ptr<testgl::ScopedWorkingDir> cwd_;
    std::unique_ptr<console::Capture> quiet_;
    std::unique_ptr<ShaderProgram> program_;
    std::unique_ptr<LookLibrary> looks_;
    TextureId texture_{}, normalMap_{};
};

constexpr GLuint fieldSize = meteorCountInField;
constexpr GLuint tetrahedronTriangles = 4;
constexpr GLint matrixBytes = 64;

}  // namespace

TEST_F(WorldGl, FieldModelIsUploadedWithEveryMeteorInPlace)
{
    Random first;
    auto a = makeField(first);

    // The model at a fifth of its size; the instances are each frame's own.
    EXPECT_EQ(a->model().indices.size(), 3 * tetrahedronTriangles);
    for (float p : a->model().positions) EXPECT_FLOAT_EQ(std::fabs(p), 0.2f);
    EXPECT_EQ(bufferSize(a->mesh().mesh().positionBuffer()),
              static_cast<GLint>(a->model().positions.size() * sizeof(float)));
    EXPECT_EQ(bufferSize(instanceBuffer(*a)), 0);
    EXPECT_EQ(a->drawn().diffuse, texture_);
    EXPECT_EQ(a->drawn().normalMap, normalMap_);

    // A frame before the first spin uploads every meteor in its place.
    chooseAndUpload(*a, true, 0.0f);
    EXPECT_EQ(bufferSize(instanceBuffer(*a)), static_cast<GLint>(fieldSize) * matrixBytes);
    const std::vector<Mat4> uploaded = bufferMatrices(instanceBuffer(*a));
    ASSERT_EQ(uploaded.size(), std::size_t{fieldSize});
    for (std::size_t i = 0; i < uploaded.size(); ++i) EXPECT_TRUE(uploaded[i] == a->translations[i]) << i;
    EXPECT_EQ(testgl::drainErrors(), 0);
}

TEST_F(WorldGl, CulledAndFullDrawsUploadWhatTheyDraw)
{
    Random rand;
    auto field = makeField(rand);
    field->update(0.016);

    // The window at the start: rows 1 to 9 and part of row 10.
    chooseAndUpload(*field, false, -5.0f);
    const GLuint culled = trianglesDrawn([&] { drawGlowWindow(*field); });
    const GLuint n = static_cast<GLuint>(meteorsDrawn(*field));
    EXPECT_EQ(n, field->visibleMatrices.size());
    EXPECT_GT(n, 0u);
    EXPECT_LT(n, fieldSize);
    EXPECT_EQ(culled, n * tetrahedronTriangles);
    EXPECT_EQ(bufferSize(instanceBuffer(*field)), static_cast<GLint>(n) * matrixBytes);
    const std::vector<Mat4> uploaded = bufferMatrices(instanceBuffer(*field));
    for (std::size_t i = 0; i < uploaded.size(); ++i)
        EXPECT_TRUE(uploaded[i] == field->modelMatrices[field->firstVisible + i]) << i;

    // The later passes draw the same window.
    EXPECT_EQ(trianglesDrawn([&] { drawUploaded(*field); }), n * tetrahedronTriangles);
    EXPECT_EQ(static_cast<GLuint>(meteorsDrawn(*field)), n);

    // Culling off: everything uploaded and drawn.
    chooseAndUpload(*field, true, -5.0f);
    EXPECT_EQ(trianglesDrawn([&] { drawGlowWindow(*field); }), fieldSize * tetrahedronTriangles);
    EXPECT_EQ(static_cast<GLuint>(meteorsDrawn(*field)), fieldSize);
    EXPECT_EQ(bufferSize(instanceBuffer(*field)), static_cast<GLint>(fieldSize) * matrixBytes);

    // Back on: the window again.
    chooseAndUpload(*field, false, -5.0f);
    EXPECT_EQ(static_cast<GLuint>(meteorsDrawn(*field)), n);
    EXPECT_EQ(bufferSize(instanceBuffer(*field)), static_cast<GLint>(n) * matrixBytes);

    // An empty window uploads and draws nothing; the buffer keeps the last window,
    // and a full draw never asks for more instances than it holds.
    chooseAndUpload(*field, false, 300.0f);
    EXPECT_EQ(trianglesDrawn([&] { drawGlowWindow(*field); }), 0u);
    EXPECT_EQ(meteorsDrawn(*field), 0);
    EXPECT_EQ(bufferSize(instanceBuffer(*field)), static_cast<GLint>(n) * matrixBytes);
    EXPECT_EQ(trianglesDrawn([&] { drawUploaded(*field); }), n * tetrahedronTriangles);

    // Past the end of the level the last meteor is still in the window
    // (where the window runs is the rules'; tests/test_world_rules.cpp).
    chooseAndUpload(*field, false, -1700.0f);
    EXPECT_EQ(trianglesDrawn([&] { drawGlowWindow(*field); }), tetrahedronTriangles);
    EXPECT_EQ(meteorsDrawn(*field), 1);
    EXPECT_EQ(bufferSize(instanceBuffer(*field)), matrixBytes);
    EXPECT_EQ(testgl::drainErrors(), 0);
}

// Where a parked meteor is drawn is the rules' (tests/test_world_rules.cpp);
// the upload carries it there.
TEST_F(WorldGl, AParkedMeteorIsUploadedWhereTheRulesPutIt)
{
    Random rand;
    auto field = makeField(rand);
    field->update(0.1);
    field->parkMeteor(3);
    field->update(0.0);

    chooseAndUpload(*field, true, 0.0f);
    const std::vector<Mat4> drawn = bufferMatrices(instanceBuffer(*field));
    ASSERT_EQ(drawn.size(), fieldSize);
    EXPECT_TRUE(drawn[3] == field->modelMatrices[3]);
    EXPECT_FLOAT_EQ(drawn[3][3].y, field->translations[3][3].y);
    EXPECT_GT(drawn[3][3].y, 900.0f);
}

TEST_F(WorldGl, SwappingTheModelReplacesTheGlObjects)
{
    const LiveNames empty = liveNames();
    {
        LookLibrary looks;  // the field's models go with it
        looks.layOutFor(*program_);
        Random rand;
        auto field = std::make_unique<Field>(*program_, looks, texture_, normalMap_, rand);
        field->update(0.1);
        chooseAndUpload(*field, false, -400.0f);
        const unsigned firstVisible = field->firstVisible;
        const std::vector<Mat4> placed(field->modelMatrices);
        const LiveNames withField = liveNames();
        EXPECT_EQ(withField.buffers, empty.buffers + 6);  // positions, normals, uvs, tangents, indices, instances
        EXPECT_EQ(withField.vertexArrays, empty.vertexArrays + 1);

        for (int swap = 0; swap < 3; ++swap) {
            field->loadModel(swap % 2 ? assetfiles::meteorModel : assetfiles::duckModel, normalMap_, texture_);
            EXPECT_TRUE(liveNames() == withField) << "swap " << swap;
        }
        // The duck stands where the meteors were, with its own images and the
        // frame's instances uploaded with it.
        EXPECT_EQ(field->model().indices.size(), 3u * 8u);
        EXPECT_EQ(field->model().positions.size(), 3u * 6u);
        for (float p : field->model().positions) EXPECT_TRUE(p == 0.0f || std::fabs(p) == 0.2f) << p;
        EXPECT_EQ(field->drawn().diffuse, normalMap_);
        EXPECT_EQ(field->drawn().normalMap, texture_);
        EXPECT_EQ(field->firstVisible, firstVisible);
        const GLuint window = static_cast<GLuint>(field->visibleMatrices.size());
        EXPECT_TRUE(bufferMatrices(instanceBuffer(*field)) == field->visibleMatrices);
        EXPECT_EQ(trianglesDrawn([&] { drawUploaded(*field); }), window * 8u);
        EXPECT_TRUE(field->modelMatrices == placed);

        // The same frame drawn again, or a later one asking no more, reads nothing again.
        const GLuint vertexArray = field->mesh().mesh().vertexArray();
        field->looks->takeReplacements(field->item());
        EXPECT_EQ(field->mesh().mesh().vertexArray(), vertexArray);
    }
    EXPECT_TRUE(liveNames() == empty);
    EXPECT_EQ(testgl::drainErrors(), 0);
}

TEST_F(WorldGl, AModelThatCannotBeReadKeepsTheOneDrawn)
{
    Random rand;
    auto field = makeField(rand);
    field->update(0.1);
    chooseAndUpload(*field, true, 0.0f);
    const TextureId duckColours = looks_->texture("duck.png");
    const std::vector<std::uint32_t> indices(field->model().indices);
    const GLuint vertexArray = field->mesh().mesh().vertexArray();
    // Missing, a FIFO (which must not block the running game), or only points.
    ASSERT_EQ(mkfifo("Objects/fifo.obj", 0600), 0);
    writeFile("Objects/points.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\np 1 2 3\n");
    for (const char* file : {"missing.obj", "fifo.obj", "points.obj"}) {
        SCOPED_TRACE(file);
        console::Capture capture;
        field->loadModel(file, duckColours, duckColours);
        // Read once for the one ask, however often the frame is drawn.
        field->looks->takeReplacements(field->item());
        EXPECT_EQ(countOf(capture.text(), std::string(file) + ": Model couldn't be loaded!\n"), 1u) << capture.text();
        EXPECT_TRUE(field->model().indices == indices);
        EXPECT_EQ(field->mesh().mesh().vertexArray(), vertexArray);
        EXPECT_EQ(field->drawn().diffuse, texture_);
        EXPECT_EQ(field->drawn().normalMap, normalMap_);
        EXPECT_EQ(trianglesDrawn([&] { drawUploaded(*field); }), fieldSize * tetrahedronTriangles);
    }
    EXPECT_EQ(testgl::drainErrors(), 0);
}

// The game's own program and data: the instance stream lands where the
// program's "modelMat" is, and every world object builds and draws cleanly.
TEST(WorldWithGameData, InstanceStreamMatchesTheGameProgram)
{
    ASSERT_NE(testgl::window(), nullptr);
    testgl::drainErrors();
    testgl::ScopedWorkingDir run(TALVIX_RUN_DIR);
    console::Capture lines;
    ShaderProgram program("blinphong.vert", "blinphong.frag", passDefinitions());
    LookLibrary looks;
    looks.layOutFor(program);
    const TextureId meteorTexture = looks.texture("meteor.jpg"), meteorNormals = looks.texture("meteor_NRM.jpg"),
                    duck = looks.texture("duck.png");
    Random rand;
    Field field(program, looks, meteorTexture, meteorNormals, rand);
    ASSERT_FALSE(field.model().indices.empty());

    const GLint location = glGetAttribLocation(program.get(), "modelMat");
    ASSERT_GE(location, 0);
    glBindVertexArray(field.mesh().mesh().vertexArray());
    for (GLuint k = 0; k < 4; ++k) {
        const GLuint column = static_cast<GLuint>(location) + k;
        GLint enabled = 0, divisor = 0, stride = 0, buffer = 0;
        void* offset = nullptr;
        glGetVertexAttribiv(column, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        glGetVertexAttribiv(column, GL_VERTEX_ATTRIB_ARRAY_DIVISOR, &divisor);
        glGetVertexAttribiv(column, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
        glGetVertexAttribiv(column, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
        glGetVertexAttribPointerv(column, GL_VERTEX_ATTRIB_ARRAY_POINTER, &offset);
        EXPECT_EQ(enabled, GL_TRUE) << k;
        EXPECT_EQ(divisor, 1) << k;
        EXPECT_EQ(stride, matrixBytes) << k;
        EXPECT_EQ(static_cast<GLuint>(buffer), instanceBuffer(field)) << k;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(offset), 16u * k) << k;
    }
    glBindVertexArray(0);

    field.update(0.016);
    chooseAndUpload(field, false, -5.0f);
    drawGlowWindow(field);
    drawUploaded(field);
    field.loadModel(assetfiles::duckModel, duck, duck);
    chooseAndUpload(field, true, -5.0f);
    drawUploaded(field);

    CrossingMeteors band(looks.mesh(assetfiles::meteorModel, CrossingMeteors::modelScale), meteorTexture, meteorNormals,
                         rand);
    band.step(0.016, -5.0f);
    band.refreshModelMatrices();
    std::vector<DrawItem> items;
    for (const auto& meteor : band.crossingMeteors) items.push_back(drawItemOf(*meteor));
    Ship ship(looks.mesh(assetfiles::shipModel, 1.0f), meteorTexture, meteorNormals);
    LivesIndicator lives(&ship, looks.mesh(assetfiles::livesSphereModel, LivesIndicator::modelScale), meteorTexture,
                         meteorNormals);
    drawObject(program, looks, ship);
    lives.placeMarkers(0.016, 0.0f);
    for (std::size_t k = 0; k < lives.visibleMarkers(); ++k) items.push_back(drawItemOf(*lives.markers[k]));
    for (const DrawItem& item : items) drawItem(program, looks, item);

    EXPECT_EQ(testgl::drainErrors(), 0);
    EXPECT_EQ(lines.text(), "");  // every model and image was found
}
