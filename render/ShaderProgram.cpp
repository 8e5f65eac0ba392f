/*
 * Builds one GLSL program from a vertex and a fragment source file. Each stage's file is read
 * whole, gets the definitions spliced in after its leading lines, and is compiled; linkProgram
 * then attaches both stage names, links them and looks up the uniform locations. The constructor
 * compiles both stages before it links, because linking needs both stages. Every failure goes
 * through fatal, which does not return, so a ShaderProgram that is constructed holds a linked
 * program. The compile and link each run under a CompileWatch, whose lines name the file or files
 * involved.
 */
#include "render/ShaderProgram.h"

#include "core/Console.h"
#include "core/FileCheck.h"
#include "core/InputLimits.h"
#include "render/CompileWatch.h"

#include <cstdlib>
#include <vector>

namespace {

// Prints the fatal message, waits for the player and ends the process.
[[noreturn]] void fatal(const std::string& message, const std::string* log = nullptr)
{
    console::line(message);
    if (log) console::line(*log);
    console::pause();
    std::exit(-1);
}

// The info log of a shader or program; empty when GL has none (length 0 or 1).
template <typename GetIv, typename GetLog>
std::string infoLog(GLuint name, GetIv getIv, GetLog getLog)
{
    GLint length = 0;
    getIv(name, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating null in the length, so a length of 1 is an empty log.
    if (length <= 1) return {};
    std::vector<char> buffer(static_cast<std::size_t>(length), '\0');
    GLsizei written = 0;
    getLog(name, length, &written, buffer.data());
    // Clamped to 0 .. length - 1 so the string stays inside the buffer and leaves out the
    // terminator.
    if (written < 0) written = 0;
    if (written > length - 1) written = length - 1;
    return std::string(buffer.data(), static_cast<std::size_t>(written));
}

// `source` with `definitions` after its leading #version and #extension lines
// and a #line that gives the next line its number in `source`.
std::string withDefinitions(const std::string& source, const std::string& definitions)
{
    // With no definitions the source is passed on as it is, with no #line added.
    if (definitions.empty()) return source;
    // Past every leading line that is blank, a line comment, or a #version or #extension directive.
    std::size_t at = 0;
    // The number in `source` of the line that starts at `at`, counted from 1.
    int line = 1;
    while (at < source.size()) {
        const std::size_t end = source.find('\n', at);
        const std::size_t next = end == std::string::npos ? source.size() : end + 1;
        const std::string text = source.substr(at, next - at);
        const std::size_t first = text.find_first_not_of(" \t\r\n");
        const bool blank = first == std::string::npos;
        const bool directive =
            !blank && (text.compare(first, 8, "#version") == 0 || text.compare(first, 10, "#extension") == 0 ||
                       text.compare(first, 2, "//") == 0);
        // A leading // comment line is skipped like a directive, so the definitions land after it.
        if (!blank && !directive) break;
        // The whole source is leading lines with no final newline: the definitions are appended on
        // a new line, and no #line is needed because no line of the source follows them.
        if (end == std::string::npos) {  // nothing follows
            std::string all = source;
            all += "\n";
            all += definitions;
            all += "\n";
            return all;
        }
        at = next;
        ++line;
    }
    return source.substr(0, at) + definitions + "\n#line " + std::to_string(line) + "\n" + source.substr(at);
}

UniformLocations uniformLocationsOf(GLuint program)
{
    const auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
    UniformLocations u;
    u.projectionMatrix = at("projectionMatrix");
    u.viewMatrix = at("viewMatrix");
    u.lightProjectionMatrix = at("lightProjectionMatrix");
    u.lightViewMatrix = at("lightViewMatrix");
    // One lookup for each element name, "lights[0]" up to the array's size; a name the program
    // lacks gives -1.
    for (std::size_t i = 0; i < u.lights.size(); ++i) u.lights[i] = at(("lights[" + std::to_string(i) + "]").c_str());
    u.nonormals = at("nonormals");
    u.viewPortWidth = at("ViewPortWidth");
    u.viewPortHeight = at("ViewPortHeight");
    u.modelMatrix = at("modelMatrix");
    u.isGlowing = at("isGlowing");
    u.drawingInstanced = at("drawingInstanced");
    u.diffuseTexture = at("diffuseTexture");
    u.shadowMap = at("shadowMap");
    u.normalTexture = at("normalTexture");
    u.glowInput = at("glowInput");
    u.glowMap = at("glowMap");
    return u;
}

}  // namespace

ShaderProgram::ShaderProgram(const std::string& vertexFile, const std::string& fragmentFile,
                             const std::string& definitions) :
    program_(glCreateProgram())
{
    if (!program_) fatal("Didn't get a valid program handle!");
    compileStage(vertexFile, GL_VERTEX_SHADER, definitions, vertexShader_);
    compileStage(fragmentFile, GL_FRAGMENT_SHADER, definitions, fragmentShader_);
    linkProgram(vertexFile + ", " + fragmentFile);
}

void ShaderProgram::compileStage(const std::string& file, GLenum type, const std::string& definitions,
                                 gl::ShaderName& stage)
{
    // A directory, FIFO or device, or a file larger than any shader, cannot be opened as a source.
    std::string fileText;
    if (files::readWhole(file, limits::shaderBytes, fileText) != files::ReadResult::Ok)
        fatal("fail to open file: " + file);
    const std::string source = withDefinitions(fileText, definitions);

    // The name is put into `stage` before it is checked, so the member owns it from the start.
    stage.reset(glCreateShader(type));
    const GLuint destination = stage.get();
    if (destination == 0) fatal(file + ": Failed to create shader ");

    const GLchar* text = source.c_str();
    glShaderSource(destination, 1, &text, nullptr);
    GLint compiled = GL_FALSE;
    {
        const std::string failed = file + ": Failed to compile shader: ";
        const CompileWatch watch(failed + "the GL driver crashed compiling it",
                                 failed + "not compiled after " + std::to_string(limits::compileSeconds) + " s");
        glCompileShader(destination);
        glGetShaderiv(destination, GL_COMPILE_STATUS, &compiled);
    }
    // Success needs both a compile status of GL_TRUE and a name that GL still reports as a shader.
    if (compiled == GL_TRUE && glIsShader(destination) == GL_TRUE) return;

    const std::string log = infoLog(destination, glGetShaderiv, glGetShaderInfoLog);
    fatal(file + ": Failed to compile shader ", &log);
}

void ShaderProgram::linkProgram(const std::string& files)
{
    const GLuint program = program_.get();
    glAttachShader(program, vertexShader_.get());
    glAttachShader(program, fragmentShader_.get());
    // Bound before the link, because a fragment output's location is fixed when the program links.
    glBindFragDataLocation(program, 0, "fragShader");
    GLint linked = GL_FALSE;
    {
        const std::string failed = "Failed to link shader program (" + files + "): ";
        const CompileWatch watch(failed + "the GL driver crashed linking it",
                                 failed + "not linked after " + std::to_string(limits::compileSeconds) + " s");
        glLinkProgram(program);
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
    }
    if (linked != GL_TRUE) {
        const std::string log = infoLog(program, glGetProgramiv, glGetProgramInfoLog);
        fatal("Failed to link shader program", &log);
    }
    // Uniform locations exist only once the link has succeeded, so they are looked up here.
    uniforms_ = uniformLocationsOf(program);
    // Frame code may set uniforms before the first draw makes the program current.
    glUseProgram(program);
}
