/*
 * Imports the meteor field's model with tangents at the field's scale, and swaps it into the
 * field's instanced mesh; an import that yields no indices leaves the old mesh in place.
 */
#include "app/FieldModel.h"

#include "render/ModelImport.h"
#include "world/MeteorField.h"

MeshData importFieldModel(const std::string& file)
{
    return importMeshData(file, fullImportFlags, MeteorField::modelScale, ModelRole::Meteor, true);
}

bool replaceFieldModel(InstancedMesh& mesh, const std::string& file, const ShaderProgram& layout,
                       const std::vector<Mat4>& instances)
{
    MeshData model = importFieldModel(file);
    if (model.indices.empty()) return false;
    // The old model's GL objects go once the new ones exist.
    mesh = InstancedMesh(std::move(model), layout, instances);
    return true;
}
