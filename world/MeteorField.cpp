#include "world/MeteorField.h"

#include <array>
#include <cstdint>
#include <tuple>
#include <utility>

const Vec3 parkingPoint{0, 1000, 0};

Quat spinTurn(Vec3 rate, float dt)
{
    return turnAbout((rate.x * 0.5f) * dt, {1, 0, 0}) * turnAbout((rate.y * 0.5f) * dt, {0, 1, 0}) *
           turnAbout((rate.z * 0.5f) * dt, {0, 0, 1});
}

MeteorField::MeteorField(Random& rand)
{
    modelMatrices.reserve(meteorCount);
    centres.reserve(meteorCount);
    translations.reserve(meteorCount);
    spins.reserve(meteorCount);
    rotations.reserve(meteorCount);

    const MeteorLayout layout = layMeteors(meteorCount, rand);
    // Every meteor in its place and unturned from the start, so a field
    // drawn before its first spin (a game started paused) shows the level.
    for (const Vec3& centre : layout.centres) {
        centres.push_back(centre);
        translations.push_back(translate(Mat4(), centre));
        spins.emplace_back();
        rotations.emplace_back();
        modelMatrices.push_back(translations.back());
    }
    spinRates = layout.spinRates;

    visibleMatrices = modelMatrices;
    windowSize = modelMatrices.size();
}

void MeteorField::update(double dt)
{
    const float seconds = static_cast<float>(dt);
    // Meteor i spins at rate i % 5, so the step's turns are built once per rate.
    std::array<Quat, std::tuple_size<decltype(spinRates)>::value> turns;
    for (std::size_t k = 0; k < spinRates.size(); ++k) turns[k] = spinTurn(spinRates[k], seconds);
    for (std::size_t i = 0; i < modelMatrices.size(); ++i) {
        const Quat spin = spins[i] = spunBy(spins[i], turns[i % turns.size()]);
        setRotation(rotations[i], spin);
        // translations[i] * rotations[i]: the translation is pure, so the
        // product is the rotation with the meteor's place as its last column.
        Mat4& model = modelMatrices[i];
        setRotation(model, spin);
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
