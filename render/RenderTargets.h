#pragma once
// Off-screen targets of the frame: four reduced-size RGBA targets for the glow
// chain and the depth-only shadow map. An incomplete framebuffer prints
// "FB error, status: 0x<hex>" and the game goes on.

#include "render/Gl.h"

struct GameSettings;

struct RenderTarget {
    GLuint framebuffer = 0;
    GLuint colorTexture = 0;

    RenderTarget() = default;
    ~RenderTarget() { release(); }
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    bool create(int width, int height);  // true when complete; leaves the framebuffer bound
    void release();                      // safe to call twice
};

struct ShadowMapTarget {
    GLuint framebuffer = 0;
    GLuint depthTexture = 0;

    ShadowMapTarget() = default;
    ~ShadowMapTarget() { release(); }
    ShadowMapTarget(const ShadowMapTarget&) = delete;
    ShadowMapTarget& operator=(const ShadowMapTarget&) = delete;

    bool create(int width, int height);  // depth compare GL_LESS, border depth 1
    void release();
};

// A sampler object with nearest filtering and no mipmaps. The passes bind it
// over texture units they do not read: a software rasteriser runs every
// texture read of the one shader in every pass, and a nearest read is cheap.
struct UnreadUnitSampler {
    GLuint sampler = 0;

    UnreadUnitSampler() = default;
    ~UnreadUnitSampler() { release(); }
    UnreadUnitSampler(const UnreadUnitSampler&) = delete;
    UnreadUnitSampler& operator=(const UnreadUnitSampler&) = delete;

    void create();   // a second create does not leak the first sampler
    void release();  // safe to call twice
};

// The five targets, created in this order: shadow map, glow, filter 2, filter 3, filter 1;
// then the sampler for unread units.
struct RenderTargets {
    ShadowMapTarget shadowMap;
    RenderTarget glowTarget;
    RenderTarget filterTarget2;
    RenderTarget filterTarget3;
    RenderTarget filterTarget1;
    UnreadUnitSampler unreadUnits;

    void create(const GameSettings& settings);
};
