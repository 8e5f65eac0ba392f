#pragma once
// What the game's shader source ("blinphong.vert", "blinphong.frag") and the
// draw code agree on:
// - the passes below: each has its own program, built with PASS_FIXED set to
//   its number (render/PassPrograms.h); without it the source selects the
//   pass by the int uniform "pass", which the game does not use. Every
//   program is given the passes' names as #defines (passDefinitions), so the
//   source names a pass, never its number;
// - the texture unit of each sampler below, which every program is given
//   once, when it is built;
// - the vertex streams at the locations the vertex stage fixes (stream::);
// - the uniforms the frame sets, whose locations each program looks up once
//   (UniformLocations, render/ShaderProgram.h);
// - the fragment output "fragShader" as colour 0 (bound by ShaderProgram).

#include <array>
#include <cstddef>
#include <string>

// Every pass, one line each, in the order the programs are built (the
// screen's first: the start screen needs no other): its name here, its number
// (the value of PASS_FIXED in its program) and its name in the shader source.
// The ids, the table and the shader's defines are all made from this list; a
// new pass is a line here, its shader code and its place in the frame
// (render/FramePasses.cpp).
//   ScreenImage       the whole-window picture of the start, lost and won screens
//   ShadowDepth       depth from the light into the shadow map
//   Scene             the lit, textured, shadowed scene with the glow added
//   GlowSource        glowing walls into the reduced target, covered by later objects
//   GlowFilter1..3    three filter steps over the reduced targets
//   IndicatorBlended  the lives spheres, see-through
//   IndicatorOpaque   the lives spheres with transparency switched off
//   Upscale           a scene drawn below the window's resolution, scaled up to the window
//   Hud               the heads-up display over the finished picture, at the window's resolution
#define TALVIX_PASSES(PASS)                                                                                            \
    PASS(ScreenImage, 6, PASS_SCREEN_IMAGE)                                                                            \
    PASS(ShadowDepth, 0, PASS_SHADOW_DEPTH)                                                                            \
    PASS(Scene, 1, PASS_SCENE)                                                                                         \
    PASS(GlowSource, 2, PASS_GLOW_SOURCE)                                                                              \
    PASS(GlowFilter1, 3, PASS_GLOW_FILTER1)                                                                            \
    PASS(GlowFilter2, 4, PASS_GLOW_FILTER2)                                                                            \
    PASS(GlowFilter3, 5, PASS_GLOW_FILTER3)                                                                            \
    PASS(IndicatorBlended, 7, PASS_INDICATOR_BLENDED)                                                                  \
    PASS(IndicatorOpaque, 8, PASS_INDICATOR_OPAQUE)                                                                    \
    PASS(Upscale, 9, PASS_UPSCALE)                                                                                     \
    PASS(Hud, 10, PASS_HUD)

enum class PassId : int {
// An enumerator's name cannot be parenthesised.
#define TALVIX_PASS_ID(name, number, define) name = (number),  // NOLINT(bugprone-macro-parentheses)
    TALVIX_PASSES(TALVIX_PASS_ID)
#undef TALVIX_PASS_ID
};

struct PassInfo {
    PassId id;
    const char* name;    // as the game names it
    const char* define;  // as the shader source names it
};

// The passes in the order their programs are built.
constexpr std::array passTable = {
#define TALVIX_PASS_INFO(name, number, define) PassInfo{PassId::name, #name, #define},
    TALVIX_PASSES(TALVIX_PASS_INFO)
#undef TALVIX_PASS_INFO
};
constexpr std::size_t passCount = passTable.size();

// The numbers run 0 .. passCount - 1, each once: they index the programs.
constexpr bool passNumbersAreDense()
{
    for (std::size_t n = 0; n < passCount; ++n) {
        int found = 0;
        for (const PassInfo& p : passTable) found += static_cast<std::size_t>(p.id) == n ? 1 : 0;
        if (found != 1) return false;
    }
    return true;
}
static_assert(passNumbersAreDense(), "every pass number from 0 to passCount - 1 is used exactly once");

// One "#define <shader name> <number>" line for every pass: the source's
// names for them.
inline std::string passDefinitions()
{
    std::string lines;
    for (const PassInfo& p : passTable)
        lines += std::string("#define ") + p.define + " " + std::to_string(static_cast<int>(p.id)) + "\n";
    return lines;
}

// The samplers' texture units, named in every program once when it is built.
namespace sampler {
constexpr int diffuseUnit = 0;    // "diffuseTexture"
constexpr int shadowUnit = 1;     // "shadowMap", depth compare
constexpr int normalUnit = 2;     // "normalTexture"
constexpr int glowInputUnit = 4;  // "glowInput"
constexpr int glowMapUnit = 12;   // "glowMap"
}  // namespace sampler

// The vertex streams' locations, fixed by the vertex stage.
namespace stream {
constexpr unsigned position = 0;  // vec3 (the display's: x and y in clip space)
constexpr unsigned normal = 1;    // vec3
constexpr unsigned uv = 2;        // vec2
constexpr unsigned tangent = 3;   // vec3
constexpr unsigned modelMat = 4;  // mat4 per instance, 4 to 7
constexpr unsigned tint = 8;      // vec4, the display's colour
}  // namespace stream
