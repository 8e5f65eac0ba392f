// SceneObject on a real context: what a draw sets and draws, the filtered
// draw; and the library that gives every object of one model the same mesh.

#include "GlContext.h"

#include "core/Console.h"
#include "game/DrawItems.h"
#include "render/FramePasses.h"
#include "render/Gl.h"
#include "render/LookLibrary.h"
#include "render/ModelImport.h"
#include "render/ShaderInterface.h"
#include "render/ShaderProgram.h"
#include "render/Texture.h"
#include "scene/SceneObject.h"

#include <FreeImage.h>

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// The temporary stream is flushed and closed at the end of the statement, so the file is complete
// before anything reads it; binary mode writes the text byte for byte.
void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A 2 x 2 image of one colour.
void writeImage(const std::string& path, BYTE r, BYTE g, BYTE b)
{
    // Each pixel of the 24-bit image takes three bytes, so pixel x starts 3 * x into its scanline,
    // and the FI_RGBA_ indices place each channel at FreeImage's byte order for the platform.
    FIBITMAP* dib = FreeImage_Allocate(2, 2, 24);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            BYTE* p = FreeImage_GetScanLine(dib, y) + std::ptrdiff_t{3} * x;
            p[FI_RGBA_RED] = r;
            p[FI_RGBA_GREEN] = g;
            p[FI_RGBA_BLUE] = b;
        }
    FreeImage_Save(FIF_BMP, dib, path.c_str(), 0);
    FreeImage_Unload(dib);
}

// A size x size checkerboard of single black and white texels.
void writeChecker(const std::string& path, int size)
{
    // Since (x + y) % 2 alternates along both axes, every 2 x 2 block has two black and two white
    // texels; for example (0,0) is black and (1,0) white. Their mean is 127.5, the grey the
    // sampler test expects.
    FIBITMAP* dib = FreeImage_Allocate(size, size, 24);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            BYTE* p = FreeImage_GetScanLine(dib, y) + std::ptrdiff_t{3} * x;
            p[FI_RGBA_RED] = p[FI_RGBA_GREEN] = p[FI_RGBA_BLUE] = (x + y) % 2 ? 255 : 0;
        }
    FreeImage_Save(FIF_BMP, dib, path.c_str(), 0);
    FreeImage_Unload(dib);
}

// Normal and tangent enter vUv at a weight of 0.0001, so the shader uses them and they stay active
// attributes, while uv moves far less than a texel. Position goes straight to clip space through
// modelMatrix alone.
const char* vertexSource =
    "#version 330\n"
    "in vec3 position;\nin vec3 normal;\nin vec2 uv;\nin vec3 tangent;\n"
    "uniform mat4 modelMatrix;\nout vec2 vUv;\n"
    "void main() { vUv = uv + 0.0001 * (normal.xy + tangent.xy); gl_Position = modelMatrix * vec4(position, 1.0); }\n";
// Half the diffuse map (unit 0) plus half the normal map (unit 2).
const char* fragmentSource =
    "#version 330\n#extension GL_ARB_explicit_uniform_location : require\n"
    "layout(location = 1) uniform sampler2D diffuse;\nuniform sampler2D normalTexture;\n"
    "in vec2 vUv;\nout vec4 fragShader;\n"
    "void main() { fragShader = 0.5 * texture(diffuse, vUv) + 0.5 * texture(normalTexture, vUv); }\n";

// A triangle, and a square that covers the whole view.
const char* triangleObj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\nf 1/1/1 2/2/1 3/3/1\n";
// The square spans -1 to 1 in x and y at z 0, so under an identity modelMatrix it fills the
// viewport; its single face has four corners.
const char* screenObj =
    "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvn 0 0 1\n"
    "f 1/1/1 2/2/1 3/3/1 4/4/1\n";

// This leaves `unit` as the active texture unit, so a test that checks GL_ACTIVE_TEXTURE must do
// so before calling it.
GLint boundTexture(GLenum unit)
{
    glActiveTexture(unit);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    return bound;
}

