#include "app/FieldModel.h"

#include "render/ModelImport.h"

MeshData importFieldModel(const std::string& file)
{
    return importMeshData(file, plainImportFlags, Meteor::modelScale, ModelRole::Meteor, false);
}

bool replaceFieldModel(Meteor& field, InstancedMesh& mesh, const std::string& file, const ShaderProgram& layout,
                       const Texture* texture, const Texture* normalMap)
{
    MeshData model = importFieldModel(file);
    if (model.indices.empty()) return false;
    field.modelReplaced(texture, normalMap);
    // The old model's GL objects go once the new ones exist.
    mesh = InstancedMesh(std::move(model), layout, field.visibleMatrices);
    return true;
}
