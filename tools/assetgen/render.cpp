// A small software rasteriser: lets the title screens show the game's own
// ship and rocks, lit and normal-mapped the same way the game does it.
#include "core.h"

#include <algorithm>

namespace ag {

namespace {

// Columns are stored, so the product is the sum of the columns weighted by v's components.
struct Mat3 {
    Vec3 c0, c1, c2;  // columns
    Vec3 operator*(const Vec3& v) const { return c0 * v.x + c1 * v.y + c2 * v.z; }
};

Mat3 rotation(float yawDeg, float pitchDeg, float rollDeg)
{
    float y = yawDeg * kPi / 180.f, p = pitchDeg * kPi / 180.f, r = rollDeg * kPi / 180.f;
    auto rotY = [](float a) { return Mat3{{std::cos(a), 0, -std::sin(a)}, {0, 1, 0}, {std::sin(a), 0, std::cos(a)}}; };
    auto rotX = [](float a) { return Mat3{{1, 0, 0}, {0, std::cos(a), std::sin(a)}, {0, -std::sin(a), std::cos(a)}}; };
    auto rotZ = [](float a) { return Mat3{{std::cos(a), std::sin(a), 0}, {-std::sin(a), std::cos(a), 0}, {0, 0, 1}}; };
    auto mul = [](const Mat3& a, const Mat3& b) { return Mat3{a * b.c0, a * b.c1, a * b.c2}; };
    // Roll is applied first, then pitch, then yaw, because the rightmost matrix acts first on the
    // vector.
    return mul(rotY(y), mul(rotX(p), rotZ(r)));
}

// Built once per mesh vertex, so triangles that share a vertex reuse its projection.
struct ScreenVert {
    float x, y, invZ;  // pixel position (supersampled) and 1/depth
    Vec3 world, n;
    Vec2 uv;
};

}  // namespace

// Each vertex is transformed into a screen that is S times the target's size, then every triangle
// is rasterised inside the mesh's own screen box, with a depth buffer of its own, and shaded per
// sample. Each S×S block is then blended onto the target, weighted by how much of it was covered.
// The depth buffer is rebuilt on every call, so a mesh drawn later covers earlier ones wherever
// they overlap, whatever their depth.
void renderMesh(Image& target, const Mesh& mesh, const Material& mat, const Camera& cam,
                const std::vector<Light>& lights, const Vec3& ambient, const Placement& where, int S)
{
    const Mat3 R = rotation(where.yawDeg, where.pitchDeg, where.rollDeg);
    const Vec3 f = normalize(cam.target - cam.eye);
    const Vec3 r = normalize(cross(f, cam.up));
    const Vec3 u = cross(r, f);
    // Half the view height at unit distance: degrees/360·π gives half the field of view in
    // radians.
    const float t = std::tan(cam.fovyDeg * kPi / 360.f);
    const float aspect = float(target.w) / float(target.h);
    const int W = target.w * S, H = target.h * S;

    std::vector<ScreenVert> sv(mesh.verts.size());
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (size_t i = 0; i < mesh.verts.size(); ++i) {
        const Vertex& v = mesh.verts[i];
        Vec3 w = R * (v.p * where.scale) + where.position;
        Vec3 d = w - cam.eye;
        // Depth is clamped so that a vertex at or behind the eye never divides by zero or flips
        // sign; it is thrown far off screen instead.
        float z = std::max(dot(d, f), 1e-3f);
        // At the edges of the view sx and sy reach ±1; they are then mapped to 0..W and 0..H.
        float sx = dot(d, r) / z / t / aspect, sy = dot(d, u) / z / t;
        sv[i] = {(sx * 0.5f + 0.5f) * W, (sy * 0.5f + 0.5f) * H, 1.f / z, w, R * v.n, v.uv};
        minX = std::min(minX, sv[i].x);
        maxX = std::max(maxX, sv[i].x);
        minY = std::min(minY, sv[i].y);
        maxY = std::max(maxY, sv[i].y);
    }
    // Work only inside the mesh's screen rectangle.
    int x0 = std::max(0, int(std::floor(minX)) / S * S), y0 = std::max(0, int(std::floor(minY)) / S * S);
    // With S = 3 and maxX = 20.2, ceil gives 21, then (21/3+1)·3 = 24, clamped to W.
    int x1 = std::min(W, (int(std::ceil(maxX)) / S + 1) * S), y1 = std::min(H, (int(std::ceil(maxY)) / S + 1) * S);
    if (x1 <= x0 || y1 <= y0) return;
    const int bw = x1 - x0, bh = y1 - y0;
    // Every 1/z in front of the eye is positive, so starting at 0 lets the first fragment always
    // pass.
    std::vector<float> depth(size_t(bw) * bh, 0.f);  // stores 1/z, larger is nearer
    std::vector<Vec3> colour(size_t(bw) * bh);
    std::vector<uint8_t> covered(size_t(bw) * bh, 0);

    for (size_t tri = 0; tri < mesh.triangleCount(); ++tri) {
        const ScreenVert& A = sv[mesh.tris[tri * 3]];
        const ScreenVert& B = sv[mesh.tris[tri * 3 + 1]];
        const ScreenVert& C = sv[mesh.tris[tri * 3 + 2]];
        // Twice the signed screen area. A zero-area triangle is skipped along with the back faces.
        float area = (B.x - A.x) * (C.y - A.y) - (C.x - A.x) * (B.y - A.y);
        if (area <= 0) continue;  // back face (counter-clockwise is front)
        // Texture frame of this triangle.
        Vec3 e1 = B.world - A.world, e2 = C.world - A.world;
        float du1 = B.uv.x - A.uv.x, dv1 = B.uv.y - A.uv.y, du2 = C.uv.x - A.uv.x, dv2 = C.uv.y - A.uv.y;
        float det = du1 * dv2 - du2 * dv1;
        // dP/du is solved from the two edges and their uv differences; when the uv triangle is
        // degenerate, the first edge stands in.
        Vec3 T = std::fabs(det) > 1e-12f ? (e1 * dv2 - e2 * dv1) / det : normalize(e1);

        int tx0 = std::max(x0, int(std::floor(std::min({A.x, B.x, C.x}))));
        int tx1 = std::min(x1 - 1, int(std::ceil(std::max({A.x, B.x, C.x}))));
        int ty0 = std::max(y0, int(std::floor(std::min({A.y, B.y, C.y}))));
        int ty1 = std::min(y1 - 1, int(std::ceil(std::max({A.y, B.y, C.y}))));
        for (int py = ty0; py <= ty1; ++py)
            for (int px = tx0; px <= tx1; ++px) {
                // Coverage is tested at the sample's centre.
                float cx = px + 0.5f, cy = py + 0.5f;
                float wa = ((B.x - cx) * (C.y - cy) - (C.x - cx) * (B.y - cy)) / area;
                float wb = ((C.x - cx) * (A.y - cy) - (A.x - cx) * (C.y - cy)) / area;
                float wc = 1.f - wa - wb;
                // Samples on a shared edge get weight 0 from both triangles, so both draw them and
                // the depth test decides.
                if (wa < 0 || wb < 0 || wc < 0) continue;
                float iz = wa * A.invZ + wb * B.invZ + wc * C.invZ;
                size_t idx = size_t(py - y0) * bw + (px - x0);
                // The comparison is strict, so at equal depth the earlier triangle keeps the
                // sample.
                if (iz <= depth[idx]) continue;
                depth[idx] = iz;
                // Perspective-correct interpolation.
                float pa = wa * A.invZ / iz, pb = wb * B.invZ / iz, pc = wc * C.invZ / iz;
                Vec3 P = A.world * pa + B.world * pb + C.world * pc;
                Vec3 N = normalize(A.n * pa + B.n * pb + C.n * pc);
                float uu = A.uv.x * pa + B.uv.x * pb + C.uv.x * pc;
                float vv = A.uv.y * pa + B.uv.y * pb + C.uv.y * pc;
                Vec3 base = mat.diffuse ? mat.diffuse->sample(uu, vv) : Vec3(0.8f, 0.8f, 0.8f);
                if (mat.normalMap) {
                    // T is made perpendicular to the interpolated normal before the bitangent is
                    // built, so the frame stays orthonormal.
                    Vec3 Tn = normalize(T - N * dot(N, T));
                    Vec3 Bn = cross(N, Tn);
                    // The texture stores 0..1 per channel; it is remapped to -1..1 here.
                    Vec3 m = mat.normalMap->sample(uu, vv) * 2.f - Vec3(1, 1, 1);
                    N = normalize(Tn * m.x + Bn * m.y + N * m.z);
                }
                Vec3 V = normalize(cam.eye - P);
                Vec3 diff = ambient, shine;
                for (const Light& L : lights) {
                    // L.dir points towards the light, since a surface facing it gets a positive
                    // dot product.
                    Vec3 l = normalize(L.dir);
                    float nl = std::max(0.f, dot(N, l));
                    diff += L.colour * nl;
                    if (nl > 0) {
                        Vec3 h = normalize(l + V);
                        shine += L.colour * (mat.specular * std::pow(std::max(0.f, dot(N, h)), mat.shininess));
                    }
                }
                // 0 where the surface faces the viewer, rising to 1 at grazing angles.
                float rim = std::pow(1.f - std::max(0.f, dot(N, V)), 3.f);
                float lum = 0.3f * base.x + 0.59f * base.y + 0.11f * base.z;
                Vec3 c =
                    base.mul(diff) + shine + mat.rim * rim + base.mul(mat.emissive) * smoothstep(0.75f, 0.95f, lum);
                if (mat.glow) c += mat.glow->sample(uu, vv);
                colour[idx] = c;
                covered[idx] = 1;
            }
    }
    // Resolve the supersampled block onto the target.
    const float inv = 1.f / float(S * S);
    for (int ty = y0 / S; ty < y1 / S; ++ty)
        for (int tx = x0 / S; tx < x1 / S; ++tx) {
            Vec3 sum;
            int n = 0;
            for (int sy = 0; sy < S; ++sy)
                for (int sx = 0; sx < S; ++sx) {
                    // Sample index inside the block. Block coordinates start at x0, y0, which are
                    // multiples of S, so every target pixel maps to whole samples.
                    size_t idx = size_t(ty * S + sy - y0) * bw + (tx * S + sx - x0);
                    if (covered[idx]) {
                        sum += colour[idx];
                        ++n;
                    }
                }
            if (!n) continue;
            // Coverage. With S = 3 and 6 of 9 samples hit, a = 2/3, and sum·inv is the colour
            // already premultiplied by that coverage.
            float a = n * inv;
            float* p = target.at(tx, ty);
            p[0] = p[0] * (1 - a) + sum.x * inv;
            p[1] = p[1] * (1 - a) + sum.y * inv;
            p[2] = p[2] * (1 - a) + sum.z * inv;
            p[3] = p[3] * (1 - a) + a;  // stays 1 on an opaque picture
        }
}

}  // namespace ag
