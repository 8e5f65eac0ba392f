#pragma once
// One linked GLSL program from a vertex and a fragment source file. Any
// failure prints its console line(s), waits for the player (Enter, only when
// standard input is a terminal) and ends the process with exit code -1.
//
// Definitions, when given, go into both stages right after the #version and
// #extension lines, followed by a #line, so the compiler's log still counts
// the file's own lines.

#include "render/Gl.h"

#include <string>

class ShaderProgram {
public:
    ShaderProgram(const std::string& vertexFile, const std::string& fragmentFile,
                  const std::string& definitions = {});
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    GLuint get() const { return program_.get(); }

private:
    void compileStage(const std::string& file, GLenum type, const std::string& definitions,
                      gl::ShaderName& destination);
    void linkProgram();

    // The stages go first, then the program (let go of first if it is current).
    gl::ProgramName program_;
    gl::ShaderName vertexShader_;
    gl::ShaderName fragmentShader_;
};

// The console pause before a fatal exit: waits for Enter when standard input
// is a terminal, returns at once otherwise.
void consolePause();
