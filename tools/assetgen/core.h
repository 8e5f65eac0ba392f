// Talvix asset generator: shared maths, meshes, images and noise.
//
// Everything here is deterministic: no clocks, no global random state,
// only the fixed-seed generators below.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ag {

constexpr float kPi = 3.14159265358979323846f;

// ---------------------------------------------------------------- vectors
struct Vec2 {
    float x = 0, y = 0;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    Vec3() = default;
    Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(const Vec3& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3 mul(const Vec3& o) const { return {x * o.x, y * o.y, z * o.z}; }
};

inline float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(const Vec3& a) { return std::sqrt(dot(a, a)); }
inline Vec3 normalize(const Vec3& a)
{
    float l = length(a);
    return l > 1e-12f ? a / l : Vec3(0, 0, 1);
}
inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
inline float smoothstep(float e0, float e1, float x)
{
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// ---------------------------------------------------------------- random
// SplitMix64: small, fast and the same on every platform.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint64_t next()
    {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    float uniform() { return float(next() >> 40) / float(1ull << 24); }  // [0,1)
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
    int irange(int lo, int hi) { return lo + int(next() % uint64_t(hi - lo + 1)); }  // inclusive

private:
    uint64_t s_;
};

uint32_t hash3(int x, int y, uint32_t seed);

// Gradient noise, periodic with `period` lattice cells in x and y. Range ~[-1,1].
float pnoise(float x, float y, int period, uint32_t seed);
// Fractal sum of pnoise; (u,v) in [0,1) tile seamlessly. basePeriod cells at octave 0.
float fbm(float u, float v, int basePeriod, int octaves, uint32_t seed, float gain = 0.5f);
// Periodic cellular noise on [0,1)^2 with `cells` cells per side.
// Returns distance to nearest (f1) and second nearest (f2) feature point, in cell units,
// and the id of the nearest cell.
void worley(float u, float v, int cells, uint32_t seed, float& f1, float& f2, uint32_t& id);

// Runs fn(row) for every row in [0, rows) on a few threads. Rows must be
// independent of each other, so the result does not depend on the schedule.
void parallelRows(int rows, const std::function<void(int)>& fn);

// ---------------------------------------------------------------- images
// RGBA float image; row 0 is the BOTTOM row, as FreeImage and OpenGL store it,
// so (u,v) = (0,0) is the lower-left corner.
struct Image {
    int w = 0, h = 0;
    std::vector<float> px;  // 4 floats per pixel, 0..1
    Image() = default;
    Image(int w_, int h_) : w(w_), h(h_), px(size_t(w_) * h_ * 4, 0.f)
    {
        for (size_t i = 3; i < px.size(); i += 4) px[i] = 1.f;
    }
    float* at(int x, int y) { return &px[(size_t(y) * w + x) * 4]; }
    const float* at(int x, int y) const { return &px[(size_t(y) * w + x) * 4]; }
    void set(int x, int y, const Vec3& c)
    {
        float* p = at(x, y);
        p[0] = c.x;
        p[1] = c.y;
        p[2] = c.z;
    }
    Vec3 get(int x, int y) const
    {
        const float* p = at(x, y);
        return {p[0], p[1], p[2]};
    }
    // Alpha-blend colour c with coverage a at (x,y), ignoring out-of-range pixels.
    void blend(int x, int y, const Vec3& c, float a)
    {
        if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
        float* p = at(x, y);
        a = clamp01(a);
        p[0] += (c.x - p[0]) * a;
        p[1] += (c.y - p[1]) * a;
        p[2] += (c.z - p[2]) * a;
    }
    void add(int x, int y, const Vec3& c)
    {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        float* p = at(x, y);
        p[0] += c.x;
        p[1] += c.y;
        p[2] += c.z;
    }
    // Bilinear, wrapping lookup at texture coordinate (u,v).
    Vec3 sample(float u, float v) const;
};

// Single-channel float field, same orientation as Image.
struct Field {
    int w = 0, h = 0;
    std::vector<float> v;
    Field() = default;
    Field(int w_, int h_, float init = 0.f) : w(w_), h(h_), v(size_t(w_) * h_, init) {}
    float& at(int x, int y) { return v[size_t(y) * w + x]; }
    float at(int x, int y) const { return v[size_t(y) * w + x]; }
    float wrapped(int x, int y) const { return at(((x % w) + w) % w, ((y % h) + h) % h); }
    float clamped(int x, int y) const { return at(x < 0 ? 0 : (x >= w ? w - 1 : x), y < 0 ? 0 : (y >= h ? h - 1 : y)); }
};

// Tangent-space normal map from a height field: tangent along +x (+u),
// bitangent along +y (+v). `strength` scales the slopes (height units per pixel).
Image normalMapFromHeight(const Field& height, float strength, bool wrap);
// Separable box blur, repeated `passes` times (approximates a gaussian).
void blurField(Field& f, int radius, int passes, bool wrap);

bool saveJpeg(const Image& img, const std::string& path);
bool savePng32(const Image& img, const std::string& path);
// A C++ source defining windowIconImages (platform/WindowIcon.h) from the images,
// as 8-bit RGBA rows in the order savePng32's PNG shows them, top first.
bool saveWindowIconSource(const std::vector<const Image*>& images, const std::string& path);

// ---------------------------------------------------------------- text
// Renders UTF-8/ASCII text with FreeType into a coverage mask the size of the
// image, centred horizontally on cx with its baseline at `baselineY` (pixels
// from the TOP of the picture). Returns false if the font cannot be loaded.
bool renderTextMask(const std::string& fontPath, const std::string& text, int pixelHeight, float cx, float baselineY,
                    Field& mask, float tracking = 0.f);

// ---------------------------------------------------------------- meshes
struct Vertex {
    Vec3 p, n;
    Vec2 uv;
};

struct Mesh {
    std::vector<Vertex> verts;
    std::vector<uint32_t> tris;  // counter-clockwise seen from outside, in game space

    uint32_t add(const Vec3& p, const Vec3& n, float u, float v)
    {
        verts.push_back({p, n, {u, v}});
        return uint32_t(verts.size() - 1);
    }
    void tri(uint32_t a, uint32_t b, uint32_t c) { tris.insert(tris.end(), {a, b, c}); }
    size_t triangleCount() const { return tris.size() / 3; }
    void append(const Mesh& o);
    void translate(const Vec3& t);
    // Recompute normals: faces meeting at a position within `creaseDeg` of each
    // other are smoothed together, sharper edges stay hard.
    void autoNormals(float creaseDeg);
    void boundsOf(Vec3& lo, Vec3& hi) const;
};

// Writes a Wavefront OBJ for the game's importer. Meshes are built in game
// space (y up, the ship flies towards -z); the importer mirrors z and flips the
// winding, so the file stores z negated and each triangle reversed.
bool writeObj(const Mesh& m, const std::string& path, const std::string& comment);

// Counts triangles whose texture frame is mirrored (dP/du x dP/dv against the
// face normal) and triangles whose winding disagrees with their normals.
void checkMesh(const Mesh& m, int& mirroredUv, int& badWinding);

// ---------------------------------------------------------------- rendering
// A tiny z-buffered rasteriser used to put the game's own ship and rocks on
// the title screens.
struct Camera {
    Vec3 eye, target, up{0, 1, 0};
    float fovyDeg = 40.f;
};
struct Light {
    Vec3 dir;  // towards the light
    Vec3 colour;
};
struct Placement {
    Vec3 position;
    float yawDeg = 0, pitchDeg = 0, rollDeg = 0, scale = 1;
};
struct Material {
    const Image* diffuse = nullptr;
    const Image* normalMap = nullptr;
    const Image* glow = nullptr;  // added unlit
    float specular = 0.3f, shininess = 32.f;
    Vec3 rim{0, 0, 0};       // colour of a soft edge light
    Vec3 emissive{0, 0, 0};  // added where the diffuse map is very bright (engine glow)
};
// Renders the mesh over `target` (anti-aliased by supersampling). Coverage
// goes into alpha too, so over a transparent picture the colours come out
// premultiplied by it.
void renderMesh(Image& target, const Mesh& mesh, const Material& mat, const Camera& cam,
                const std::vector<Light>& lights, const Vec3& ambient, const Placement& where, int supersample);

// ---------------------------------------------------------------- assets
struct Textures {
    Image meteor, meteorNrm, floor11, floor11Nrm, ship, shipNrm, floor07, floor07Nrm, glow, duck;
};
struct Models {
    Mesh ship, meteor, duck, sphere, plane, sides, ground;
};

void buildTextures(Textures& t);
void buildModels(Models& m);
bool buildScreens(const Textures& t, const Models& m, const std::string& fontPath, const std::string& textureDir);
// The heads-up display's letters (in the screens' font) and icons, as one
// picture laid out as core/HudAtlas.h says, written to `path`.
bool buildHudAtlas(const Textures& t, const Models& m, const std::string& fontPath, const std::string& path);
// The desktop icon: the game's ship on a round patch of space, as PNGs with
// transparent corners in <dir>/<N>x<N>/apps/<name>.png for each size N. With
// a windowIconSource, the sizes up to windowIconMax also go into that C++
// source, for the game's window (saveWindowIconSource).
bool buildIcons(const Textures& t, const Models& m, const std::string& dir, const std::string& name,
                const std::vector<int>& sizes, const std::string& windowIconSource = "", int windowIconMax = 0);

}  // namespace ag
