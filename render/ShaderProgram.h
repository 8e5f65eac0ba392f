#pragma once
// One linked GLSL program from a vertex and a fragment source file. Any
// failure prints its console line(s), waits for the player (Enter, only when
// the game is the foreground job of the terminal it writes to) and ends the
// process with exit code -1. A compile or link that crashes the GL driver,
// or does not end, ends the process with one line and -1 too
// (CompileWatch), without the wait.
//
// Definitions, when given, go into both stages right after the #version and
// #extension lines, followed by a #line, so the compiler's log still counts
// the file's own lines. The locations of the uniforms the frame sets are
// looked up once, when the program is linked.

#include "render/Gl.h"

#include <array>
#include <string>

// Where one program keeps each uniform the game sets (the names are the
// shader source's). A uniform the program does not use sits at -1, and
// setting it does nothing.
struct UniformLocations {
    GLint projectionMatrix = -1;  // the camera
    GLint viewMatrix = -1;
    GLint lightProjectionMatrix = -1;  // the sun's shadow camera
    GLint lightViewMatrix = -1;
    std::array<GLint, 3> lights{-1, -1, -1};  // "lights[0]" .. "lights[2]"
    GLint nonormals = -1;                     // 1: normal mapping off
    GLint viewPortWidth = -1;                 // "ViewPortWidth", pixels of the pass's target
    GLint viewPortHeight = -1;                // "ViewPortHeight"
    GLint modelMatrix = -1;
    GLint isGlowing = -1;         // 1 while the glowing walls are drawn in the glow source
    GLint drawingInstanced = -1;  // 1 while the model matrices come per instance
    // The samplers, each given its texture unit once (render/ShaderInterface.h).
    GLint diffuseTexture = -1;
    GLint shadowMap = -1;
    GLint normalTexture = -1;
    GLint glowInput = -1;
    GLint glowMap = -1;
};

class ShaderProgram {
public:
    ShaderProgram(const std::string& vertexFile, const std::string& fragmentFile, const std::string& definitions = {});
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    GLuint get() const { return program_.get(); }
    const UniformLocations& uniforms() const { return uniforms_; }

private:
    void compileStage(const std::string& file, GLenum type, const std::string& definitions,
                      gl::ShaderName& destination);
    void linkProgram(const std::string& files);  // files: "vertex, fragment", for the watch's lines

    // The stages go first, then the program (let go of first if it is current).
    gl::ProgramName program_;
    gl::ShaderName vertexShader_;
    gl::ShaderName fragmentShader_;
    UniformLocations uniforms_;
};
