#pragma once
// Off-screen targets of the frame: four reduced-size RGBA targets for the glow
// chain and the depth-only shadow map. An incomplete framebuffer prints
// "FB error, status: 0x<hex>" and the game goes on.

#include "render/Gl.h"

struct GameSettings;

// A framebuffer with one texture attached: colour for the glow chain, depth
// for the shadow map. A second create replaces the first without leaking it.
struct RenderTarget {
    gl::Framebuffer framebuffer;
    gl::TextureName texture;

    bool createColour(int width, int height);     // RGBA8, linear; true when complete
    bool createShadowMap(int width, int height);  // depth compare GL_LESS, border depth 1
    void release()                                // safe to call twice
    {
        framebuffer.reset();
        texture.reset();
    }
};

// The five targets, created in this order: shadow map, glow, filter 2, filter 3, filter 1.
struct RenderTargets {
    RenderTarget shadowMap;
    RenderTarget glowTarget;
    RenderTarget filterTarget2;
    RenderTarget filterTarget3;
    RenderTarget filterTarget1;

    void create(const GameSettings& settings);
};
