#pragma once
// The one place that pulls in the GL entry points, and the small helpers that
// every drawing class uses to upload buffers and set uniforms.
// Uniforms are set at the locations a program looked up once, when it was
// built (render/ShaderProgram.h); location -1, a uniform the program lacks,
// sets nothing. Attributes are looked up by name once, when a vertex array
// is built.

#include <GL/glew.h>

#include "core/Math.h"
#include "render/GlName.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gl {

// Creates a buffer, fills it once and unbinds it.
Buffer createBuffer(GLenum target, const void* data, std::size_t bytes, GLenum usage);
template <typename T>
Buffer createBuffer(GLenum target, const std::vector<T>& v, GLenum usage)
{
    return createBuffer(target, v.data(), v.size() * sizeof(T), usage);
}
// Re-specifies a buffer's whole store (glBufferData) and unbinds it.
void fillBuffer(GLenum target, GLuint buffer, const void* data, std::size_t bytes, GLenum usage);

// Binds buffer as the array buffer and points attribute `name` of `program`
// at tightly packed floats of `components` each. Skipped when the program lacks it.
void floatAttribute(GLuint program, const char* name, GLuint buffer, int components);

// Uniforms of the current program, at a location it looked up when it was built.
void setInt(GLint location, int value);
void setMat4(GLint location, const Mat4& m);
void setVec4(GLint location, const Vec4& v);

}  // namespace gl
