// The game's per-pass programs, built from its own shader source on a real
// context: each pass's program keeps only the samplers and values that pass
// uses, names the texture units the frame binds, and reads every vertex
// stream at the one location all the shared vertex arrays use.

#include "GlContext.h"

#include "render/PassPrograms.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct Active {
    std::map<std::string, GLint> samplers;  // name -> texture unit
    std::set<std::string> values;           // every other uniform
    std::map<std::string, GLint> attributes;
};

bool isSampler(GLenum type) { return type == GL_SAMPLER_2D || type == GL_SAMPLER_2D_SHADOW; }

Active activeOf(GLuint program)
{
    Active a;
    char name[128];
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
        std::string n(name, static_cast<std::size_t>(length));
        if (isSampler(type)) {
            GLint unit = -1;
            glGetUniformiv(program, glGetUniformLocation(program, name), &unit);
            a.samplers[n] = unit;
        } else {
            a.values.insert(n);
        }
    }
    glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &count);
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(program, static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
        a.attributes[std::string(name, static_cast<std::size_t>(length))] = glGetAttribLocation(program, name);
    }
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
    struct Case {
        PassId pass;
        std::map<std::string, GLint> samplers;  // exactly these, on these units
    };
    const std::vector<Case> cases = {
        {PassId::ShadowDepth, {}},
        {PassId::Scene, scene},
        {PassId::GlowSource, {{"glowMap", 12}}},
        {PassId::GlowFilter1, glowInput},
        {PassId::GlowFilter2, glowInput},
        {PassId::GlowFilter3, glowInput},
        {PassId::ScreenImage, {{"diffuseTexture", 0}}},
        {PassId::IndicatorBlended, spheres},
        {PassId::IndicatorOpaque, spheres},
    };
    // Where the vertex arrays put each stream.
    const std::map<std::string, GLint> streams = {
        {"position", 0}, {"normal", 1}, {"uv", 2}, {"tangent", 3}, {"modelMat", 4}};

    std::set<GLuint> names;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.pass));
        const GLuint program = programs.get(c.pass);
        names.insert(program);
        EXPECT_EQ(programs.passOf(program), c.pass);
        const Active a = activeOf(program);
        EXPECT_EQ(a.samplers, c.samplers);
        EXPECT_EQ(a.values.count("pass"), 0u) << "the pass is fixed, not a uniform";
        for (const auto& [name, location] : a.attributes) EXPECT_EQ(location, streams.at(name)) << name;
        if (c.pass == PassId::ShadowDepth) {
            // Depth only: the light's camera and the model, no lighting at all.
            EXPECT_EQ(a.values, (std::set<std::string>{"modelMatrix", "drawingInstanced", "lightViewMatrix",
                                                       "lightProjectionMatrix"}));
        }
        if (c.pass == PassId::Scene) {
            EXPECT_EQ(a.attributes, streams) << "the mesh layout reads every stream";
        }
    }
    EXPECT_EQ(names.size(), cases.size()) << "a program of its own for every pass";
    EXPECT_EQ(programs.passOf(0), std::nullopt);
    EXPECT_EQ(testgl::drainErrors(), 0);
}
