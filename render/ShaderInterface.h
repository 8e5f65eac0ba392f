#pragma once
// What the game's shader source ("blinphong.vert", "blinphong.frag") and the
// draw code agree on:
// - the passes below: each has its own program, built with PASS_FIXED set to
//   its number (render/PassPrograms.h); without it the source selects the
//   pass by the int uniform "pass", which the game does not use;
// - the texture unit of each sampler below, which every program is given
//   once, when it is built;
// - the vertex streams at the locations the vertex stage fixes: "position" 0,
//   "normal" 1, "uv" 2, "tangent" 3, and the per-instance "modelMat" 4 to 7;
// - the uniforms the frame sets, whose locations each program looks up once
//   (UniformLocations, render/ShaderProgram.h);
// - the fragment output "fragShader" as colour 0 (bound by ShaderProgram).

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