// This reads the texture object's own parameter, so a sampler bound to the unit does not change
// what it reports.
GLint minFilter(const Texture& t) { return testgl::texParameter(t.get(), GL_TEXTURE_MIN_FILTER); }

class SceneObjectTest : public GlTest {
protected:
    // Every file is written by relative path once the scratch folder exists. The shader is built
    // only after both sources are written, and the library is laid out for that shader before any
    // texture is asked for.
    void SetUp() override
    {
        GlTest::SetUp();
        scratch_.emplace("scene");
        std::filesystem::create_directory("Objects");
        std::filesystem::create_directory("Textures");
        writeFile("Objects/triangle.obj", triangleObj);
        writeFile("Objects/screen.obj", screenObj);
        writeFile("object.vert", vertexSource);
        writeFile("object.frag", fragmentSource);
        writeImage("Textures/red.bmp", 255, 0, 0);
        writeImage("Textures/blue.bmp", 0, 0, 255);
        writeImage("Textures/green.bmp", 0, 255, 0);
        shader_.emplace("object.vert", "object.frag");
        // As the game's programs do: the samplers name their units once, when built.
        gl::setInt(shader_->uniforms().normalTexture, sampler::normalUnit);
        looks_.emplace();
        looks_->layOutFor(*shader_);
        red_ = looks_->texture("red.bmp");
        blue_ = looks_->texture("blue.bmp");
        green_ = looks_->texture("green.bmp");
    }
    void TearDown() override
    {
        glUseProgram(0);
        looks_.reset();
        shader_.reset();
        scratch_.reset();
    }

    std::optional<testgl::ScratchDir> scratch_;
    // Draws the object as a frame's pass does: its pose taken first, then its item.
    void drawObject(SceneObject& object) { drawObject(*looks_, object); }
    // The pose is refreshed before the item is built because modelMatrix stays at identity until
    // refreshModelMatrix runs; drawing without it would upload a stale matrix.
    void drawObject(const LookLibrary& looks, SceneObject& object)
    {
        object.refreshModelMatrix();
        drawItem(*shader_, looks, drawItemOf(object));
    }
    // The result of textureOf is dereferenced unchecked, so `texture` must be an id this library
    // handed out.
    GLuint nameOf(TextureId texture) const { return looks_->textureOf(texture)->get(); }

    std::optional<ShaderProgram> shader_;
    std::optional<LookLibrary> looks_;
    TextureId red_{}, blue_{}, green_{};
};

using LookLibraryTest = SceneObjectTest;

}  // namespace

TEST_F(SceneObjectTest, DrawSetsItsStateAndDraws)
{
    SceneObject object(looks_->mesh("screen.obj", 1.0f), red_, blue_);
    EXPECT_EQ(object.modelMatrix, Mat4()) << "identity until the first pose is taken";

    // These calls set only the rotation and translation; modelMatrix keeps its old value until
    // drawObject refreshes it.
    object.rotateZ(0.5, 1.0);
    object.translate(0.25, 0.0, 0.0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, testgl::windowWidth, testgl::windowHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Unit 5 is made active beforehand, so the unit-2 check further down shows the state the draw
    // itself leaves behind.
    glActiveTexture(GL_TEXTURE5);

    drawObject(object);
    // A second draw must give the same matrix, translation times rotation, which rotates first and
    // then moves.
    drawObject(object);
    EXPECT_EQ(object.modelMatrix, object.translationMatrix * object.rotationMatrix);
    EXPECT_EQ(testgl::drainErrors(), 0);

    GLint value = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &value);
    EXPECT_EQ(GLuint(value), shader_->get());
    glGetIntegerv(GL_ACTIVE_TEXTURE, &value);
    EXPECT_EQ(value, GL_TEXTURE2) << "unit 2 stays active";
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &value);
    EXPECT_EQ(value, 0);
    // Starting from zeros makes a failed uniform read show up as a mismatch instead of passing by
    // chance.
    Mat4 uploaded(0.0f);
    glGetUniformfv(shader_->get(), glGetUniformLocation(shader_->get(), "modelMatrix"), uploaded.data());
    EXPECT_EQ(uploaded, object.modelMatrix);
    EXPECT_EQ(GLuint(boundTexture(GL_TEXTURE0)), nameOf(red_));
    EXPECT_EQ(GLuint(boundTexture(GL_TEXTURE2)), nameOf(blue_));

    // The turned, moved square still covers the middle: half red plus half blue.
    const auto pixel = testgl::readPixels(testgl::windowWidth / 2, testgl::windowHeight / 2, 1, 1);
    // Half of 255 red plus half of 255 blue gives about 128 in red and blue; the tolerance of 2
    // covers rounding.
    EXPECT_NEAR(pixel[0], 128, 2);
    EXPECT_NEAR(pixel[1], 0, 2);
    EXPECT_NEAR(pixel[2], 128, 2);
}

