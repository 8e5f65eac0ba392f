#pragma once
// Whether the window size from config.cfg is one the window system and GL can
// give, checked before the window is made: a size beyond limits::windowSide
// would trip assertions in the window system or overflow the shadow map's
// size; one below the targets' divisor leaves the reduced-size glow targets
// without a single pixel.

#include <string>

struct GameSettings;

// The smallest window side: every reduced-size target (side / divisor in
// integer division) keeps at least one pixel. The shadow map is larger than
// the window, so the glow targets set it.
int smallestWindowSide(const GameSettings& settings);

// Empty when width and height are both smallestWindowSide..limits::windowSide;
// otherwise the console line that says so, and the game ends with -1.
std::string windowSizeProblem(const GameSettings& settings);
