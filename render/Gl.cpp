/*
 * Helpers that create GL objects and that set buffers, attributes and uniforms. Each new* function
 * asks the matching glGen* call for one name and wraps it in its owning type. createBuffer pairs
 * newBuffer with fillBuffer. The uniform setters act on whichever program is current.
 */
#include "render/Gl.h"

namespace gl {

namespace {
template <typename Owner, typename Generate>
Owner generated(Generate generate)
{
    // Starts at 0, a value GL never hands out as an object name.
    GLuint name = 0;
    generate(1, &name);
    return Owner(name);
}
}  // namespace

Buffer newBuffer() { return generated<Buffer>(glGenBuffers); }
VertexArray newVertexArray() { return generated<VertexArray>(glGenVertexArrays); }
TextureName newTexture() { return generated<TextureName>(glGenTextures); }
Sampler newSampler() { return generated<Sampler>(glGenSamplers); }
Framebuffer newFramebuffer() { return generated<Framebuffer>(glGenFramebuffers); }
Renderbuffer newRenderbuffer() { return generated<Renderbuffer>(glGenRenderbuffers); }

Buffer createBuffer(GLenum target, const void* data, std::size_t bytes, GLenum usage)
{
    Buffer buffer = newBuffer();
    // fillBuffer unbinds `target` afterwards, so nothing is left bound there when the buffer is
    // returned.
    fillBuffer(target, buffer.get(), data, bytes, usage);
    return buffer;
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
    // The buffer stays bound. glVertexAttribPointer records the buffer bound at the moment of the
    // call, and the enable and the pointer go into whichever vertex array is bound, so the caller
    // binds that array first.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(static_cast<GLuint>(location));
    // Stride 0 means tightly packed; the null pointer is an offset of zero into the bound buffer.
    glVertexAttribPointer(static_cast<GLuint>(location), components, GL_FLOAT, GL_FALSE, 0, nullptr);
}

void setInt(GLint location, int value) { glUniform1i(location, value); }

void setMat4(GLint location, const Mat4& m) { glUniformMatrix4fv(location, 1, GL_FALSE, m.data()); }

void setVec4(GLint location, const Vec4& v) { glUniform4f(location, v.x, v.y, v.z, v.w); }

}  // namespace gl