TEST_F(SceneObjectTest, TheSwitchSamplerChangesHowTheDrawSamplesNotTheTexture)
{
    // A 16 x 16 checkerboard over 4 x 4 pixels: mipmapped or linear, every
    // pixel is the grey mean of its texels; nearest without mipmaps, each is
    // one black or white texel. The normal map is none (black), so the
    // picture is half the diffuse.
    writeChecker("Textures/checker.bmp", 16);
    const TextureId checkerId = looks_->texture("checker.bmp");
    const Texture& checker = *looks_->textureOf(checkerId);
    SceneObject object(looks_->mesh("screen.obj", 1.0f), checkerId, TextureId{});
    const SwitchSamplers samplers;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A 4 x 4 viewport over the full-view square maps each pixel to a 4 x 4 block of the 16 x 16
    // texels, so filtering has to minify.
    glViewport(0, 0, 4, 4);

    struct Step {
        const char* name;
        GLuint sampler;  // on the diffuse unit for the draw; 0: the texture's own sampling
        bool sharp;      // black and white pixels instead of grey
    };
    using F = TextureFilter;
    using M = MipmapMode;
    // The nearest-mipmap step is still grey because minification picks a smaller mip level whose
    // texels already hold the grey mean.
    const std::vector<Step> steps = {
        {"the texture's own", 0, false},
        {"nearest, no mipmaps", samplers.get(F::Nearest, M::Off), true},
        {"the texture's own again", 0, false},
        {"linear, linear mipmaps", samplers.get(F::Linear, M::Linear), false},
        {"nearest, nearest mipmap", samplers.get(F::Nearest, M::Nearest), false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // A sampler bound on the unit overrides the texture's own parameters for this draw only.
        // Unbinding it right after makes the next "own" step use the texture's filter again.
        glBindSampler(sampler::diffuseUnit, s.sampler);
        drawObject(object);
        glBindSampler(sampler::diffuseUnit, 0);
        const std::vector<unsigned char> pixels = testgl::readPixels(0, 0, 4, 4);
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            const int red = pixels[i];
            // The white half comes to 127.5, so sharp pixels are at most 2 or at least 125; grey
            // pixels are half of 127.5, near 64.
            if (s.sharp)
                EXPECT_TRUE(red <= 2 || red >= 125) << "pixel " << i / 4 << ": " << red;
            else
                EXPECT_NEAR(red, 64, 3) << "pixel " << i / 4;
        }
        // Binding a sampler never writes through to the texture, so it keeps its trilinear filter
        // at every step.
        EXPECT_EQ(minFilter(checker), GL_LINEAR_MIPMAP_LINEAR) << "the texture keeps its own filter";
    }
    glViewport(0, 0, testgl::windowWidth, testgl::windowHeight);
    EXPECT_EQ(testgl::drainErrors(), 0);
}

