#include "render/Gl.h"

namespace gl {

GLuint createBuffer(GLenum target, const void* data, std::size_t bytes, GLenum usage)
{
    GLuint name = 0;
    glGenBuffers(1, &name);
    fillBuffer(target, name, data, bytes, usage);
    return name;
}

void fillBuffer(GLenum target, GLuint buffer, const void* data, std::size_t bytes, GLenum usage)
{
    glBindBuffer(target, buffer);
    // An empty array may hand over a null pointer; a zero-size store is valid GL.
    glBufferData(target, static_cast<GLsizeiptr>(bytes), bytes ? data : nullptr, usage);
    glBindBuffer(target, 0);
}

void floatAttribute(GLuint program, const char* name, GLuint buffer, int components)
{
    const GLint location = glGetAttribLocation(program, name);
    if (location < 0) return;  // the program does not use this stream
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(static_cast<GLuint>(location));
    glVertexAttribPointer(static_cast<GLuint>(location), components, GL_FLOAT, GL_FALSE, 0, nullptr);
}

void deleteBuffer(GLuint& name)
{
    if (name != 0) glDeleteBuffers(1, &name);
    name = 0;
}

void deleteVertexArray(GLuint& name)
{
    if (name != 0) glDeleteVertexArrays(1, &name);
    name = 0;
}

void deleteTexture(GLuint& name)
{
    if (name != 0) glDeleteTextures(1, &name);
    name = 0;
}

void deleteFramebuffer(GLuint& name)
{
    if (name != 0) glDeleteFramebuffers(1, &name);
    name = 0;
}

void setInt(GLuint program, const char* name, int value)
{
    glUniform1i(glGetUniformLocation(program, name), value);
}

void setMat4(GLuint program, const char* name, const Mat4& m)
{
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, m.data());
}

void setVec4(GLuint program, const char* name, const Vec4& v)
{
    glUniform4f(glGetUniformLocation(program, name), v.x, v.y, v.z, v.w);
}

}  // namespace gl
