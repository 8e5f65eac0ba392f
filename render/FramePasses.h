#pragma once
// Drawing one frame from a FrameView, which it reads and never changes: a
// screen frame is one whole-window picture; a running frame is seven passes,
// each with its own program:
// glow source -> three filter steps at reduced size -> shadow depth from the
// light -> the lit scene with the glow added -> the lives spheres; and when
// the scene was drawn below the window's resolution, one draw that scales it
// up to the window.

#include "core/FrameView.h"
#include "render/RenderTargets.h"

#include <array>
#include <functional>

class PassPrograms;
class ShaderProgram;

// What a frame draws: everything, or only the passes' own work (targets,
// viewports, clears, uniforms and texture binds) without a single draw call,
// which is what a frame costs before any geometry.
enum class FrameContent { Everything, PassesOnly };

// The steps of a running frame, in the order they run, by the names a pass
// probe is called with: the clears of the reduced targets, then the passes
// (the three filter passes as one step, the spheres with the scene, the
// scaling up, which does nothing when the scene is the window's own).
inline constexpr std::array<const char*, 6> frameSteps = {"clears", "glow source", "glow filters",
                                                          "shadow", "scene",       "upscale"};

// Called after each step of a running frame has been issued, with the step's
// name, so that a measurement can wait for it and time it.
using PassProbe = std::function<void(const char* pass)>;

// Draws one frame into the window, at the sizes the targets were made for.
DrawCounts drawFrame(const RenderTargets& targets, const PassPrograms& programs, const FrameView& view,
                     FrameContent content = FrameContent::Everything, const PassProbe* afterPass = nullptr);

// One item as every pass draws it, with `program`, which must be current:
// diffuse on unit 0 (sampled through whatever sampler is bound there), normal
// map on unit 2, its model matrix. Leaves unit 2 active and no vertex array bound.
void drawItem(const ShaderProgram& program, const DrawItem& item);
// The instanced item's first `count` instances, as uploaded, with `program` current.
void drawInstanced(const ShaderProgram& program, const InstancedItem& item, std::size_t count);
