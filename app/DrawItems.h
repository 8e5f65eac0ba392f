#pragma once
// What a frame draws of a scene object: its mesh, textures and the model
// matrix it last took. The world holds only the references the renderer
// handed out; here they become a frame's draw data.

#include "render/FrameView.h"
#include "scene/SceneObject.h"
#include "world/Meteor.h"

inline DrawItem drawItemOf(const SceneObject& object, DrawItem::Glow glow = DrawItem::Glow::None,
                           bool switchedFiltering = false)
{
    return {object.mesh, object.texture, object.normalMap, object.modelMatrix, glow, switchedFiltering};
}

// What a frame draws of the meteor field: its chosen instances with its mesh.
inline InstancedItem instancedItemOf(const Meteor& field, const InstancedMesh& mesh)
{
    return {&mesh, field.texture, field.normalMap, field.visibleMatrices.data(), field.visibleMatrices.size(),
            field.windowSize};
}
