/*
 * Holds the soak's driver helpers: neutralDraw builds a throwaway program and a 1x1 texture, draws
 * one point into the default framebuffer, waits with glFinish and deletes everything again, and
 * errorName turns glGetError codes into the text SoakRun puts in its failure lines.
 */
#include "GlDriver.h"

#include <algorithm>
#include <string>
#include <vector>

namespace glDriver {

void neutralDraw()
{
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    // A GLSL array needs at least one element; 16 reported units give s[16] and sixteen texture()
    // lines.
    units = std::clamp(units, 1, 32);
    std::string fragmentSource = "#version 330 core\nuniform sampler2D s[" + std::to_string(units) +
                                 "];\nout vec4 colour;\nvoid main() {\n  colour = vec4(0.0);\n";
    // Every sampler feeds the output, so the compiler cannot drop any of them and the draw really
    // reads every unit.
    for (int i = 0; i < units; ++i) fragmentSource += "  colour += texture(s[" + std::to_string(i) + "], vec2(0.5));\n";
    fragmentSource += "}\n";
    const char* const vertexSource = "#version 330 core\nvoid main() { gl_Position = vec4(0.0, 0.0, 0.0, 1.0); }\n";
    const char* const fragmentText = fragmentSource.c_str();

    const GLuint vs = glCreateShader(GL_VERTEX_SHADER), fs = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(vs, 1, &vertexSource, nullptr);
    glShaderSource(fs, 1, &fragmentText, nullptr);
    glCompileShader(vs);
    glCompileShader(fs);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The program must be current before glUniform1iv below, which sets uniforms of the current
    // program.
    glUseProgram(program);

    GLuint texture = 0, vertexArray = 0;
    const unsigned char texel[4] = {0, 0, 0, 0};
    glGenTextures(1, &texture);
    std::vector<GLint> unitOfSampler;
    for (int i = 0; i < units; ++i) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        glBindTexture(GL_TEXTURE_2D, texture);
        unitOfSampler.push_back(i);
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    // The default minification filter uses mipmaps, which this texture lacks; left at the default
    // it would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glUniform1iv(glGetUniformLocation(program, "s"), units, unitOfSampler.data());

    glGenVertexArrays(1, &vertexArray);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(vertexArray);
    glDrawArrays(GL_POINTS, 0, 1);
    glFinish();

    // Unbinding the program first lets glDeleteProgram free it at once, which also detaches the
    // shaders, so the deletes after it free them rather than leaving them pending.
    glUseProgram(0);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
}

const char* errorName(GLenum error)
{
    switch (error) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    case GL_STACK_OVERFLOW: return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW: return "GL_STACK_UNDERFLOW";
    default: return "unknown GL error";
    }
}

}  // namespace glDriver
