#pragma once
// The meteor field's model on the GPU: one instanced mesh for the whole
// field, imported without tangents at the field's scale, and the swap that
// puts another model (the duck) in its place.

#include "render/Mesh.h"
#include "world/Meteor.h"

#include <string>
#include <vector>

class ShaderProgram;

// Objects/<file> as the field draws its model: no tangents, at the field's
// scale. A file that cannot be read is reported and gives an empty mesh.
MeshData importFieldModel(const std::string& file);

// Replaces the field's model with Objects/<file> and the textures; placement
// and spin stay, and every meteor is drawn again. A model that cannot be read
// changes nothing: the meteors never turn invisible while they still hit.
// True when the model was replaced.
bool replaceFieldModel(Meteor& field, InstancedMesh& mesh, const std::string& file, const ShaderProgram& layout,
                       const Texture* texture, const Texture* normalMap);
