#include "world/Meteor.h"

#include "render/ShaderInterface.h"
#include "render/ShaderProgram.h"
#include "render/Texture.h"
#include "scene/ModelImport.h"

#include <array>
#include <cstdint>
#include <tuple>

int meteorsDrawnCount = 0;
const Vec3 parkingPoint{0, 1000, 0};

namespace {

constexpr float meteorModelScale = 0.2f;
constexpr std::size_t matrixBytes = sizeof(Mat4);  // 64: one instance

GLuint programOf(const ShaderProgram* shader) { return shader ? shader->program : 0; }
GLuint textureOf(const Texture* texture) { return texture ? texture->id : 0; }

}  // namespace

Meteor::Meteor(const ShaderProgram* shader, const Texture* texture, const Texture* normalMap,
               Random& rand)
    : shader(shader), texture(texture), normalMap(normalMap)
{
    importModel("meteor.obj", indices, positions, uvs, normals);

    modelMatrices.reserve(meteorCount);
    visibleMatrices.reserve(meteorCount);
    centres.reserve(meteorCount);
    translations.reserve(meteorCount);
    rotations.reserve(meteorCount);

    const MeteorLayout layout = layMeteors(meteorCount, rand);
    for (const Vec3& centre : layout.centres) {
        centres.push_back(centre);
        modelMatrices.emplace_back();
        translations.push_back(translate(Mat4(), centre));
        rotations.emplace_back();
    }
    spinRates = layout.spinRates;

    createGlObjects();
}

Meteor::~Meteor() { releaseGlObjects(); }

void Meteor::importModel(const std::string& file, std::vector<std::uint32_t>& indices,
                         std::vector<float>& positions, std::vector<float>& uvs,
                         std::vector<float>& normals)
{
    // A file that cannot be read has already been reported; the field then draws nothing.
    importMesh(file, plainImportFlags, meteorModelScale, indices, positions, uvs, normals, nullptr);
}

void Meteor::createGlObjects()
{
    positionBuffer = gl::createBuffer(GL_ARRAY_BUFFER, positions, GL_STATIC_DRAW);
    normalBuffer = gl::createBuffer(GL_ARRAY_BUFFER, normals, GL_STATIC_DRAW);
    uvBuffer = gl::createBuffer(GL_ARRAY_BUFFER, uvs, GL_STATIC_DRAW);
    indexBuffer = gl::createBuffer(GL_ELEMENT_ARRAY_BUFFER, indices, GL_STATIC_DRAW);
    // Every meteor's matrix, so a draw before the first culled upload has them all.
    instanceBuffer = gl::createBuffer(GL_ARRAY_BUFFER, modelMatrices, GL_STREAM_DRAW);
    instancesInBuffer = static_cast<GLsizei>(modelMatrices.size());

    const GLuint program = programOf(shader);
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    gl::floatAttribute(program, "position", positionBuffer, 3);
    gl::floatAttribute(program, "normal", normalBuffer, 3);
    gl::floatAttribute(program, "uv", uvBuffer, 2);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);

    // One model matrix per instance: four column attributes from "modelMat" on.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const GLint location = glGetAttribLocation(program, "modelMat");
    if (location >= 0) {
        for (GLuint k = 0; k < 4; ++k) {
            const GLuint column = static_cast<GLuint>(location) + k;
            glEnableVertexAttribArray(column);
            glVertexAttribPointer(column, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(matrixBytes),
                                  reinterpret_cast<const void*>(std::uintptr_t{16} * k));
            glVertexAttribDivisor(column, 1);
        }
    }

    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void Meteor::releaseGlObjects()
{
    gl::deleteBuffer(positionBuffer);
    gl::deleteBuffer(normalBuffer);
    gl::deleteBuffer(indexBuffer);
    gl::deleteBuffer(uvBuffer);
    gl::deleteBuffer(instanceBuffer);
    gl::deleteVertexArray(vertexArray);
    instancesInBuffer = 0;
}

