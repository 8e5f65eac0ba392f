#pragma once
// The meteor field: 640 copies of one model, spinning in place, drawn with one
// instanced draw per pass. A meteor that has been hit is parked far above.

#include "render/Gl.h"
#include "core/Math.h"
#include "world/MeteorLayout.h"
#include "world/Random.h"

#include <cstdint>
#include <string>
#include <vector>

class ShaderProgram;
class Texture;

// Meteor instances drawn by the field's last draw.
extern int meteorsDrawnCount;
// Where a hit meteor's centre goes: far above the corridor.
extern const Vec3 parkingPoint;

class Meteor {
public:
    Meteor(const ShaderProgram* shader, const Texture* texture, const Texture* normalMap,
           Random& rand);
    virtual ~Meteor();
    Meteor(const Meteor&) = delete;
    Meteor& operator=(const Meteor&) = delete;

    // Advances every meteor's spin by one frame.
    virtual void update(double frameTime);
    // Uploads and draws the window of meteors near referenceZ.
    virtual void drawCulled(float referenceZ, float behindMargin, float aheadRange);
    // Draws the instances in the buffer; with culling off, all meteors first uploaded.
    virtual void drawAll(bool cullingDisabled);
    // Replaces the model (no tangents) and the three references; placement and spin stay.
    virtual void loadModel(const std::string& file, const ShaderProgram* shader,
                           const Texture* texture, const Texture* normalMap);
    // The field's own loader: plain flags, positions scaled by 0.2.
    virtual void importModel(const std::string& file, std::vector<std::uint32_t>& indices,
                             std::vector<float>& positions, std::vector<float>& uvs,
                             std::vector<float>& normals);

    void parkMeteor(unsigned index);

    const ShaderProgram* shader;
    const Texture* texture;
    const Texture* normalMap;
    unsigned meteorCount = meteorCountInField;
    unsigned firstVisible = 0;
    std::vector<Vec3> centres;
    std::vector<Mat4> translations;
    std::vector<Mat4> rotations;
    std::vector<Mat4> modelMatrices;
    std::vector<Mat4> visibleMatrices;
    std::array<Vec3, 5> spinRates;
    std::vector<std::uint32_t> indices;
    std::vector<float> positions, uvs, normals;
    GLuint vertexArray = 0, positionBuffer = 0, normalBuffer = 0, uvBuffer = 0, indexBuffer = 0;
    GLuint instanceBuffer = 0;
    GLsizei instancesInBuffer = 0;  // matrices the instance buffer holds now

private:
    void createGlObjects();
    void releaseGlObjects();
    void drawInstances(GLsizei count, bool bindNormalMap);
};
