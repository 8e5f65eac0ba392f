#include "game/Camera.h"

namespace {
constexpr float fieldOfView = 45.0f;  // radians, so the half-angle tangent is tan(22.5)
constexpr float aspect = 1.7777778f;  // 16:9 at the configured window size
constexpr float nearPlane = 0.1f;
constexpr float farPlane = 1000.0f;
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

Mat4 cameraView(bool cameraMode, bool gameEnded, Vec3 offset, Vec3 target, Vec3 shipPosition)
{
    const bool chase = !gameEnded && !cameraMode;
    const Vec3 center = chase ? shipPosition : target;
    return lookAt(center + offset, center, Vec3{0, 1, 0});
}

Mat4 lightProjection() { return toMat4(ortho(-22, 22, -4, 180, -10, 100)); }

Mat4 lightViewAt(float z) { return lookAt({0, 60, z}, {0, 0, z}, {0, 0, -1}); }