void Meteor::update(double frameTime)
{
    const float dt = static_cast<float>(frameTime);
    // Meteor i spins at rate i % 5, so the frame's turns are built once per
    // rate: about x, then y, then z, each by half its rate times the frame time.
    std::array<std::array<Mat4, 3>, std::tuple_size<decltype(spinRates)>::value> turns;
    for (std::size_t k = 0; k < spinRates.size(); ++k) {
        const Vec3 s = spinRates[k];
        turns[k] = {rotationAbout((s.x * 0.5f) * dt, {1, 0, 0}), rotationAbout((s.y * 0.5f) * dt, {0, 1, 0}),
                    rotationAbout((s.z * 0.5f) * dt, {0, 0, 1})};
    }
    for (std::size_t i = 0; i < modelMatrices.size(); ++i) {
        const std::array<Mat4, 3>& turn = turns[i % turns.size()];
        Mat4& r = rotations[i];
        r = rotateBy(rotateBy(rotateBy(r, turn[0]), turn[1]), turn[2]);
        // translations[i] * r: the translation is pure, so the product is r
        // with its last column moved to the meteor's place.
        Mat4& model = modelMatrices[i];
        model = r;
        model[3] = translations[i][3];
    }
}

void Meteor::drawCulled(float referenceZ, float behindMargin, float aheadRange)
{
    const CullWindow window =
        scanWindow(modelMatrices, firstVisible, referenceZ, behindMargin, aheadRange);
    firstVisible = window.firstVisible;
    visibleMatrices.assign(modelMatrices.begin() + window.firstVisible,
                           modelMatrices.begin() + window.end);

    meteorsDrawnCount = static_cast<int>(visibleMatrices.size());
    // An empty window uploads nothing: the buffer keeps the previous window.
    if (visibleMatrices.empty()) return;

    gl::fillBuffer(GL_ARRAY_BUFFER, instanceBuffer, visibleMatrices.data(),
                   visibleMatrices.size() * matrixBytes, GL_DYNAMIC_DRAW);
    instancesInBuffer = static_cast<GLsizei>(visibleMatrices.size());
    // The normal map is left as the draw before this one bound it.
    drawInstances(instancesInBuffer, false);
}

void Meteor::drawAll(bool cullingDisabled)
{
    if (cullingDisabled) {
        gl::fillBuffer(GL_ARRAY_BUFFER, instanceBuffer, modelMatrices.data(),
                       modelMatrices.size() * matrixBytes, GL_DYNAMIC_DRAW);
        instancesInBuffer = static_cast<GLsizei>(modelMatrices.size());
        meteorsDrawnCount = static_cast<int>(meteorCount);
    }
    // With culling on, the buffer holds the window the culled draw uploaded last.
    drawInstances(instancesInBuffer, true);
}

// Leaves the normal-map unit active when it was bound, unit 0 otherwise, and
// no vertex array bound.
void Meteor::drawInstances(GLsizei count, bool bindNormalMap)
{
    const GLuint program = programOf(shader);
    glUseProgram(program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textureOf(texture));
    glUniform1i(sampler::diffuseLocation, 0);
    if (bindNormalMap) {
        glActiveTexture(GL_TEXTURE0 + sampler::normalUnit);
        glBindTexture(GL_TEXTURE_2D, textureOf(normalMap));
        gl::setInt(program, "normalTexture", sampler::normalUnit);
    }
    gl::setInt(program, "drawingInstanced", 1);
    if (count > 0 && !indices.empty()) {
        glBindVertexArray(vertexArray);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT,
                                nullptr, count);
        glBindVertexArray(0);
    }
    gl::setInt(program, "drawingInstanced", 0);
}

void Meteor::parkMeteor(unsigned index)
{
    if (index >= centres.size()) return;  // only indices the hit test returned reach here
    centres[index] = parkingPoint;
    translations[index] = translate(translations[index], parkingPoint);
}

void Meteor::loadModel(const std::string& file, const ShaderProgram* newShader,
                       const Texture* newTexture, const Texture* newNormalMap)
{
    shader = newShader;
    texture = newTexture;
    normalMap = newNormalMap;
    importModel(file, indices, positions, uvs, normals);
    // The old model's buffers go first, so swapping models never leaks GL objects.
    releaseGlObjects();
    createGlObjects();
}
