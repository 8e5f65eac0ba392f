#include "scene/Ship.h"

Ship::Ship(const Mat4& initialModel, const ShaderProgram* shader, const Texture* texture,
           const Texture* normalMap)
    : SceneObject("talvix.obj", 1.0f, initialModel, shader, texture, normalMap)
{
    // The flight state starts at its declared values: level, at rest, four lives.
}
