#pragma once
// What the game needs from the GL loader (GLEW) and the driver it loads.

#include <string>
#include <vector>

namespace gl {

// The GL functions past version 1.1 that the game calls, each loaded by GLEW
// through a pointer that stays null where the context does not give it.
struct EntryPoint {
    const char* name;
    bool loaded;
};
std::vector<EntryPoint> entryPoints();

// The names of the entry points that are not loaded (after glewInit, with a
// current context); empty when the game can go on. glewInit may report an
// error on a context it cannot query while every function is there; it may
// also leave them all null, and the first call would crash.
std::vector<std::string> missingEntryPoints();

// The console line for missing entry points, naming the first few; empty
// when none is missing.
std::string entryPointProblem();

// Marks the loaded GL driver "never unload". Mesa's driver keeps a few blocks
// that only its own globals point to, and glfwTerminate unloads it: the leak
// checker at exit would then report them without being able to name them. A
// block that is really lost is still reported. Call once a context exists.
void keepDriverLoaded();

}  // namespace gl
