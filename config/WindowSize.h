#pragma once
// Whether the window size from config.cfg is one the window system and GL can
// give, checked before the window is made: a size outside 1..limits::windowSide
// would trip assertions in the window system or overflow the shadow map's size.

#include <string>

struct GameSettings;

// Empty when width and height are both 1..limits::windowSide; otherwise the
// console line that says so, and the game ends with -1.
std::string windowSizeProblem(const GameSettings& settings);
