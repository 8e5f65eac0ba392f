#pragma once
// The meteor field: 640 copies of one model, spinning in place, drawn with one
// instanced draw per pass. A meteor that has been hit is parked far above.

#include "core/Math.h"
#include "render/FrameView.h"
#include "render/Mesh.h"
#include "world/MeteorLayout.h"
#include "world/Random.h"

#include <cstdint>
#include <string>
#include <vector>

class ShaderProgram;
class Texture;

// Where a hit meteor's centre goes: far above the corridor.
extern const Vec3 parkingPoint;

class Meteor {
public:
    Meteor(const ShaderProgram* shader, const Texture* texture, const Texture* normalMap,
           Random& rand);
    virtual ~Meteor() = default;
    Meteor(const Meteor&) = delete;
    Meteor& operator=(const Meteor&) = delete;

    // Advances every meteor's spin by one step of frameTime seconds.
    virtual void update(double frameTime);
    // Chooses the instances the next picture draws. With culling, the window
    // of meteors from behindMargin behind referenceZ to aheadRange ahead (an
    // empty window draws nothing new: the instances stay as they were);
    // without, every meteor.
    void chooseInstances(bool cullingDisabled, float referenceZ, float behindMargin, float aheadRange);
    // What a frame draws of the field: the chosen instances.
    InstancedItem item() const;
    // Replaces the model (no tangents) and the three references; placement and spin stay.
    // A model that cannot be read changes nothing.
    virtual void loadModel(const std::string& file, const ShaderProgram* shader,
                           const Texture* texture, const Texture* normalMap);
    // The field's own loader: plain flags, positions scaled by 0.2.
    virtual MeshData importModel(const std::string& file) const;

    void parkMeteor(unsigned index);

    const MeshData& model() const { return mesh.mesh().data(); }

    const ShaderProgram* shader;
    const Texture* texture;
    const Texture* normalMap;
    unsigned meteorCount = meteorCountInField;
    unsigned firstVisible = 0;
    std::size_t windowSize = 0;  // meteors in the last chosen window; all without culling
    std::vector<Vec3> centres;
    std::vector<Mat4> translations;
    std::vector<Mat4> rotations;
    std::vector<Mat4> modelMatrices;
    std::vector<Mat4> visibleMatrices;  // the instances drawn: every meteor until the first window
    std::array<Vec3, 5> spinRates;
    InstancedMesh mesh;
};
