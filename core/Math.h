#pragma once
// Small vector and matrix types for every transform in the game.
// Column vectors, column-major storage (the layout GL expects untransposed),
// right-handed view space, clip depth -w..w, angles in radians.
// Everything is single precision except ortho; sin, cos, tan and sqrt are
// evaluated in double precision and rounded back to float.

#include <array>

// value + step, summed in double precision and stored back as float: how
// the keys' steps (speed, camera, lamps) add up, press by press.
inline void addStep(float& value, double step) { value = static_cast<float>(static_cast<double>(value) + step); }

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

Vec3 operator+(Vec3 a, Vec3 b);
Vec3 operator-(Vec3 a, Vec3 b);
Vec3 operator*(Vec3 v, float s);
bool operator==(Vec3 a, Vec3 b);
inline bool operator!=(Vec3 a, Vec3 b) { return !(a == b); }
float dot(Vec3 a, Vec3 b);
Vec3 cross(Vec3 a, Vec3 b);
Vec3 normalize(Vec3 v);  // a zero vector gives NaNs; callers never pass one

Vec4 operator*(Vec4 v, float s);
Vec4 operator+(Vec4 a, Vec4 b);
bool operator==(Vec4 a, Vec4 b);

// 4x4 matrix of four columns. m.col[c] is column c; m[c][r] is column c, row r,
// element 4c + r of data().
struct Mat4 {
    std::array<Vec4, 4> col;

    Mat4();                  // identity
    explicit Mat4(float s);  // s on the diagonal, 0 elsewhere

    Vec4& operator[](int c) { return col[static_cast<std::size_t>(c)]; }
    const Vec4& operator[](int c) const { return col[static_cast<std::size_t>(c)]; }
    float* data() { return &col[0].x; }
    const float* data() const { return &col[0].x; }
    float at(int index) const { return data()[index]; }  // 0..15, column-major

    Vec3 translation() const { return {col[3].x, col[3].y, col[3].z}; }
};
static_assert(sizeof(Mat4) == 64, "Mat4 must be 16 tightly packed floats");

bool operator==(const Mat4& a, const Mat4& b);
bool isFinite(const Mat4& m);                 // no element is NaN or infinite
Mat4 multiply(const Mat4& a, const Mat4& b);  // a x b
inline Mat4 operator*(const Mat4& a, const Mat4& b) { return multiply(a, b); }
Vec4 operator*(const Mat4& m, Vec4 v);

Mat4 translate(const Mat4& m, Vec3 v);               // m x T(v)
Mat4 rotate(const Mat4& m, float angle, Vec3 axis);  // m x R(angle, axis); axis is normalised
// rotate() in two steps, for many matrices turned by the same angle:
// rotateBy(m, rotationAbout(angle, axis)) gives exactly rotate(m, angle, axis).
Mat4 rotationAbout(float angle, Vec3 axis);          // R(angle, axis); axis is normalised
Mat4 rotateBy(const Mat4& m, const Mat4& rotation);  // m x rotation, its 3x3 part only
// A turn kept as a unit quaternion w + xi + yj + zk: four numbers that a
// long product of small turns cannot stretch, as it does a matrix's nine.
struct Quat {
    float w = 1, x = 0, y = 0, z = 0;
};
// a x b: the turn whose matrix is rotationOf(a) x rotationOf(b).
inline Quat operator*(Quat a, Quat b)
{
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}
Quat turnAbout(float angle, Vec3 axis);  // the turn of rotationAbout(angle, axis)
// q brought back to unit length by one Newton step, for a q within rounding
// of it (a product of unit turns): no square root, and repeated products
// stay unit to the last bits.
inline Quat renormalized(Quat q)
{
    const float scale = (3.0f - (q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z)) * 0.5f;
    return {q.w * scale, q.x * scale, q.y * scale, q.z * scale};
}
// Writes the rotation of a unit quaternion into columns 0 to 2 of m; column
// 3 stays as it is (a place, or (0, 0, 0, 1)).
inline void setRotation(Mat4& m, Quat q)
{
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    m[0] = {1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy), 0};
    m[1] = {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx), 0};
    m[2] = {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy), 0};
}
inline Mat4 rotationOf(Quat q)  // the rotation of a unit quaternion
{
    Mat4 r;
    setRotation(r, q);
    return r;
}

Mat4 perspective(float fovy, float aspect, float near, float far);  // fovy in radians
Mat4 lookAt(Vec3 eye, Vec3 center, Vec3 up);

using DMat4 = std::array<double, 16>;  // column-major doubles
DMat4 ortho(double left, double right, double bottom, double top, double near, double far);
Mat4 toMat4(const DMat4& m);  // element by element to single precision