TEST_F(LookLibraryTest, OneMeshPerModelSharedAndReleasedWithTheLibrary)
{
    std::vector<GLuint> names;
    {
        LookLibrary looks;
        looks.layOutFor(*shader_);
        const TextureId red = looks.texture("red.bmp"), green = looks.texture("green.bmp");
        EXPECT_EQ(looks.texture("red.bmp"), red) << "one texture per file and filter";
        EXPECT_NE(looks.texture("red.bmp", MinFilter::Linear), red);
        // The count is 3: red, green, and red again under a linear filter, since one texture is
        // kept per file and filter.
        EXPECT_EQ(looks.textureCount(), 3u);
        // Meshes are keyed by file and scale, so the second triangle at 0.3 returns this id while
        // the 1.0 request further down makes a new mesh.
        const MeshId triangleId = looks.mesh("triangle.obj", 0.3f);
        SceneObject a(triangleId, red, green);
        SceneObject b(looks.mesh("triangle.obj", 0.3f), green, red);
        EXPECT_EQ(a.mesh, b.mesh) << "the second object of a model gets the same mesh";
        EXPECT_EQ(looks.meshCount(), 1u);
        const Mesh& triangle = *looks.meshOf(triangleId);

        // Imported once at the object's scale, with a tangent stream.
        const MeshData imported = importMeshData("triangle.obj", fullImportFlags, 0.3f, ModelRole::Object, true);
        EXPECT_EQ(triangle.data().positions, imported.positions);
        EXPECT_EQ(triangle.data().indices, imported.indices);
        EXPECT_NE(triangle.tangentBuffer(), 0u);

        const Mesh& larger = *looks.meshOf(looks.mesh("triangle.obj", 1.0f));
        const Mesh& screen = *looks.meshOf(looks.mesh("screen.obj", 0.3f));
        EXPECT_NE(&larger, &triangle) << "another scale is another mesh";
        EXPECT_NE(&screen, &triangle);
        EXPECT_EQ(looks.meshCount(), 3u);
        // positions[3] is the x of the second vertex (1 0 0); it is 1.0 here, where the 0.3 mesh
        // would hold 0.3.
        EXPECT_EQ(larger.data().positions[3], 1.0f);

        // Both objects draw, each with its own textures and the one vertex array.
        drawObject(looks, a);
        drawObject(looks, b);
        // Unit 0 shows the last draw's diffuse texture: b's, which is green.
        EXPECT_EQ(GLuint(boundTexture(GL_TEXTURE0)), looks.textureOf(green)->get());
        EXPECT_EQ(testgl::drainErrors(), 0);

        // The names are gathered inside the scope because the meshes are destroyed with the
        // library; the triangle's vertex array is pushed last, so back() is that array.
        for (const Mesh* m : {&triangle, &larger, &screen})
            for (GLuint name :
                 {m->positionBuffer(), m->normalBuffer(), m->uvBuffer(), m->indexBuffer(), m->tangentBuffer()})
                names.push_back(name);
        names.push_back(triangle.vertexArray());
    }
    EXPECT_FALSE(glIsVertexArray(names.back())) << "released with the library";
    names.pop_back();
    for (GLuint name : names) EXPECT_FALSE(glIsBuffer(name)) << name;
}

TEST_F(LookLibraryTest, AModelThatCannotBeReadIsReportedOnceAndDrawsNothing)
{
    console::Capture capture;
    const MeshId missingId = looks_->mesh("missing.obj", 1.0f);
    // Asking again for an unreadable model returns the same id and does not import it a second
    // time.
    EXPECT_EQ(looks_->mesh("missing.obj", 1.0f), missingId);
    const Mesh& missing = *looks_->meshOf(missingId);
    const std::string line = "missing.obj: Model couldn't be loaded!\n";
    const std::size_t at = capture.text().find(line);
    ASSERT_NE(at, std::string::npos) << capture.text();
    // Searching from at + 1 finds any second copy of the line, so a miss proves it was printed
    // only once.
    EXPECT_EQ(capture.text().find(line, at + 1), std::string::npos) << "reported once: " << capture.text();
    EXPECT_EQ(missing.indexCount(), 0);
    SceneObject object(missingId, red_, blue_);
    // A mesh with no indices draws nothing, and the draw must still raise no GL error.
    drawObject(object);
    EXPECT_EQ(testgl::drainErrors(), 0);
}
