#pragma once
// One owner for every kind of GL name: it deletes its name when it goes, can
// be moved but not copied, and reads 0 once released, so a second release
// does nothing. Every GL object of the game is held in one of these.

#include <GL/glew.h>

#include <utility>

namespace gl {

template <void (*Delete)(GLuint)>
class Name {
public:
    Name() = default;
    explicit Name(GLuint name) : name_(name) {}
    ~Name() { reset(); }
    Name(const Name&) = delete;
    Name& operator=(const Name&) = delete;
    Name(Name&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
    Name& operator=(Name&& other) noexcept
    {
        if (this != &other) reset(std::exchange(other.name_, 0));
        return *this;
    }

    GLuint get() const { return name_; }
    explicit operator bool() const { return name_ != 0; }

    // Deletes the name held (if any) and holds `name` instead.
    void reset(GLuint name = 0)
    {
        if (name_ != 0) Delete(name_);
        name_ = name;
    }

private:
    GLuint name_ = 0;
};

namespace detail {
inline void deleteBuffer(GLuint n) { glDeleteBuffers(1, &n); }
inline void deleteVertexArray(GLuint n) { glDeleteVertexArrays(1, &n); }
inline void deleteTexture(GLuint n) { glDeleteTextures(1, &n); }
inline void deleteSampler(GLuint n) { glDeleteSamplers(1, &n); }
inline void deleteFramebuffer(GLuint n) { glDeleteFramebuffers(1, &n); }
inline void deleteRenderbuffer(GLuint n) { glDeleteRenderbuffers(1, &n); }
inline void deleteShader(GLuint n) { glDeleteShader(n); }
// A program still current is let go first, so it is deleted at once rather
// than when it stops being current.
inline void deleteProgram(GLuint n)
{
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    if (static_cast<GLuint>(current) == n) glUseProgram(0);
    glDeleteProgram(n);
}
}  // namespace detail

using Buffer = Name<detail::deleteBuffer>;
using VertexArray = Name<detail::deleteVertexArray>;
using TextureName = Name<detail::deleteTexture>;
using Sampler = Name<detail::deleteSampler>;
using Framebuffer = Name<detail::deleteFramebuffer>;
using Renderbuffer = Name<detail::deleteRenderbuffer>;
using ShaderName = Name<detail::deleteShader>;
using ProgramName = Name<detail::deleteProgram>;

// New names, each generated on its own.
Buffer newBuffer();
VertexArray newVertexArray();
TextureName newTexture();
Sampler newSampler();
Framebuffer newFramebuffer();
Renderbuffer newRenderbuffer();

}  // namespace gl
