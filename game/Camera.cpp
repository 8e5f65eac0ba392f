#include "game/Camera.h"

namespace {
constexpr float fieldOfView = 45.0f;  // radians, so the half-angle tangent is tan(22.5)
constexpr float aspect = 1.7777778f;  // 16:9 at the configured window size
constexpr float nearPlane = 0.1f;
constexpr float farPlane = 1000.0f;
constexpr Vec3 worldUp{0, 1, 0};
constexpr Vec3 aheadUp{0, 0, -1};  // the corridor runs towards -z
// A look shorter than 1e-6 units is no look; a side vector shorter than 1e-3
// (within 0.06 degrees of vertical) turns the picture with every rounding.
constexpr float minLookSquared = 1e-12f;
constexpr float minSideSquared = 1e-6f;
}  // namespace

Mat4 cameraProjection(double stretch)
{
    return perspective(fieldOfView, static_cast<float>(aspect * stretch), nearPlane, farPlane);
}

double aspectStretch(PixelSize window, PixelSize configured)
{
    if (window.empty() || configured.empty()) return 1.0;
    const long long wide = static_cast<long long>(window.width) * configured.height;
    const long long high = static_cast<long long>(window.height) * configured.width;
    return wide == high ? 1.0 : static_cast<double>(wide) / static_cast<double>(high);
}

Mat4 cameraView(bool cameraMode, bool gameEnded, Vec3 offset, Vec3 freeLookAt, Vec3 shipPosition, const Mat4& lastView)
{
    const bool chase = !gameEnded && !cameraMode;
    const Vec3 center = chase ? shipPosition : freeLookAt;
    const Vec3 eye = center + offset;
    const Vec3 look = center - eye;
    // Too short a look (also an offset lost in the rounding of a far target)
    // has no direction to normalise.
    if (!(dot(look, look) > minLookSquared)) return lastView;
    // Within a hair of vertical the side vector, cross(look, up), has no
    // direction either: the camera then keeps ahead at the top.
    const Vec3 forward = normalize(look);
    const Vec3 side = cross(forward, worldUp);
    const Vec3 up = dot(side, side) > minSideSquared ? worldUp : aheadUp;
    const Mat4 view = lookAt(eye, center, up);
    return isFinite(view) ? view : lastView;
}

Mat4 lightProjection() { return toMat4(ortho(-22, 22, -4, 180, -10, 100)); }

Mat4 lightViewAt(float z) { return lookAt({0, 60, z}, {0, 0, z}, {0, 0, -1}); }
