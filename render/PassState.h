#pragma once
// What each pass needs of GL besides its program: where it draws and over
// what area, what it clears, how it tests and writes depth, which faces it
// culls, whether it pushes depth back, whether it blends, whether the
// wireframe switch reaches it, what it samples on the frame's texture units,
// and whether it covers a multisampled target's samples one by one. Before a
// pass draws, the frame sets everything in its row (FrameContext::beginPass,
// render/FramePasses.cpp), so a pass leaves nothing for the next to undo and
// takes nothing from the one before: the order of the frame's steps matters
// only through the targets they read.

#include "render/Gl.h"
#include "render/ShaderInterface.h"

#include <array>
#include <cstddef>

// A framebuffer a pass draws into, or whose texture it samples.
enum class Surface {
    None,
    Window,         // the default framebuffer
    Scene,          // the 3D scene: the window, or its own target when drawn at another resolution
    ScenePicture,   // the scene's own target, single-sampled (what the window scales up)
    GlowTarget,     // the glow source, the first of the reduced targets of the glow chain
    FilterTarget1,  // the first filter step's output
    FilterTarget2,  // the second's
    FilterTarget3,  // the third's: the glow image
    ShadowMap,      // depth only
};

// The viewport of a pass, from the frame's sizes (FrameSizes); the pass's
// program is told its size ("ViewPortWidth", "ViewPortHeight").
enum class Area { Window, Scene, Reduced, Shadow };

struct PassState {
    PassId pass;
    Surface target;      // bound as the framebuffer drawn into
    Area area;           // the viewport
    GLbitfield clear;    // cleared once bound: colour to transparent black, depth to 1
    bool depthTest;      // fragments nearer than what is there pass (GL_LESS)
    bool depthWrite;     // depth written where a fragment is drawn
    GLenum cullFace;     // GL_BACK or GL_FRONT: the faces left out
    bool polygonOffset;  // depth pushed back by 0.5 of its slope and 0.5 units
    bool blend;          // source alpha over what is there
    bool lines;          // drawn as lines while the wireframe switch is on (else always filled)
    bool shadowMap;      // samples the shadow map's depth on its unit
    Surface glowInput;   // samples this surface's colour on the glow input unit
    bool glowMap;        // samples the view's glow map on its unit
    bool multisample;    // covers a target's samples one by one (else each pixel whole, every sample alike)
};
// A unit a pass does not sample is left empty, so that no pass samples a
// target another pass left bound while it draws into it.

constexpr GLbitfield colourAndDepth = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;

// Every pass's state, by its number. The reduced targets have no depth
// buffer: whatever is drawn later covers what was drawn before. Every pass
// but the spheres writes alpha 1, so none of them blends: the picture is the
// same, and a software rasteriser need not read the target back. The
// whole-window draws (the screens, the scaling up, the heads-up display) are
// always filled: in lines a screen would be one diagonal. The display blends
// its letters over the finished picture a pixel at a time, even in a
// multisampled window: its quads' edges lie on clear texels, and a software
// rasteriser blends every sample of a pixel alike for less than each on its own.
// clang-format off
inline constexpr std::array<PassState, passCount> passStates = {{
    // pass                    target                  area           clear
    //     depth test, write    cull       offset  blend  lines   shadow map  glow input               glow map  samples
    {PassId::ShadowDepth,      Surface::ShadowMap,     Area::Shadow,  GL_DEPTH_BUFFER_BIT,
           true,  true,         GL_FRONT,  true,   false, true,   false,      Surface::None,           false,     true},
    {PassId::Scene,            Surface::Scene,         Area::Scene,   colourAndDepth,
           true,  true,         GL_BACK,   false,  false, true,   true,       Surface::FilterTarget3,  false,     true},
    {PassId::GlowSource,       Surface::GlowTarget,    Area::Reduced, 0,
           false, false,        GL_BACK,   false,  false, true,   false,      Surface::None,           true,      true},
    {PassId::GlowFilter1,      Surface::FilterTarget1, Area::Reduced, 0,
           false, false,        GL_BACK,   false,  false, true,   false,      Surface::GlowTarget,     false,     true},
    {PassId::GlowFilter2,      Surface::FilterTarget2, Area::Reduced, 0,
           false, false,        GL_BACK,   false,  false, true,   false,      Surface::FilterTarget1,  false,     true},
    {PassId::GlowFilter3,      Surface::FilterTarget3, Area::Reduced, 0,
           false, false,        GL_BACK,   false,  false, true,   false,      Surface::FilterTarget2,  false,     true},
    {PassId::ScreenImage,      Surface::Window,        Area::Window,  colourAndDepth,
           true,  true,         GL_BACK,   false,  false, false,  false,      Surface::None,           false,     true},
    {PassId::IndicatorBlended, Surface::Scene,         Area::Scene,   0,
           true,  true,         GL_BACK,   false,  true,  true,   true,       Surface::None,           false,     true},
    {PassId::IndicatorOpaque,  Surface::Scene,         Area::Scene,   0,
           true,  true,         GL_BACK,   false,  true,  true,   true,       Surface::None,           false,     true},
    {PassId::Upscale,          Surface::Window,        Area::Window,  0,
           false, false,        GL_BACK,   false,  false, false,  false,      Surface::ScenePicture,   false,     true},
    {PassId::Hud,              Surface::Window,        Area::Window,  0,
           false, false,        GL_BACK,   false,  true,  false,  false,      Surface::None,           false,     false},
}};
// clang-format on

constexpr bool passStatesInPassOrder()
{
    for (std::size_t n = 0; n < passStates.size(); ++n)
        if (static_cast<std::size_t>(passStates[n].pass) != n) return false;
    return true;
}
static_assert(passStatesInPassOrder(), "passStates holds every pass's row at its number");

constexpr const PassState& passState(PassId pass) { return passStates[static_cast<std::size_t>(pass)]; }
