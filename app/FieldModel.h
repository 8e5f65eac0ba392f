#pragma once
// The meteor field's model on the GPU: one instanced mesh for the whole
// field, imported with tangents at the field's scale, and the swap that
// puts another model (the duck) in its place.

#include "render/Mesh.h"

#include <string>
#include <vector>

class ShaderProgram;

// Objects/<file> as the field draws its model: with tangents, at the field's
// scale. A file that cannot be read is reported and gives an empty mesh.
MeshData importFieldModel(const std::string& file);

// Replaces the field's mesh with Objects/<file>, its instances starting as
// `instances`. A model that cannot be read changes nothing: the meteors never
// turn invisible while they still hit. True when the model was replaced; the
// field itself then takes the new model's textures (MeteorField::modelReplaced).
bool replaceFieldModel(InstancedMesh& mesh, const std::string& file, const ShaderProgram& layout,
                       const std::vector<Mat4>& instances);
