#pragma once
// What a frame draws of the world's objects: their meshes, textures and the
// model matrices they last took. The world holds only the handles the
// renderer handed out; here they become a frame's draw data.

#include "core/FrameView.h"
#include "scene/SceneObject.h"
#include "world/MeteorField.h"

inline DrawItem drawItemOf(const SceneObject& object, DrawItem::Glow glow = DrawItem::Glow::None,
                           bool switchedFiltering = false)
{
    return {object.mesh, object.texture, object.normalMap, object.modelMatrix, glow, switchedFiltering};
}

// What a frame draws of the meteor field: its chosen instances with its mesh.
inline InstancedItem instancedItemOf(const MeteorField& field, const InstancedMesh* mesh)
{
    return {mesh,
            field.texture,
            field.normalMap,
            field.visibleMatrices.data(),
            field.visibleMatrices.size(),
            field.windowSize};
}
