#pragma once
// The passes of the game's shader source: each has its own program, built
// with PASS_FIXED set to its number (render/PassPrograms.h). Without it, the
// source builds one program for every pass, selected by the int uniform "pass".

enum class PassId : int {
    ShadowDepth = 0,       // depth from the light into the shadow map
    Scene = 1,             // the lit, textured, shadowed scene with the glow added
    GlowSource = 2,        // glowing walls into the reduced target, covered by later objects
    GlowFilter1 = 3,       // three filter steps over the reduced targets
    GlowFilter2 = 4,
    GlowFilter3 = 5,
    ScreenImage = 6,       // full-window picture of the start, lost and won screens
    IndicatorBlended = 7,  // lives spheres, see-through
    IndicatorOpaque = 8,   // lives spheres with transparency switched off
};

// The samplers' texture units, named in every program once when it is built.
namespace sampler {
constexpr int diffuseUnit = 0;       // "diffuseTexture"
constexpr int shadowUnit = 1;        // "shadowMap", depth compare
constexpr int normalUnit = 2;        // "normalTexture"
constexpr int glowInputUnit = 4;     // "glowInput"
constexpr int glowMapUnit = 12;      // "glowMap"
}  // namespace sampler
