#pragma once
// What a frame draws of the world's objects: their meshes, textures and the
// model matrices they last took. The world holds only the ids the renderer
// handed out; here they become a frame's draw data.

#include "core/FrameView.h"
#include "scene/SceneObject.h"
#include "world/MeteorField.h"

inline DrawItem drawItemOf(const SceneObject& object, DrawItem::Glow glow = DrawItem::Glow::None,
                           bool switchedFiltering = false)
{
    return {object.mesh, object.texture, object.normalMap, object.modelMatrix, glow, switchedFiltering};
}

// What a frame draws of the meteor field: its chosen instances of `model`.
inline InstancedItem instancedItemOf(const MeteorField& field, InstancedId model)
{
    InstancedItem item;
    item.model = model;
    item.matrices = field.visibleMatrices.data();
    item.count = field.visibleMatrices.size();
    item.windowCount = field.windowSize;
    return item;
}
