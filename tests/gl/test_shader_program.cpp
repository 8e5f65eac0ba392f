// ShaderProgram on a real context: a good pair links, every failure prints its
// lines and ends the process with -1 (checked in death tests).

#include "GlContext.h"

#include "core/Console.h"
#include "render/ShaderProgram.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

const char* goodVertex = "#version 330\nin vec3 position;\nvoid main() { gl_Position = vec4(position, 1.0); }\n";
// Two outputs: without the binding the linker would be free to put "first" at 0.
const char* goodFragment =
    "#version 330\nout vec4 first;\nout vec4 fragShader;\n"
    "void main() { first = vec4(0.0); fragShader = vec4(1.0); }\n";

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Inside a death test: the console goes to stderr (what the matcher sees) and
// standard input is not a terminal, so the pause returns at once.
void buildAndDie(const std::string& vertex, const std::string& fragment, const std::string& definitions = {})
{
    console::setSink([](const std::string& l) {
        std::fputs((l + "\n").c_str(), stderr);
        std::fflush(stderr);
    });
    const int devNull = open("/dev/null", O_RDONLY);
    dup2(devNull, 0);
    ShaderProgram program(vertex, fragment, definitions);
    std::fputs("survived\n", stderr);
    std::exit(0);
}

class ShaderProgramTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        scratch_.emplace("shader");
        writeFile("good.vert", goodVertex);
        writeFile("good.frag", goodFragment);
    }
    void TearDown() override { scratch_.reset(); }

    std::optional<testgl::ScratchDir> scratch_;
};

}  // namespace

TEST_F(ShaderProgramTest, GoodPairLinksAndOwnsItsObjects)
{
    GLuint program = 0, vertex = 0, fragment = 0;
    {
        ShaderProgram shader("good.vert", "good.frag");
        program = shader.get();
        ASSERT_NE(program, 0u);
        GLuint attached[2] = {};
        GLsizei count = 0;
        glGetAttachedShaders(program, 2, &count, attached);
        ASSERT_EQ(count, 2);
        vertex = attached[0];
        fragment = attached[1];
        EXPECT_EQ(glIsShader(vertex), GL_TRUE);
        EXPECT_EQ(glIsShader(fragment), GL_TRUE);
        EXPECT_EQ(glGetFragDataLocation(program, "fragShader"), 0);
        GLint current = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        EXPECT_EQ(GLuint(current), program) << "the program is current after linking";
    }
    // Released although it was still current: nothing lingers marked for deletion.
    EXPECT_EQ(glIsProgram(program), GL_FALSE);
    EXPECT_EQ(glIsShader(vertex), GL_FALSE);
    EXPECT_EQ(glIsShader(fragment), GL_FALSE);
    EXPECT_EQ(testgl::drainErrors(), 0);
}

TEST_F(ShaderProgramTest, FailuresPrintTheirLinesAndExitMinusOne)
{
    writeFile("empty.vert", "");
    writeFile("bad.frag", "#version 330\nout vec4 fragShader;\nvoid main() { fragShader = undefinedThing; }\n");
    // Compiles, but calls a function no stage defines: only the link can fail.
    writeFile("unresolved.frag",
              "#version 330\nout vec4 fragShader;\nvec4 shade();\nvoid main() { fragShader = shade(); }\n");
    // Builds only with PASS_FIXED defined; with it, the error on line 6 is reported on line 6.
    const std::string fixedHead =
        "#version 330 core\n#extension GL_ARB_explicit_uniform_location : require\n// fixed\n"
        "out vec4 fragShader;\nconst int pass = PASS_FIXED;\n";
    writeFile("fixed.frag", fixedHead + "void main() { fragShader = vec4(float(pass)); }\n");
    writeFile("fixedbad.frag", fixedHead + "void main() { fragShader = vec4(float(pass)) * wrongName; }\n");

    struct Case {
        const char* vertex;
        const char* fragment;
        const char* definitions;
        int exitCode;
        const char* expected;  // whole stderr, POSIX extended regex
    };
    const std::vector<Case> cases = {
        {"missing.vert", "good.frag", "", 255, "^fail to open file: missing\\.vert\n$"},
        {"good.vert", "missing.frag", "", 255, "^fail to open file: missing\\.frag\n$"},
        {"good.vert", "bad.frag", "", 255, "^bad\\.frag: Failed to compile shader \n[^\n]*undefinedThing(.|\n)*\n$"},
        {"empty.vert", "good.frag", "", 255, "^empty\\.vert: Failed to compile shader \n[^\n]+(.|\n)*\n$"},
        {"good.vert", "unresolved.frag", "", 255, "^Failed to link shader program\n[^\n]*shade(.|\n)*\n$"},
        {"good.vert", "fixed.frag", "#define PASS_FIXED 3", 0, "^survived\n$"},
        {"good.vert", "fixed.frag", "", 255, "^fixed\\.frag: Failed to compile shader \n[^\n]*PASS_FIXED(.|\n)*\n$"},
        {"good.vert", "fixedbad.frag", "#define PASS_FIXED 3", 255,
         "^fixedbad\\.frag: Failed to compile shader \n[^\n]*:6\\([0-9]+\\)[^\n]*wrongName(.|\n)*\n$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.vertex) + " + " + c.fragment + " with \"" + c.definitions + "\"");
        EXPECT_EXIT(buildAndDie(c.vertex, c.fragment, c.definitions), ::testing::ExitedWithCode(c.exitCode),
                    c.expected);
    }
}
