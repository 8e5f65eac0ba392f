#pragma once
// Counts the GL objects alive in the current context by asking glIs* about
// every name from 1 up to a little past the highest name ever seen. GL offers
// no list of live objects, so this is how the soak tells whether a Game gave
// back everything it created.

#include <GL/glew.h>

#include <string>

class GlCensus {
public:
    struct Counts {
        int buffers = 0;
        int textures = 0;
        int vertexArrays = 0;
        int framebuffers = 0;
        int renderbuffers = 0;
        int samplers = 0;
        int programs = 0;
        int shaders = 0;
        // Programs and shaders deleted while still in use (a program that is
        // current, shaders attached to it): GL keeps them alive until then.
        int pendingDeletion = 0;

        int total() const
        {
            return buffers + textures + vertexArrays + framebuffers + renderbuffers + samplers + programs + shaders;
        }
        bool operator==(const Counts& o) const;
        bool operator!=(const Counts& o) const { return !(*this == o); }
        // "12 buf 15 tex 9 vao 5 fbo 0 rbo 6 smp 1 prog 2 sh", and how many wait for deletion
        std::string describe() const;
    };

    // Scans names 1 .. max(highest seen, allocator probe) + margin, and on
    // past every live name found by another margin. Needs a current context.
    Counts take();

    GLuint highestName() const { return highest_; }  // highest live name ever found

private:
    GLuint probeAllocator() const;  // the names the allocator hands out next, at least

    static constexpr GLuint margin = 4096;
    GLuint highest_ = 0;
};
