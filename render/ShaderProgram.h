#pragma once
// One linked GLSL program from a vertex and a fragment source file. Any
// failure prints its console line(s), waits for the player (Enter, only when
// standard input is a terminal) and ends the process with exit code -1.

#include "render/Gl.h"

#include <string>

class ShaderProgram {
public:
    ShaderProgram(const std::string& vertexFile, const std::string& fragmentFile);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    GLuint program = 0;
    GLuint vertexShader = 0;
    GLuint fragmentShader = 0;

private:
    void compileStage(const std::string& file, GLenum type, GLuint& destination);
    void linkProgram();
};

// The console pause before a fatal exit: waits for Enter when standard input
// is a terminal, returns at once otherwise.
void consolePause();
