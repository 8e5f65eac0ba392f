// The game's models, built in game space: y up, x right, the ship flies
// towards -z. Every face is counter-clockwise seen from outside and every
// texture frame is right-handed (dP/du x dP/dv along the outward normal).
#include "layout.h"

#include <algorithm>

#include <functional>

namespace ag {

namespace {

using SurfFn = std::function<Vec3(float s, float t)>;

bool samePoint(const Vec3& a, const Vec3& b) { return length(a - b) < 1e-6f; }

// A parametric patch: s and t run over [0,1], dP/ds x dP/dt must point
// outwards. Texture coordinates follow s and t inside `uv`. Collapsed corners
// (poles, pointed noses) drop their degenerate triangle.
Mesh gridSurface(int ns, int nt, const SurfFn& P, Rect uv, const SurfFn& normal = nullptr)
{
    Mesh m;
    for (int j = 0; j <= nt; ++j)
        for (int i = 0; i <= ns; ++i) {
            float s = float(i) / ns, t = float(j) / nt;
            Vec3 p = P(s, t);
            m.add(p, normal ? normal(s, t) : Vec3(0, 0, 1), lerp(uv.u0, uv.u1, s), lerp(uv.v0, uv.v1, t));
        }
    auto id = [&](int i, int j) { return uint32_t(j * (ns + 1) + i); };
    auto tri = [&](uint32_t a, uint32_t b, uint32_t c) {
        const Vec3 &pa = m.verts[a].p, &pb = m.verts[b].p, &pc = m.verts[c].p;
        if (samePoint(pa, pb) || samePoint(pb, pc) || samePoint(pa, pc)) return;
        m.tri(a, b, c);
    };
    for (int j = 0; j < nt; ++j)
        for (int i = 0; i < ns; ++i) {
            tri(id(i, j), id(i + 1, j), id(i + 1, j + 1));
            tri(id(i, j), id(i + 1, j + 1), id(i, j + 1));
        }
    return m;
}

// Flat polygon (convex, points in any order around it) facing `n`, textured by
// projection: u along `T`, v along n x T, then u = u0 + dot(p,T)*scale etc.
void planarPolygon(Mesh& m, std::vector<Vec3> pts, Vec3 n, Vec3 T, float su, float sv, float uo, float vo)
{
    n = normalize(n);
    T = normalize(T - n * dot(n, T));
    Vec3 B = cross(n, T);
    Vec3 c;
    for (auto& p : pts) c += p;
    c = c / float(pts.size());
    // Make the outline counter-clockwise around n.
    Vec3 area;
    for (size_t i = 0; i < pts.size(); ++i) area += cross(pts[i] - c, pts[(i + 1) % pts.size()] - c);
    if (dot(area, n) < 0) std::reverse(pts.begin(), pts.end());
    auto vtx = [&](const Vec3& p) { return m.add(p, n, uo + dot(p, T) * su, vo + dot(p, B) * sv); };
    uint32_t first = vtx(pts[0]);
    uint32_t prev = vtx(pts[1]);
    for (size_t i = 2; i < pts.size(); ++i) {
        uint32_t cur = vtx(pts[i]);
        m.tri(first, prev, cur);
        prev = cur;
    }
}

// Projection-mapped quad into an atlas rectangle: the quad's points are
// projected on (T, n x T) and the box [lo, hi] of those coordinates is fitted
// into `r`.
void atlasQuad(Mesh& m, const std::vector<Vec3>& pts, Vec3 n, Vec3 T, Vec2 lo, Vec2 hi, Rect r)
{
    if (lo.x == hi.x) {  // fit the face's own extent
        Vec3 nn = normalize(n), TT = normalize(T - nn * dot(nn, T)), BB = cross(nn, TT);
        lo = {1e30f, 1e30f};
        hi = {-1e30f, -1e30f};
        for (auto& p : pts) {
            lo.x = std::min(lo.x, dot(p, TT));
            hi.x = std::max(hi.x, dot(p, TT));
            lo.y = std::min(lo.y, dot(p, BB));
            hi.y = std::max(hi.y, dot(p, BB));
        }
    }
    float su = (r.u1 - r.u0) / (hi.x - lo.x), sv = (r.v1 - r.v0) / (hi.y - lo.y);
    planarPolygon(m, pts, n, T, su, sv, r.u0 - lo.x * su, r.v0 - lo.y * sv);
}

// ---------------------------------------------------------------- ship
// Cross-section of the hull: unit outline, counter-clockwise seen from the
// tail (+z), starting at the keel.
const Vec2 kHullSection[] = {{0, -1}, {0.55f, -0.9f},  {0.92f, -0.42f}, {1, 0},  {0.86f, 0.45f},   {0.45f, 0.88f},
                             {0, 1},  {-0.45f, 0.88f}, {-0.86f, 0.45f}, {-1, 0}, {-0.92f, -0.42f}, {-0.55f, -0.9f}};
constexpr int kHullSides = 12;

struct Ring {
    float z, halfWidth, top, bottom, y;
};

Vec3 hullPoint(const Ring& r, float s)
{
    float f = s * kHullSides;
    int i = int(std::floor(f)) % kHullSides;
    float t = f - std::floor(f);
    const Vec2& a = kHullSection[i];
    const Vec2& b = kHullSection[(i + 1) % kHullSides];
    float x = lerp(a.x, b.x, t), y = lerp(a.y, b.y, t);
    return {x * r.halfWidth, r.y + y * (y > 0 ? r.top : r.bottom), r.z};
}

// Tube lofted through rings; s runs around (counter-clockwise seen from +z,
// so dP/ds x dP/dt points out while t runs towards +z).
Mesh loft(const std::vector<Ring>& rings, int sides, const std::function<Vec3(const Ring&, float)>& section, Rect uv)
{
    int nt = int(rings.size()) - 1;
    return gridSurface(
        sides, nt,
        [&](float s, float t) {
            int j = int(std::lround(t * nt));
            return section(rings[size_t(j)], s);
        },
        uv);
}

Vec3 roundPoint(const Ring& r, float s)
{
    float a = -kPi / 2 + 2 * kPi * s;  // seam underneath
    return {r.halfWidth * std::cos(a), r.y + r.top * std::sin(a), r.z};
}

Mesh buildEngine(float x, float y)
{
    using namespace shipAtlas;
    std::vector<Ring> rings = {{0.02f, 0.13f, 0.13f, 0, 0}, {0.16f, 0.2f, 0.2f, 0, 0}, {0.9f, 0.22f, 0.22f, 0, 0},
                               {1.62f, 0.22f, 0.22f, 0, 0}, {1.84f, 0.2f, 0.2f, 0, 0}, {2.0f, 0.17f, 0.17f, 0, 0}};
    Mesh m = loft(rings, 12, roundPoint, engine);
    m.autoNormals(50.f);
    // Exhaust at the back, intake at the front.
    std::vector<Vec3> back, front;
    for (int i = 0; i < 12; ++i) {
        back.push_back(roundPoint(rings.back(), i / 12.f));
        front.push_back(roundPoint(rings.front(), i / 12.f));
    }
    Mesh caps;
    atlasQuad(caps, back, {0, 0, 1}, {1, 0, 0}, {-0.17f, -0.17f}, {0.17f, 0.17f}, exhaust);
    atlasQuad(caps, front, {0, 0, -1}, {-1, 0, 0}, {-0.13f, -0.13f}, {0.13f, 0.13f}, intake);
    m.append(caps);
    m.translate({x, y, 0});
    return m;
}

// A thin slab between an outline on top and the same outline `thick` lower.
Mesh slab(const std::vector<Vec3>& top, float thick, Rect topRect, Rect bottomRect, Vec2 lo, Vec2 hi)
{
    using namespace shipAtlas;
    Mesh m;
    Vec3 down(0, -thick, 0);
    std::vector<Vec3> bottom;
    bottom.reserve(top.size());
    for (auto& p : top) bottom.push_back(p + down);
    Vec3 nTop = normalize(cross(top[1] - top[0], top[2] - top[0]));
    if (nTop.y < 0) nTop = -nTop;
    // Top: u along +x, v along -z (towards the nose). Bottom: u along +x, v along +z.
    atlasQuad(m, top, nTop, {1, 0, 0}, {lo.x, -hi.y}, {hi.x, -lo.y}, topRect);
    atlasQuad(m, bottom, -nTop, {1, 0, 0}, lo, hi, bottomRect);
    Vec3 c;
    for (auto& p : top) c += p;
    c = c / float(top.size());
    for (size_t i = 0; i < top.size(); ++i) {
        const Vec3 &a = top[i], &b = top[(i + 1) % top.size()];
        Vec3 edge = b - a;
        Vec3 n = normalize(cross(edge, Vec3(0, 1, 0)));
        if (dot(n, (a + b) * 0.5f - c) < 0) n = -n;
        Vec3 T = normalize(edge);
        atlasQuad(m, {a, b, b + down, a + down}, n, T, {}, {}, hull);
    }
    return m;
}

// Vertical fin: an outline in the y/z plane at x, `thick` wide, leaning
// outwards by `cant` (radians).
Mesh fin(float x, const std::vector<Vec2>& outlineZY, float thick, float cant)
{
    using namespace shipAtlas;
    Mesh m;
    float side = x < 0 ? -1.f : 1.f;
    auto place = [&](const Vec2& zy, float off) {
        float h = zy.y - outlineZY[0].y;
        return Vec3(x + side * (std::sin(cant) * h) + off, zy.y, zy.x);
    };
    std::vector<Vec3> outer, inner;
    for (auto& p : outlineZY) {
        outer.push_back(place(p, side * thick * 0.5f));
        inner.push_back(place(p, -side * thick * 0.5f));
    }
    Vec3 nOut = normalize(Vec3(side * std::cos(cant), -std::sin(cant), 0));
    // Side faces: u along -z (towards the nose) for the +x face, +z for the -x face.
    atlasQuad(m, outer, nOut, {0, 0, -side}, {}, {}, hull);
    Vec3 nIn = -nOut;
    atlasQuad(m, inner, nIn, {0, 0, side}, {}, {}, hull);
    for (size_t i = 0; i < outer.size(); ++i) {
        size_t k = (i + 1) % outer.size();
        Vec3 a = outer[i], b = outer[k], c2 = inner[k], d = inner[i];
        Vec3 edge = b - a;
        Vec3 n = normalize(cross(edge, nOut));
        Vec3 mid = (a + b) * 0.5f, centre;
        for (auto& p : outer) centre += p;
        centre = centre / float(outer.size());
        if (dot(n, mid - centre) < 0) n = -n;
        atlasQuad(m, {a, b, c2, d}, n, normalize(edge), {}, {}, hull);
    }
    return m;
}

Mesh buildShip()
{
    using namespace shipAtlas;
    Mesh ship;
    // Fuselage, nose (-z) to tail.
    std::vector<Ring> rings = {{-2.00f, 0.00f, 0.00f, 0.00f, -0.06f}, {-1.80f, 0.11f, 0.07f, 0.06f, -0.05f},
                               {-1.45f, 0.23f, 0.15f, 0.12f, -0.04f}, {-1.00f, 0.34f, 0.22f, 0.17f, -0.02f},
                               {-0.45f, 0.44f, 0.27f, 0.20f, 0.00f},  {0.15f, 0.50f, 0.30f, 0.22f, 0.00f},
                               {0.85f, 0.48f, 0.28f, 0.22f, 0.00f},   {1.35f, 0.40f, 0.23f, 0.19f, 0.00f},
                               {1.78f, 0.27f, 0.16f, 0.14f, 0.01f}};
    Mesh body = loft(rings, kHullSides, hullPoint, fuselage);
    body.autoNormals(38.f);
    ship.append(body);
    {
        std::vector<Vec3> tail;
        tail.reserve(kHullSides);
        for (int i = 0; i < kHullSides; ++i) tail.push_back(hullPoint(rings.back(), float(i) / kHullSides));
        Mesh cap;
        atlasQuad(cap, tail, {0, 0, 1}, {1, 0, 0}, {}, {}, exhaust);  // the main thruster
        ship.append(cap);
    }
    // Cockpit canopy: the upper part of a stretched ellipsoid, sunk into the hull.
    {
        const Vec3 c(0, 0.16f, -0.82f), r(0.19f, 0.18f, 0.62f);
        Mesh canopyMesh = gridSurface(
            10, 5,
            [&](float s, float t) {
                float theta = -kPi / 2 + 2 * kPi * s, phi = lerp(-0.25f, kPi / 2, t);  // seam at the back
                Vec3 d = onSphere(theta, phi);
                // A sharper windscreen at the front, a longer fairing behind.
                float zs = d.z < 0 ? 1.0f : 0.75f;
                return c + Vec3(d.x * r.x, d.y * r.y, d.z * r.z * zs);
            },
            canopy);
        canopyMesh.autoNormals(70.f);
        ship.append(canopyMesh);
    }
    // Swept wings with a slight droop.
    for (float side : {-1.f, 1.f}) {
        std::vector<Vec3> top = {{side * 0.40f, 0.02f, -0.30f},
                                 {side * 1.50f, -0.04f, 0.72f},
                                 {side * 1.50f, -0.04f, 1.28f},
                                 {side * 0.40f, 0.02f, 1.30f}};
        // Thinner towards the tip: move the tip's top down a little.
        Mesh w = slab(top, 0.07f, wingTop, wingBottom, {-1.5f, -0.5f}, {1.5f, 1.35f});
        ship.append(w);
        // Wingtip cannon.
        std::vector<Ring> gun = {{-0.55f, 0.0f, 0.0f, 0, 0},
                                 {-0.45f, 0.03f, 0.03f, 0, 0},
                                 {0.2f, 0.045f, 0.045f, 0, 0},
                                 {0.7f, 0.07f, 0.07f, 0, 0},
                                 {1.3f, 0.07f, 0.07f, 0, 0}};
        Mesh g = loft(gun, 8, roundPoint, gunmetal);
        g.autoNormals(50.f);
        std::vector<Vec3> back;
        back.reserve(8);
        for (int i = 0; i < 8; ++i) back.push_back(roundPoint(gun.back(), i / 8.f));
        atlasQuad(g, back, {0, 0, 1}, {1, 0, 0}, {-0.07f, -0.07f}, {0.07f, 0.07f}, gunmetal);
        g.translate({side * 1.52f, -0.06f, 0});
        ship.append(g);
    }
    // Engines and their tail fins.
    for (float side : {-1.f, 1.f}) {
        ship.append(buildEngine(side * 0.64f, -0.04f));
        ship.append(fin(side * 0.64f, {{0.95f, 0.12f}, {1.55f, 0.62f}, {1.86f, 0.64f}, {1.9f, 0.12f}}, 0.05f, 0.3f));
    }
    return ship;
}

// ---------------------------------------------------------------- meteor
Mesh icosphere(int subdivisions)
{
    const float g = (1.f + std::sqrt(5.f)) / 2.f;
    std::vector<Vec3> p = {{-1, g, 0},  {1, g, 0},  {-1, -g, 0}, {1, -g, 0}, {0, -1, g},  {0, 1, g},
                           {0, -1, -g}, {0, 1, -g}, {g, 0, -1},  {g, 0, 1},  {-g, 0, -1}, {-g, 0, 1}};
    for (auto& v : p) v = normalize(v);
    std::vector<uint32_t> f = {0, 11, 5,  0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                               4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
                               6, 8,  3,  8, 9,  4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1};
    for (int s = 0; s < subdivisions; ++s) {
        std::vector<uint32_t> nf;
        std::vector<std::pair<uint64_t, uint32_t>> cache;
        auto mid = [&](uint32_t a, uint32_t b) {
            uint64_t key = (uint64_t(std::min(a, b)) << 32) | std::max(a, b);
            for (auto& c : cache)
                if (c.first == key) return c.second;
            p.push_back(normalize((p[a] + p[b]) * 0.5f));
            cache.push_back({key, uint32_t(p.size() - 1)});
            return uint32_t(p.size() - 1);
        };
        for (size_t i = 0; i < f.size(); i += 3) {
            uint32_t a = f[i], b = f[i + 1], c = f[i + 2];
            uint32_t ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
            nf.insert(nf.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        f.swap(nf);
    }
    Mesh m;
    for (auto& v : p) m.add(v, v, 0, 0);
    m.tris = f;
    return m;
}

// Per-face box projection: each face takes the axis its normal leans to most,
// with a right-handed frame for each of the six directions.
void boxProject(Mesh& m, float tile)
{
    Mesh out;
    for (size_t t = 0; t < m.triangleCount(); ++t) {
        Vertex v[3] = {m.verts[m.tris[t * 3]], m.verts[m.tris[t * 3 + 1]], m.verts[m.tris[t * 3 + 2]]};
        Vec3 n = cross(v[1].p - v[0].p, v[2].p - v[0].p);
        Vec3 a(std::fabs(n.x), std::fabs(n.y), std::fabs(n.z));
        Vec3 T, B;
        if (a.x >= a.y && a.x >= a.z) {
            T = n.x > 0 ? Vec3(0, 0, -1) : Vec3(0, 0, 1);
            B = {0, 1, 0};
        } else if (a.y >= a.z) {
            T = {1, 0, 0};
            B = n.y > 0 ? Vec3(0, 0, -1) : Vec3(0, 0, 1);
        } else {
            T = n.z > 0 ? Vec3(1, 0, 0) : Vec3(-1, 0, 0);
            B = {0, 1, 0};
        }
        uint32_t ids[3];
        for (int k = 0; k < 3; ++k)
            ids[k] = out.add(v[k].p, v[k].n, dot(v[k].p, T) / tile + 0.5f, dot(v[k].p, B) / tile + 0.5f);
        out.tri(ids[0], ids[1], ids[2]);
    }
    m = out;
}

Mesh buildMeteor()
{
    Mesh m = icosphere(1);  // 80 faces
    Rng rng(0x5EED0001);
    // A handful of lumps and dents, a squashed overall shape and two flat
    // fractures make every side different.
    struct Lump {
        Vec3 d;
        float amp, sharp;
    };
    std::vector<Lump> lumps;
    for (int i = 0; i < 7; ++i) {
        Vec3 d = normalize(Vec3(rng.range(-1, 1), rng.range(-1, 1), rng.range(-1, 1)));
        lumps.push_back({d, rng.range(-0.28f, 0.36f), rng.range(2.f, 7.f)});
    }
    const Vec3 squash(1.12f, 0.84f, 1.0f);
    const Vec3 cut1 = normalize(Vec3(0.6f, 0.7f, -0.4f)), cut2 = normalize(Vec3(-0.5f, -0.3f, 0.8f));
    for (auto& v : m.verts) {
        Vec3 d = normalize(v.p);
        float r = 1.f;
        for (auto& l : lumps) r += l.amp * std::pow(std::max(0.f, dot(d, l.d)), l.sharp);
        r *= 1.f + rng.range(-0.07f, 0.07f);
        Vec3 p = d.mul(squash) * r;
        // Fracture planes: clip the rock flat where it sticks out past them.
        for (auto [c, lim] : {std::pair<Vec3, float>{cut1, 0.78f}, {cut2, 0.82f}}) {
            float h = dot(p, c);
            if (h > lim) p = p - c * (h - lim) * 0.85f;
        }
        v.p = p * 8.0f;
    }
    boxProject(m, 14.f);
    m.autoNormals(40.f);
    return m;
}

}  // namespace

// ---------------------------------------------------------------- duck
namespace duckShape {
// Shared with the texture painter so the eyes and wings land on the model.
const Vec3 kBodyCentre(0, -2.6f, -0.9f), kBodyRadii(6.0f, 4.3f, 7.4f);
const Vec3 kHeadCentre(0, 3.7f, 2.9f), kHeadRadii(3.9f, 3.7f, 3.8f);
const Vec3 kBeakCentre(0, 2.6f, 6.8f), kBeakRadii(2.0f, 0.95f, 2.4f);

Vec3 bodyPoint(float theta, float phi)
{
    Vec3 d = onSphere(theta, phi);
    Vec3 p = kBodyCentre + d.mul(kBodyRadii);
    // Tail: the back end sweeps up into a point.
    float back = std::max(0.f, -d.z - 0.3f) / 0.7f;
    float upper = std::max(0.f, d.y + 0.3f);
    p.y += back * back * 4.5f * (0.35f + 0.65f * upper);
    p.z -= back * back * 1.6f * upper;
    p.x = kBodyCentre.x + (p.x - kBodyCentre.x) * (1.f - 0.45f * back * back);  // narrows into the tail
    // A flatter bottom so it floats upright, a fuller chest.
    if (d.y < -0.55f) p.y = kBodyCentre.y - kBodyRadii.y * (0.55f + (-d.y - 0.55f) * 0.5f);
    if (d.z > 0) p.z += d.z * std::max(0.f, d.y) * 0.9f;
    return p;
}
Vec3 headPoint(float theta, float phi) { return kHeadCentre + onSphere(theta, phi).mul(kHeadRadii); }
Vec3 beakPoint(float theta, float phi)
{
    Vec3 d = onSphere(theta, phi);
    Vec3 p = kBeakCentre + d.mul(kBeakRadii);
    // Wider towards the tip, slightly upturned.
    float fwd = std::max(0.f, d.z);
    p.x = kBeakCentre.x + (p.x - kBeakCentre.x) * (0.8f + 0.35f * fwd);
    p.y += fwd * fwd * 0.45f;
    return p;
}
}  // namespace duckShape

namespace {

Mesh duckPart(int ns, int nt, Vec3 (*fn)(float, float), Rect band)
{
    using namespace duckShape;
    // Seam at the back (theta = pi/2 faces -z), the face in the middle of the band.
    Mesh m = gridSurface(
        ns, nt, [&](float s, float t) { return fn(thetaOf(s), phiOf(t)); }, band);
    m.autoNormals(80.f);
    return m;
}

Mesh buildDuck()
{
    using namespace duckShape;
    Mesh m;
    m.append(duckPart(14, 9, bodyPoint, body));
    m.append(duckPart(12, 8, headPoint, head));
    m.append(duckPart(10, 4, beakPoint, beak));
    return m;
}

// ---------------------------------------------------------------- simple ones
Mesh buildSphere()
{
    auto P = [](float s, float t) { return onSphere(2 * kPi * s, lerp(-kPi / 2, kPi / 2, t)) * 10.f; };
    auto N = [](float s, float t) { return onSphere(2 * kPi * s, lerp(-kPi / 2, kPi / 2, t)); };
    return gridSurface(10, 7, P, {0, 0, 1, 1}, N);
}

Mesh buildPlane()
{
    Mesh m;
    planarPolygon(m, {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {0, 0, 1}, {1, 0, 0}, 0.5f, 0.5f, 0.5f, 0.5f);
    return m;
}

// The corridor runs from just behind the start (world z = +30) to past the
// finish (world z = -1900); the game shifts these models by z = -1200.
constexpr float kCorridorNear = 30.f + 1200.f, kCorridorFar = -1900.f + 1200.f;
constexpr int kCorridorSegments = 16;
constexpr float kWallTile = 26.f, kFloorTile = 22.f;

Mesh buildSides()
{
    // Placed at y -17: local y -1 is the floor (world -18), 25 is world +8.
    Mesh m;
    for (int i = 0; i < kCorridorSegments; ++i) {
        float z0 = lerp(kCorridorNear, kCorridorFar, float(i) / kCorridorSegments);
        float z1 = lerp(kCorridorNear, kCorridorFar, float(i + 1) / kCorridorSegments);
        for (float side : {-1.f, 1.f}) {
            float x = side * 22.f;
            Vec3 n(-side, 0, 0);
            // u along the corridor, v up from the floor (one tile high).
            Vec3 T = side < 0 ? Vec3(0, 0, -1) : Vec3(0, 0, 1);
            planarPolygon(m, {{x, -1, z0}, {x, -1, z1}, {x, 25, z1}, {x, 25, z0}}, n, T, 1.f / kWallTile,
                          1.f / kWallTile, 0.f, 1.f / kWallTile);
        }
    }
    return m;
}

Mesh buildGround()
{
    // Placed at y -12: local y -6 is world -18.
    Mesh m;
    for (int i = 0; i < kCorridorSegments; ++i) {
        float z0 = lerp(kCorridorNear, kCorridorFar, float(i) / kCorridorSegments);
        float z1 = lerp(kCorridorNear, kCorridorFar, float(i + 1) / kCorridorSegments);
        planarPolygon(m, {{-22, -6, z0}, {22, -6, z0}, {22, -6, z1}, {-22, -6, z1}}, {0, 1, 0}, {1, 0, 0},
                      1.f / kFloorTile, 1.f / kFloorTile, 1.f, 0.f);
    }
    return m;
}

}  // namespace

void buildModels(Models& m)
{
    m.ship = buildShip();
    m.meteor = buildMeteor();
    m.duck = buildDuck();
    m.sphere = buildSphere();
    m.plane = buildPlane();
    m.sides = buildSides();
    m.ground = buildGround();
}

}  // namespace ag
