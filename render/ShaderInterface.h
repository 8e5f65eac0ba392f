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

// The samplers' texture units. Three samplers also sit at fixed uniform locations.
namespace sampler {
constexpr int diffuseLocation = 1;   // "diffuseTexture", texture unit 0
constexpr int shadowLocation = 2;    // "shadowMap", texture unit 1, depth compare
constexpr int glowInputLocation = 4; // "glowInput", texture unit 4
constexpr int diffuseUnit = 0;
constexpr int shadowUnit = 1;
constexpr int normalUnit = 2;        // "normalTexture"
constexpr int glowInputUnit = 4;
constexpr int glowMapUnit = 12;      // "glowMap"
}  // namespace sampler
