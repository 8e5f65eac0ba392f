#pragma once
// What the soak does about the GL driver itself, apart from the game.

#include <GL/glew.h>

namespace glDriver {

// Mesa's DRI driver keeps a few small blocks that only its own globals point
// to, and glfwTerminate unloads it. The leak checker at exit would then take
// them for leaks it cannot even name (the module is gone). Marking the loaded
// driver "never unload" keeps those globals in view: a block that is really
// lost is still reported, with the driver's frames named. Call it once the
// context exists.
void keepLoaded();

// One point drawn into the window with a trivial program that samples a 1x1
// texture on every texture unit and reads no vertex buffer; everything it
// made is deleted again and program 0 is current afterwards. The driver lets
// go of what the last draw used (textures, buffers, targets) only when a
// later draw replaces it; without this, memory of a finished game lingers in
// the driver and a sample depends on how that game ended.
void neutralDraw();

// "GL_INVALID_ENUM" and so on.
const char* errorName(GLenum error);

}  // namespace glDriver
