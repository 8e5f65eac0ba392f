#pragma once
// The floor of a running frame: every step of the seven passes that costs
// something without geometry — framebuffer binds, viewports, the clears of
// the four reduced targets, the shadow map and the multisampled window,
// uniform and texture binds — and no draw call at all. Followed by the same
// buffer swap, it is what a frame costs on this machine before anything is
// drawn, measured in the same run as the flight.

class ShaderProgram;
struct GameSettings;
struct RenderTargets;

// Issues the passes' state changes and clears in the order the frame does,
// leaving the window bound with the full viewport.
void drawFloorFrame(RenderTargets& targets, const ShaderProgram& program, const GameSettings& settings);
