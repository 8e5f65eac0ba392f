#include "render/RenderTargets.h"

#include "core/Console.h"

#include <algorithm>
#include <cstdio>

namespace {

// Prints the status of an incomplete framebuffer (unless quiet); true when complete.
bool reportCompleteness(bool report = true)
{
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    if (!report) return false;
    char text[64];
    std::snprintf(text, sizeof text, "FB error, status: 0x%x", static_cast<unsigned>(status));
    console::line(text);
    return false;
}

}  // namespace

bool RenderTarget::createColour(int width, int height, bool report)
{
    framebuffer = gl::newFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.get());

    texture = gl::newTexture();
    glBindTexture(GL_TEXTURE_2D, texture.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The glow filters' taps near one edge must not read the opposite edge:
    // glow from the bottom of the screen would show along the top.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glFramebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, texture.get(), 0);
    const GLenum drawBuffers[] = {GL_COLOR_ATTACHMENT0};
    glDrawBuffers(1, drawBuffers);

    return reportCompleteness(report);
}

bool RenderTarget::createShadowMap(int width, int height)
{
    framebuffer = gl::newFramebuffer();
    texture = gl::newTexture();
    glBindTexture(GL_TEXTURE_2D, texture.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, width, height, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    // Outside the map every lookup compares against depth 1: lit.
    const GLfloat border[] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LESS);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.get());
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture.get(), 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);

    return reportCompleteness();
}

bool SceneTarget::create(PixelSize size, int sampleCount)
{
    release();
    samples = sampleCount;
    bool complete = picture.createColour(size.width, size.height, false);

    framebuffer = gl::newFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.get());
    if (multisampled()) {
        colourSamples = gl::newRenderbuffer();
        glBindRenderbuffer(GL_RENDERBUFFER, colourSamples.get());
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.width, size.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourSamples.get());
    } else {
        glFramebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, picture.texture.get(), 0);
    }
    depth = gl::newRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, depth.get());
    // The window's depth is 24 bits: the scene's keeps the same precision.
    if (multisampled())
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.width, size.height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.width, size.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth.get());
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    const GLenum drawBuffers[] = {GL_COLOR_ATTACHMENT0};
    glDrawBuffers(1, drawBuffers);
    complete = reportCompleteness(false) && complete;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

void RenderTargets::create(const FrameSizes& frameSizes)
{
    sizes = frameSizes;
    shadowMap.createShadowMap(sizes.shadow.width, sizes.shadow.height);
    glowTarget.createColour(sizes.reduced.width, sizes.reduced.height);
    filterTarget2.createColour(sizes.reduced.width, sizes.reduced.height);
    filterTarget3.createColour(sizes.reduced.width, sizes.reduced.height);
    filterTarget1.createColour(sizes.reduced.width, sizes.reduced.height);
    if (!sizes.direct && !scene.create(sizes.scene, sizes.sceneSamples)) {
        // More than GL gives (a window of many thousand pixels a side,
        // multisampled): the scene is drawn straight into the window then,
        // at its size without samples. The glow is read by its share of the
        // picture, so its targets serve as they are.
        sizes.direct = true;
        sizes.scene = sizes.window;
        sizes.sceneSamples = 0;
    }
    if (sizes.direct) scene.release();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

int largestTargetSide()
{
    GLint texture = 0, renderbuffer = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    return std::max(1, std::min(texture, renderbuffer));
}

int windowSamples()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    return samples;
}

int largestSampleCount()
{
    GLint samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    return std::max(0, samples);
}
