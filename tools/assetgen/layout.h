// Where things sit in the textures, shared by the models and the painters.
#pragma once

#include "core.h"

namespace ag {

struct Rect {
    float u0, v0, u1, v1;
    bool contains(float u, float v) const { return u >= u0 && u < u1 && v >= v0 && v < v1; }
    float s(float u) const { return (u - u0) / (u1 - u0); }
    float t(float v) const { return (v - v0) / (v1 - v0); }
};

// talvix2.jpg: the ship's texture atlas.
namespace shipAtlas {
// u around the hull (keel at both edges, spine in the middle), v nose -> tail.
inline constexpr Rect fuselage{0.00f, 0.30f, 0.50f, 1.00f};
// Engine nacelles: u around (underside at the edges), v intake -> nozzle.
inline constexpr Rect engine{0.50f, 0.76f, 1.00f, 1.00f};
// Wings, seen from above: u = x from -1.5 to 1.5, v = -z from -1.35 to 0.5.
inline constexpr Rect wingTop{0.50f, 0.00f, 1.00f, 0.40f};
// Wings, seen from below: u = x from -1.5 to 1.5, v = z from -0.5 to 1.35.
inline constexpr Rect wingBottom{0.00f, 0.00f, 0.50f, 0.28f};
// Canopy: u around (rear at the edges), v from the sill to the top.
inline constexpr Rect canopy{0.51f, 0.43f, 0.70f, 0.73f};
inline constexpr Rect exhaust{0.72f, 0.43f, 0.86f, 0.57f};
inline constexpr Rect intake{0.72f, 0.59f, 0.86f, 0.73f};
inline constexpr Rect hull{0.88f, 0.43f, 0.99f, 0.57f};
inline constexpr Rect gunmetal{0.88f, 0.59f, 0.99f, 0.73f};
}  // namespace shipAtlas

// Point on the unit sphere: theta around y (0 at +x, pi/2 at -z), phi latitude.
inline Vec3 onSphere(float theta, float phi)
{
    return {std::cos(phi) * std::cos(theta), std::sin(phi), -std::cos(phi) * std::sin(theta)};
}

// duck.png: three bands, each a sphere-like map (u around, seam at the back,
// the face at u = 0.5; v from the bottom pole to the top pole).
namespace duckShape {
extern const Vec3 kBodyCentre, kBodyRadii, kHeadCentre, kHeadRadii, kBeakCentre, kBeakRadii;
Vec3 bodyPoint(float theta, float phi);
Vec3 headPoint(float theta, float phi);
Vec3 beakPoint(float theta, float phi);
inline constexpr Rect body{0.f, 0.0f, 1.f, 0.5f};
inline constexpr Rect head{0.f, 0.5f, 1.f, 0.85f};
inline constexpr Rect beak{0.f, 0.85f, 1.f, 1.0f};
// The parametrisation of a band's (s,t) in [0,1]^2.
inline float thetaOf(float s) { return kPi / 2 + 2 * kPi * s; }
inline float phiOf(float t) { return -kPi / 2 + kPi * t; }
}  // namespace duckShape

}  // namespace ag
