#pragma once
// The seven passes of a running frame, all with the one program:
// glow source -> three filter steps at reduced size -> shadow depth from the
// light -> the lit scene with the glow added -> the lives spheres.

#include "app/RenderModes.h"
#include "config/GameSettings.h"
#include "render/RenderTargets.h"
#include "core/Math.h"

#include <functional>

class ShaderProgram;
class Texture;
class SceneObject;
class Ship;
class Meteor;
class CrossingMeteors;
class LivesIndicator;

struct FrameObjects {
    const ShaderProgram& program;
    const Texture& glowMap;
    SceneObject& levelSides;
    SceneObject& levelGround;
    SceneObject& screenQuad;
    Ship& ship;
    Meteor& meteors;
    CrossingMeteors& band;
    LivesIndicator& lives;
};

// What a frame draws: everything, or only the passes' own work (targets,
// viewports, clears, uniforms and texture binds) without a single draw call,
// which is what a frame costs before any geometry.
enum class FrameContent { Everything, PassesOnly };

// Called after each pass has been issued, with the pass's name, so that a
// measurement can wait for the pass and time it.
using PassProbe = std::function<void(const char* pass)>;

struct FrameParams {
    const GameSettings& settings;
    const RenderModes& modes;
    Mat4 projection;
    Mat4 view;
    Mat4 lightProjection;
    Vec3 shipPosition;
    double frameTime;
    FrameContent content = FrameContent::Everything;
    const PassProbe* afterPass = nullptr;  // none: no probing
};

// Light's view: straight down from 60 above onto the track at z, ahead is up.
Mat4 lightViewAt(float z);

// Draws one running frame into the window. lightView is sent as it stands and
// then recomputed for the ship's z, to be sent at the start of the next frame.
void drawRunningFrame(RenderTargets& targets, const FrameObjects& objects,
                      const FrameParams& params, Mat4& lightView);
