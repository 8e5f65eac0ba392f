#pragma once
// The one place that pulls in the GL entry points, and the small helpers that
// every drawing class uses to upload buffers and set uniforms.
// Uniform and attribute locations are looked up by name each time a value is
// set, and a name the program lacks is silently ignored.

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

// Uniforms on the current program, looked up by name in `program`.
void setInt(GLuint program, const char* name, int value);
void setMat4(GLuint program, const char* name, const Mat4& m);
void setVec4(GLuint program, const char* name, const Vec4& v);

}  // namespace gl
