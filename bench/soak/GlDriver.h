#pragma once
// What the soak does about the GL driver itself, apart from the game.

#include <GL/glew.h>

namespace glDriver {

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
