/*
 * Vector, quaternion and 4x4 matrix arithmetic for cameras and models. Mat4 holds four columns,
 * m[c] being column c. multiply, translate and rotateBy apply the new transform on the right of m,
 * so chained calls act on a model's points last call first. ortho works in doubles on a flat
 * column-major array that toMat4 narrows into a Mat4.
 */
#include "core/Math.h"

#include <cmath>

Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(Vec3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec3 normalize(Vec3 v)
{
    // A zero vector gives 0/0, so every component comes out NaN.
    const float len = static_cast<float>(std::sqrt(static_cast<double>(dot(v, v))));
    return {v.x / len, v.y / len, v.z / len};
}

Vec4 operator*(Vec4 v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
Vec4 operator+(Vec4 a, Vec4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
bool operator==(Vec4 a, Vec4 b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

Mat4::Mat4() : Mat4(1.0f) {}
// s fills only the diagonal: Mat4() is the identity and Mat4(0.0f) is all zeros.
Mat4::Mat4(float s) : col{{{s, 0, 0, 0}, {0, s, 0, 0}, {0, 0, s, 0}, {0, 0, 0, s}}} {}

bool operator==(const Mat4& a, const Mat4& b)
{
    for (int c = 0; c < 4; ++c)
        if (!(a[c] == b[c])) return false;
    return true;
}

bool isFinite(const Mat4& m)
{
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(m.at(i))) return false;
    return true;
}

Mat4 multiply(const Mat4& a, const Mat4& b)
{
    Mat4 r(0.0f);
    // Column j of the product is a applied to column j of b; with b the identity, each r[j] is
    // a[j].
    for (int j = 0; j < 4; ++j) r[j] = a[0] * b[j].x + a[1] * b[j].y + a[2] * b[j].z + a[3] * b[j].w;
    return r;
}

Vec4 operator*(const Mat4& m, Vec4 v) { return m[0] * v.x + m[1] * v.y + m[2] * v.z + m[3] * v.w; }

Mat4 translate(const Mat4& m, Vec3 v)
{
    Mat4 r = m;
    // Only the last column changes, to m applied to the point v: translate(Mat4(), {1, 2, 3})
    // leaves column 3 as (1, 2, 3, 1).
    r[3] = m[0] * v.x + m[1] * v.y + m[2] * v.z + m[3];
    return r;
}

Mat4 rotationAbout(float angle, Vec3 axis)
{
    const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
    const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
    const Vec3 a = normalize(axis);
    const Vec3 t = a * (1.0f - c);

    Mat4 rot(0.0f);
    // Axis-angle rotation built by columns; for axis z and angle pi/2 (c 0, s 1), column 0 is (0,
    // 1, 0, 0), so x turns into y.
    rot[0] = {c + t.x * a.x, t.x * a.y + s * a.z, t.x * a.z - s * a.y, 0};
    rot[1] = {t.y * a.x - s * a.z, c + t.y * a.y, t.y * a.z + s * a.x, 0};
    rot[2] = {t.z * a.x + s * a.y, t.z * a.y - s * a.x, c + t.z * a.z, 0};
    rot[3] = {0, 0, 0, 1};
    return rot;
}

Mat4 rotateBy(const Mat4& m, const Mat4& rot)
{
    Mat4 r(0.0f);
    // Only rot's 3x3 part is used and m's last column is kept, so the turn is about the point m
    // puts at the origin.
    for (int i = 0; i < 3; ++i) r[i] = m[0] * rot[i].x + m[1] * rot[i].y + m[2] * rot[i].z;
    r[3] = m[3];
    return r;
}

Mat4 rotate(const Mat4& m, float angle, Vec3 axis) { return rotateBy(m, rotationAbout(angle, axis)); }

Quat turnAbout(float angle, Vec3 axis)
{
    const double half = static_cast<double>(angle) / 2;
    const Vec3 a = normalize(axis) * static_cast<float>(std::sin(half));
    return {static_cast<float>(std::cos(half)), a.x, a.y, a.z};
}

Mat4 perspective(float fovy, float aspect, float near, float far)
{
    const float h = static_cast<float>(std::tan(static_cast<double>(fovy / 2.0f)));
    Mat4 r(0.0f);
    r[0].x = 1.0f / (aspect * h);
    r[1].y = 1.0f / h;
    // Maps depth -near to -1 and -far to 1; r[2].w of -1 copies -z into w for the perspective
    // divide.
    r[2].z = -(far + near) / (far - near);
    r[2].w = -1.0f;
    r[3].z = -(2.0f * far * near) / (far - near);
    return r;
}

Mat4 lookAt(Vec3 eye, Vec3 center, Vec3 up)
{
    const Vec3 f = normalize(center - eye);
    const Vec3 s = normalize(cross(f, up));
    const Vec3 u = cross(s, f);

    Mat4 r(0.0f);
    r[0] = {s.x, u.x, -f.x, 0};
    r[1] = {s.y, u.y, -f.y, 0};
    r[2] = {s.z, u.z, -f.z, 0};
    r[3] = {-dot(s, eye), -dot(u, eye), dot(f, eye), 1};
    return r;
}

DMat4 ortho(double left, double right, double bottom, double top, double near, double far)
{
    DMat4 m{};
    m[0] = 2.0 / (right - left);
    m[5] = 2.0 / (top - bottom);
    m[10] = -2.0 / (far - near);
    m[12] = -(right + left) / (right - left);
    m[13] = -(top + bottom) / (top - bottom);
    m[14] = -(far + near) / (far - near);
    m[15] = 1.0;
    return m;
}

Mat4 toMat4(const DMat4& m)
{
    Mat4 r(0.0f);
    for (int i = 0; i < 16; ++i) r.data()[i] = static_cast<float>(m[static_cast<std::size_t>(i)]);
    return r;
}
