#pragma once
// Off-screen targets of the frame: four reduced-size RGBA targets for the glow
// chain, the depth-only shadow map, and, when the scene is drawn at another
// resolution than the window's, the scene's own target. An incomplete
// framebuffer prints "FB error, status: 0x<hex>" and the game goes on.

#include "render/Gl.h"
#include "render/Quality.h"

// A framebuffer with one texture attached: colour for the glow chain, depth
// for the shadow map. A second create replaces the first without leaking it.
struct RenderTarget {
    gl::Framebuffer framebuffer;
    gl::TextureName texture;

    // RGBA8, linear; true when complete (an incomplete one prints its line unless not `report`).
    bool createColour(int width, int height, bool report = true);
    bool createShadowMap(int width, int height);  // depth compare GL_LESS, border depth 1
    void release()                                // safe to call twice
    {
        framebuffer.reset();
        texture.reset();
    }
};

// The 3D scene drawn below the window's resolution: colour and depth, with or
// without multisampling, and the single-sampled picture the window scales up
// (the colour texture itself when not multisampled, else the target the
// samples are resolved into).
struct SceneTarget {
    gl::Framebuffer framebuffer;     // drawn into
    gl::Renderbuffer colourSamples;  // multisampled colour, or none
    gl::Renderbuffer depth;
    RenderTarget picture;  // what the window samples, linear, clamped
    int samples = 0;

    bool multisampled() const { return samples > 0; }
    bool create(PixelSize size, int samples);  // true when complete; prints nothing
    void release()                             // safe to call twice
    {
        framebuffer.reset();
        colourSamples.reset();
        depth.reset();
        picture.release();
        samples = 0;
    }
};

// The targets, created in this order: shadow map, glow, filter 2, filter 3,
// filter 1, then the scene's when it is not drawn into the window.
struct RenderTargets {
    RenderTarget shadowMap;
    RenderTarget glowTarget;
    RenderTarget filterTarget2;
    RenderTarget filterTarget3;
    RenderTarget filterTarget1;
    SceneTarget scene;
    FrameSizes sizes;  // what they were made for

    // Makes every target for `sizes`. A scene target GL cannot give leaves
    // the scene drawn straight into the window instead (`sizes` says so).
    void create(const FrameSizes& sizes);
};

// The largest side GL takes for a texture and a renderbuffer alike.
int largestTargetSide();
// The window's own multisampling (GL_SAMPLES of the default framebuffer).
int windowSamples();
// The most samples GL gives a multisampled renderbuffer.
int largestSampleCount();
