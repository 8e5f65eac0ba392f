/*
 * Counts the live OpenGL objects of each kind in the current context by testing names from 1
 * upward with the glIs* queries. take() sets the scan's upper bound from the highest live name any
 * earlier census found and from a fresh probe of every allocator, plus margin, and raises that
 * bound as live names turn up. Programs and shaders that are flagged for deletion but still exist
 * are also tallied in pendingDeletion, and Counts compares and prints the result.
 */
#include "GlCensus.h"

#include <algorithm>
#include <sstream>

// pendingDeletion is left out, so two censuses that differ only in deferred deletions compare
// equal.
bool GlCensus::Counts::operator==(const Counts& o) const
{
    return buffers == o.buffers && textures == o.textures && vertexArrays == o.vertexArrays &&
           framebuffers == o.framebuffers && renderbuffers == o.renderbuffers && samplers == o.samplers &&
           programs == o.programs && shaders == o.shaders;
}

std::string GlCensus::Counts::describe() const
{
    std::ostringstream s;
    s << buffers << " buf " << textures << " tex " << vertexArrays << " vao " << framebuffers << " fbo "
      << renderbuffers << " rbo " << samplers << " smp " << programs << " prog " << shaders << " sh";
    if (pendingDeletion) s << " (" << pendingDeletion << " deleted while in use)";
    return s.str();
}

GLuint GlCensus::probeAllocator() const
{
    // A name generated and deleted again at once never becomes an object,
    // but it shows where each allocator stands, in case names only grow.
    GLuint top = 0, name = 0;
    glGenBuffers(1, &name);
    top = std::max(top, name);
    glDeleteBuffers(1, &name);
    glGenTextures(1, &name);
    top = std::max(top, name);
    glDeleteTextures(1, &name);
    glGenVertexArrays(1, &name);
    top = std::max(top, name);
    glDeleteVertexArrays(1, &name);
    glGenFramebuffers(1, &name);
    top = std::max(top, name);
    glDeleteFramebuffers(1, &name);
    glGenRenderbuffers(1, &name);
    top = std::max(top, name);
    glDeleteRenderbuffers(1, &name);
    glGenSamplers(1, &name);
    top = std::max(top, name);
    glDeleteSamplers(1, &name);
    name = glCreateShader(GL_VERTEX_SHADER);
    top = std::max(top, name);
    glDeleteShader(name);
    name = glCreateProgram();
    top = std::max(top, name);
    glDeleteProgram(name);
    return top;
}

GlCensus::Counts GlCensus::take()
{
    Counts c;
    // With highest_ at 40 and a probe returning 12, the scan starts with a bound of 40 + margin.
    GLuint limit = std::max(highest_, probeAllocator()) + margin;
    for (GLuint name = 1; name <= limit; ++name) {
        bool live = false;
        if (glIsBuffer(name)) {
            ++c.buffers;
            live = true;
        }
        if (glIsTexture(name)) {
            ++c.textures;
            live = true;
        }
        if (glIsVertexArray(name)) {
            ++c.vertexArrays;
            live = true;
        }
        if (glIsFramebuffer(name)) {
            ++c.framebuffers;
            live = true;
        }
        if (glIsRenderbuffer(name)) {
            ++c.renderbuffers;
            live = true;
        }
        if (glIsSampler(name)) {
            ++c.samplers;
            live = true;
        }
        // This is reset for each name, so a deletion flag never carries over to the next name.
        GLint deleted = GL_FALSE;
        if (glIsProgram(name)) {
            ++c.programs;
            live = true;
            glGetProgramiv(name, GL_DELETE_STATUS, &deleted);
        }
        if (glIsShader(name)) {
            ++c.shaders;
            live = true;
            glGetShaderiv(name, GL_DELETE_STATUS, &deleted);
        }
        if (deleted == GL_TRUE) ++c.pendingDeletion;
        if (live) {
            // highest_ persists across calls, so later censuses scan at least this far even if the
            // probe reports lower.
            highest_ = std::max(highest_, name);
            // The bound always stays margin past the last live name, so the scan ends only after
            // margin names past it show nothing.
            limit = std::max(limit, name + margin);
        }
    }
    return c;
}
