#pragma once
// Drawing one frame from a FrameView, which it reads and never changes: a
// screen frame is one whole-window picture; a running frame is seven passes,
// each with its own program and its own GL state (render/PassState.h), set
// whole before it draws:
// glow source -> three filter steps at reduced size -> shadow depth from the
// light -> the lit scene with the glow added -> the lives spheres; when
// the scene was drawn below the window's resolution, one draw that scales it
// up to the window; and, when shown, the heads-up display over all of it.

#include "core/FrameView.h"
#include "render/RenderTargets.h"

#include <array>
#include <functional>

class LookLibrary;
class PassPrograms;
class ShaderProgram;

// What a frame draws: everything, or only the passes' own work (targets,
// viewports, clears, uniforms and texture binds) without a single draw call,
// which is what a frame costs before any geometry.
enum class FrameContent { Everything, PassesOnly };

struct FrameContext;  // what the steps of one frame share (render/FramePasses.cpp)

// One step of a running frame: its name, as a pass probe and the benchmark's
// log hear it, and the function that issues it.
struct FrameStep {
    const char* name;
    void (*run)(FrameContext&);
};

namespace frame_step {
void clears(FrameContext&);       // the reduced targets to zero
void glowSource(FrameContext&);   // the walls' glow, covered by what is drawn after them
void glowFilters(FrameContext&);  // the three filter passes, as one step
void shadow(FrameContext&);       // depth from the light
void scene(FrameContext&);        // the lit scene, then the lives spheres
void upscale(FrameContext&);      // does nothing when the scene is the window's own
void hud(FrameContext&);          // the heads-up display over it all; nothing when it is not shown
}  // namespace frame_step

// The steps of a running frame, in the order they run.
inline constexpr std::array<FrameStep, 7> frameSteps = {{
    {"clears", frame_step::clears},
    {"glow source", frame_step::glowSource},
    {"glow filters", frame_step::glowFilters},
    {"shadow", frame_step::shadow},
    {"scene", frame_step::scene},
    {"upscale", frame_step::upscale},
    {"hud", frame_step::hud},
}};
using FrameStepOrder = std::array<FrameStep, frameSteps.size()>;

// Called after each step of a running frame has been issued, with the step's
// name, so that a measurement can wait for it and time it.
using PassProbe = std::function<void(const char* pass)>;

// Draws one frame into the window, at the sizes the targets were made for,
// with the models and images behind the view's ids in `looks`.
// A running frame runs `steps`: frameSteps, or the same steps in another
// order that keeps each after the steps whose targets it reads.
DrawCounts drawFrame(const RenderTargets& targets, const PassPrograms& programs, const LookLibrary& looks,
                     const FrameView& view, FrameContent content = FrameContent::Everything,
                     const PassProbe* afterPass = nullptr, const FrameStepOrder& steps = frameSteps);

// One item as every pass draws it, with `program`, which must be current:
// diffuse on unit 0 (sampled through whatever sampler is bound there), normal
// map on unit 2, its model matrix. Leaves unit 2 active and no vertex array bound.
void drawItem(const ShaderProgram& program, const LookLibrary& looks, const DrawItem& item);
// The instanced item's first `count` instances, as uploaded, with its
// model's images and `program` current.
void drawInstanced(const ShaderProgram& program, const LookLibrary& looks, const InstancedItem& item,
                   std::size_t count);
// Uploads the instanced item's matrices into its model's instance stream.
void uploadInstances(const LookLibrary& looks, const InstancedItem& item);
