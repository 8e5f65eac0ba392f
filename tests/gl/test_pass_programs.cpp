// The game's per-pass programs, built from its own shader source on a real
// context: each pass's program keeps only the samplers and values that pass
// uses, names the texture units the frame binds, and reads every vertex
// stream at the one location all the shared vertex arrays use.

#include "GlContext.h"

#include "render/PassPrograms.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Active {
    std::map<std::string, GLint> samplers;  // name -> texture unit
    std::set<std::string> values;           // every other uniform
    std::map<std::string, GLint> attributes;
};

bool isSampler(GLenum type) { return type == GL_SAMPLER_2D || type == GL_SAMPLER_2D_SHADOW; }

// Each active uniform or attribute of the program: its name (an array's
// first element), type and array size.
struct ActiveName {
    std::string name;
    GLenum type;
    GLint size;
};
using GetActive = void (*)(GLuint, GLuint, GLsizei, GLsizei*, GLint*, GLenum*, GLchar*);
std::vector<ActiveName> activeNames(GLuint program, GLenum countOf, GetActive getActive)
{
    std::vector<ActiveName> found;
    GLint count = 0;
    glGetProgramiv(program, countOf, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[128];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        getActive(program, static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
        found.push_back({std::string(name, static_cast<std::size_t>(length)), type, size});
    }
    return found;
}

Active activeOf(GLuint program)
{
    Active a;
    for (const auto& [name, type, size] : activeNames(program, GL_ACTIVE_UNIFORMS, glGetActiveUniform)) {
        if (isSampler(type)) {
            GLint unit = -1;
            glGetUniformiv(program, glGetUniformLocation(program, name.c_str()), &unit);
            a.samplers[name] = unit;
        } else {
            a.values.insert(name);
        }
    }
    for (const auto& [name, type, size] : activeNames(program, GL_ACTIVE_ATTRIBUTES, glGetActiveAttrib))
        a.attributes[name] = glGetAttribLocation(program, name.c_str());
    return a;
}

class PassProgramsTest : public GlTest {};

}  // namespace

TEST_F(PassProgramsTest, EachPassReadsOnlyItsOwnTexturesAndSharesTheStreamLocations)
{
    testgl::ScopedWorkingDir run(TALVIX_RUN_DIR);
    const PassPrograms programs("blinphong.vert", "blinphong.frag");

    const std::map<std::string, GLint> scene = {
        {"diffuseTexture", 0}, {"shadowMap", 1}, {"normalTexture", 2}, {"glowInput", 4}};
    const std::map<std::string, GLint> spheres = {{"diffuseTexture", 0}, {"shadowMap", 1}, {"normalTexture", 2}};
    const std::map<std::string, GLint> glowInput = {{"glowInput", 4}};
    // Exactly these samplers, on these units, for every pass of the table: a
    // pass added there needs its line here.
    const std::map<PassId, std::map<std::string, GLint>> samplersOf = {
        {PassId::ShadowDepth, {}},
        {PassId::Scene, scene},
        {PassId::GlowSource, {{"glowMap", 12}}},
        {PassId::GlowFilter1, glowInput},
        {PassId::GlowFilter2, glowInput},
        {PassId::GlowFilter3, glowInput},
        {PassId::ScreenImage, {{"diffuseTexture", 0}}},
        {PassId::IndicatorBlended, spheres},
        {PassId::IndicatorOpaque, spheres},
        {PassId::Upscale, glowInput},
        {PassId::Hud, {{"diffuseTexture", 0}}},
    };
    // Where the vertex arrays put each stream: the meshes', and the display's colour.
    const std::map<std::string, GLint> meshStreams = {
        {"position", 0}, {"normal", 1}, {"uv", 2}, {"tangent", 3}, {"modelMat", 4}};
    std::map<std::string, GLint> streams = meshStreams;
    streams["tint"] = 8;

    std::set<GLuint> names;
    for (const PassInfo& info : passTable) {
        SCOPED_TRACE(info.name);
        const PassId pass = info.id;
        ASSERT_EQ(samplersOf.count(pass), 1u) << "what does the pass sample?";
        const GLuint program = programs.get(pass);
        names.insert(program);
        EXPECT_EQ(programs.passOf(program), pass);
        const Active a = activeOf(program);
        EXPECT_EQ(a.samplers, samplersOf.at(pass));
        EXPECT_EQ(a.values.count("pass"), 0u) << "the pass is fixed, not a uniform";
        for (const auto& [name, location] : a.attributes) EXPECT_EQ(location, streams.at(name)) << name;
        if (pass == PassId::ShadowDepth) {
            // Depth only: the light's camera and the model, no lighting at all.
            EXPECT_EQ(a.values, (std::set<std::string>{"modelMatrix", "drawingInstanced", "lightViewMatrix",
                                                       "lightProjectionMatrix"}));
        }
        if (pass == PassId::Hud) {
            EXPECT_EQ(a.attributes, (std::map<std::string, GLint>{{"position", 0}, {"uv", 2}, {"tint", 8}}));
        }
        if (pass == PassId::Scene) {
            EXPECT_EQ(a.attributes, meshStreams) << "the mesh layout reads every stream of a mesh";
        }
    }
    EXPECT_EQ(names.size(), passTable.size()) << "a program of its own for every pass";
    EXPECT_EQ(samplersOf.size(), passTable.size()) << "a line for a pass the table does not have";
    EXPECT_EQ(programs.passOf(0), std::nullopt);
    EXPECT_EQ(testgl::drainErrors(), 0);
}

namespace {
// Every location a program's UniformLocations holds.
std::set<GLint> heldLocations(const UniformLocations& u)
{
    std::set<GLint> held = {
        u.projectionMatrix, u.viewMatrix,     u.lightProjectionMatrix, u.lightViewMatrix, u.nonormals,
        u.viewPortWidth,    u.viewPortHeight, u.modelMatrix,           u.isGlowing,       u.drawingInstanced,
        u.diffuseTexture,   u.shadowMap,      u.normalTexture,         u.glowInput,       u.glowMap};
    held.insert(u.lights.begin(), u.lights.end());
    return held;
}
}  // namespace

// A uniform the source uses but the draw code has no location for would never
// be set: every element of every active uniform of every pass must be held.
TEST_F(PassProgramsTest, EveryUniformAPassUsesHasItsLocationLookedUp)
{
    testgl::ScopedWorkingDir run(TALVIX_RUN_DIR);
    const PassPrograms programs("blinphong.vert", "blinphong.frag");
    for (const PassInfo& info : passTable) {
        const PassId pass = info.id;
        SCOPED_TRACE(info.name);
        const GLuint program = programs.get(pass);
        const std::set<GLint> held = heldLocations(programs[pass].uniforms());
        const std::vector<ActiveName> uniforms = activeNames(program, GL_ACTIVE_UNIFORMS, glGetActiveUniform);
        ASSERT_FALSE(uniforms.empty());
        for (const ActiveName& uniform : uniforms) {
            std::string element = uniform.name;
            const std::size_t bracket = element.find('[');
            for (GLint k = 0; k < uniform.size; ++k) {
                if (bracket != std::string::npos) element = element.substr(0, bracket) + "[" + std::to_string(k) + "]";
                const GLint location = glGetUniformLocation(program, element.c_str());
                EXPECT_TRUE(held.count(location)) << element << " at " << location;
            }
        }
    }
    EXPECT_EQ(testgl::drainErrors(), 0);
}
