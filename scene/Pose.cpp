#include "scene/Pose.h"

namespace {
// The turn in radians: angle and factor are rounded to float before the product.
float turn(double angle, double factor) { return static_cast<float>(angle) * static_cast<float>(factor); }
}  // namespace

// Multiplied on the right, so every turn acts in the object's own frame.
void Pose::rotateX(double angle, double factor)
{
    rotationMatrix = ::rotate(rotationMatrix, turn(angle, factor), Vec3{1, 0, 0});
}

void Pose::rotateY(double angle, double factor)
{
    rotationMatrix = ::rotate(rotationMatrix, turn(angle, factor), Vec3{0, 1, 0});
}

void Pose::rotateZ(double angle, double factor)
{
    rotationMatrix = ::rotate(rotationMatrix, turn(angle, factor), Vec3{0, 0, 1});
}

void Pose::rotate(float x, float y, float z, double factor)
{
    rotateX(x, factor);
    rotateY(y, factor);
    rotateZ(z, factor);
}

void Pose::translate(double x, double y, double z)
{
    const Vec3 v{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    translationMatrix = ::translate(translationMatrix, v);
}
