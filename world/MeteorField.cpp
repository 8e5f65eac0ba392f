#include "world/MeteorField.h"

#include <array>
#include <cstdint>
#include <tuple>
#include <utility>

const Vec3 parkingPoint{0, 1000, 0};

MeteorField::MeteorField(const Texture* texture, const Texture* normalMap, Random& rand)
    : texture(texture), normalMap(normalMap)
{
    modelMatrices.reserve(meteorCount);
    centres.reserve(meteorCount);
    translations.reserve(meteorCount);
    rotations.reserve(meteorCount);

    const MeteorLayout layout = layMeteors(meteorCount, rand);
    // Every meteor in its place and unturned from the start, so a field
    // drawn before its first spin (a game started paused) shows the level.
    for (const Vec3& centre : layout.centres) {
        centres.push_back(centre);
        translations.push_back(translate(Mat4(), centre));
        rotations.emplace_back();
        modelMatrices.push_back(translations.back());
    }
    spinRates = layout.spinRates;

    visibleMatrices = modelMatrices;
    windowSize = modelMatrices.size();
}

void MeteorField::update(double frameTime)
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

void MeteorField::chooseInstances(bool cullingDisabled, float referenceZ, float behindMargin, float aheadRange)
{
    if (cullingDisabled) {
        visibleMatrices = modelMatrices;
        windowSize = modelMatrices.size();
        return;
    }
    const CullWindow window = scanWindow(modelMatrices, firstVisible, referenceZ, behindMargin, aheadRange);
    firstVisible = window.firstVisible;
    windowSize = window.end - window.firstVisible;
    if (windowSize > 0)
        visibleMatrices.assign(modelMatrices.begin() + window.firstVisible, modelMatrices.begin() + window.end);
}

void MeteorField::parkMeteor(unsigned index)
{
    if (index >= centres.size()) return;  // only indices the hit test returned reach here
    centres[index] = parkingPoint;
    translations[index] = translate(translations[index], parkingPoint);
}

void MeteorField::modelReplaced(const Texture* newTexture, const Texture* newNormalMap)
{
    texture = newTexture;
    normalMap = newNormalMap;
    // The new model starts with every meteor's matrix, as the first one did.
    visibleMatrices = modelMatrices;
}
