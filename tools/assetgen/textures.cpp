// Texture painters. Each painter works out colour and height for every texel;
// the normal map comes from the same height field, so bumps and colours agree.
#include "layout.h"

#include <algorithm>
#include <functional>

namespace ag {

namespace {

constexpr int kTile = 512;

// Shortest distance between two coordinates on a [0,1) torus.
float wrapDist(float a, float b)
{
    // Both coordinates are assumed to lie in [0,1); for example 0.95 and 0.05 give d = 0.9, and
    // the wrapped distance 0.1 is returned.
    float d = std::fabs(a - b);
    return std::min(d, 1.f - d);
}

Vec3 mix(const Vec3& a, const Vec3& b, float t) { return lerp(a, b, t); }
Vec3 rgb(int r, int g, int b) { return {r / 255.f, g / 255.f, b / 255.f}; }

// Fills colour and height by calling paint(u, v, colour, height) per texel centre.
void paint(Image& img, Field& height, int w, int h, const std::function<void(float, float, Vec3&, float&)>& fn)
{
    // Both outputs are replaced by fresh w by h fields before the rows are filled.
    img = Image(w, h);
    height = Field(w, h);
    parallelRows(h, [&](int y) {
        for (int x = 0; x < w; ++x) {
            Vec3 c;
            float hh = 0;
            // u and v are texel centres, so with w = 512 the first column sits at 0.5/512, never
            // exactly at 0 or 1.
            fn((x + 0.5f) / w, (y + 0.5f) / h, c, hh);
            img.set(x, y, c);
            height.at(x, y) = hh;
        }
    });
}

// ---------------------------------------------------------------- rock
struct Crater {
    // Centre and radius are in texture units; depth scales both the bowl and the rim.
    float u, v, r, depth;
};

void buildMeteor(Textures& t)
{
    // A constant seed ties the crater list to this one Rng sequence.
    Rng rng(0xC0FFEE01);
    std::vector<Crater> craters;
    for (int i = 0; i < 22; ++i) {
        // The first four craters are the large ones; the other eighteen are small.
        float r = i < 4 ? rng.range(0.09f, 0.15f) : rng.range(0.02f, 0.07f);
        craters.push_back({rng.uniform(), rng.uniform(), r, rng.range(0.6f, 1.0f)});
    }
    Field crack(kTile, kTile);
    Field hf;
    paint(t.meteor, hf, kTile, kTile, [&](float u, float v, Vec3& c, float& h) {
        float base = fbm(u, v, 4, 6, 11);
        float fine = fbm(u, v, 32, 3, 12);
        // Cracks: the borders of warped cells.
        float wu = u + 0.04f * fbm(u, v, 8, 3, 13), wv = v + 0.04f * fbm(u, v, 8, 3, 14);
        float f1, f2;
        uint32_t id;
        // The warped coordinates are wrapped back into [0,1) before the cell lookup; f2 - f1 is
        // near zero on the border between two cells.
        worley(wu - std::floor(wu), wv - std::floor(wv), 5, 15, f1, f2, id);
        // cr is 1 on a cell border and falls to 0 once f2 - f1 reaches 0.07.
        float cr = 1.f - smoothstep(0.0f, 0.07f, f2 - f1);
        float crackMask = cr * smoothstep(-0.2f, 0.25f, fbm(u, v, 4, 2, 16));  // cracks fade in and out
        float cratersH = 0, bowl = 0;
        for (const Crater& k : craters) {
            float du = wrapDist(u, k.u), dv = wrapDist(v, k.v);
            // x is the distance in crater radii; past 1.8 the rim term is about exp(-16) and is
            // skipped.
            float x = std::sqrt(du * du + dv * dv) / k.r;
            if (x > 1.8f) continue;
            if (x < 1.f) {
                // Inside the crater a parabolic bowl sinks to 0.9 times depth at the centre.
                cratersH -= k.depth * (1.f - x * x) * 0.9f;
                bowl = std::max(bowl, (1.f - x) * k.depth);
            }
            // The rim is a Gaussian around x = 1 that peaks at 0.35 times depth.
            cratersH += k.depth * 0.35f * std::exp(-(x - 1.f) * (x - 1.f) / 0.04f);
        }
        h = base * 1.2f + fine * 0.12f + cratersH * 0.6f - crackMask * 0.5f;
        float tone = clamp01(0.5f + base * 0.9f + fine * 0.4f);
        c = mix(rgb(58, 52, 48), rgb(138, 126, 112), tone);
        c = mix(c, rgb(112, 80, 60), 0.22f * smoothstep(0.1f, 0.4f, fbm(u, v, 3, 3, 17)));  // iron stain
        c = c * (1.f - 0.35f * bowl) * (1.f - 0.6f * crackMask);
        // Hashing a 4096 grid and keeping the low byte brightens only the values 251 to 255, 5 in
        // 256 cells.
        float speck = hash3(int(u * 4096), int(v * 4096), 18) & 0xFF;
        if (speck > 250) c = c * 1.25f;
    });
    t.meteorNrm = normalMapFromHeight(hf, 40.f / 8.f, true);
}

// ---------------------------------------------------------------- metal panels
// Layout of one wall tile (u along the corridor, v up the wall, one tile is
// the wall's full height): two lit channels near the bottom and the top,
// two rows of two panels between them.
constexpr float kLowChannel0 = 0.10f, kLowChannel1 = 0.16f;
constexpr float kHighChannel0 = 0.84f, kHighChannel1 = 0.90f;

// Zero inside [a, b], otherwise the distance to the nearer edge; v = 0.05 against the low channel
// gives 0.05.
float distToBand(float v, float a, float b) { return v < a ? a - v : (v > b ? v - b : 0.f); }

void buildFloor11(Textures& t)
{
    Rng rng(0xF1004011);
    float tint[8];
    for (float& x : tint) x = rng.range(-0.06f, 0.06f);
    Field hf;
    paint(t.floor11, hf, kTile, kTile, [&](float u, float v, Vec3& c, float& h) {
        // One texel in texture units.
        const float px = 1.f / kTile;
        Vec3 steel = rgb(84, 92, 104);
        float grime = fbm(u, v, 6, 4, 21);
        // Channels.
        float inLow = distToBand(v, kLowChannel0, kLowChannel1), inHigh = distToBand(v, kHighChannel0, kHighChannel1);
        float chan = std::min(inLow, inHigh);
        // chanDepth is 1 inside either channel and fades to 0 over four texels outside it.
        float chanDepth = 1.f - smoothstep(0.f, 4 * px, chan);
        // Seams: vertical every half tile, horizontal at the middle and the tile edge.
        float du = std::min(wrapDist(u, 0.f), wrapDist(u, 0.5f));
        float dv = std::min(wrapDist(v, 0.5f), wrapDist(v, 0.f));
        // A seam is full within 1.5 texels of a seam line and gone beyond 4.5 texels.
        float seam = 1.f - smoothstep(1.5f * px, 4.5f * px, std::min(du, dv));
        // Panel index and local coordinates (between channels only).
        int col = u < 0.5f ? 0 : 1;
        int row = v < 0.5f ? 0 : 1;
        bool mid = v > kLowChannel1 && v < kHighChannel0;
        float lu = (u - col * 0.5f) / 0.5f;
        // lv runs 0..1 inside one panel: the lower row spans 0.16..0.5 and the upper row
        // 0.5..0.84, so v = 0.33 gives lv = 0.5.
        float lv = row == 0 ? (v - kLowChannel1) / (0.5f - kLowChannel1) : (v - 0.5f) / (kHighChannel0 - 0.5f);
        // Indices 0..3 are the four middle panels and 4..7 the outer plates, matching the eight
        // tint entries; for example v = 0.95, u = 0.7 gives 4 + 2 + 1 = 7.
        int panel = mid ? row * 2 + col : 4 + (v > 0.5f ? 1 : 0) * 2 + col;
        c = steel * (1.f + tint[panel] + 0.12f * grime);
        h = 0.f;
        // Bevelled panel edges.
        if (mid) {
            // Distance to the nearest panel border in local units; the bevel rises to full height
            // within 0.03 of it.
            float edge = std::min({lu, 1.f - lu, lv, 1.f - lv});
            h += 0.6f * smoothstep(0.0f, 0.03f, edge);
            // Panel features.
            int kind = panel;
            float iu = std::fabs(lu - 0.5f), iv = std::fabs(lv - 0.5f);
            if (kind == 0) {  // vent grille
                if (iu < 0.32f && iv < 0.3f) {
                    // Fourteen slats across the grille; slat is the distance from the slat centre,
                    // 0 to 0.5.
                    float slat = std::fabs(std::fmod(lv * 14.f, 1.f) - 0.5f);
                    h -= 0.5f * smoothstep(0.15f, 0.3f, 0.5f - slat);
                    c = c * (0.55f + 0.45f * smoothstep(0.1f, 0.35f, slat));
                }
            } else if (kind == 1) {  // inset plate
                // e below 1 means inside a rectangle with half-extents 0.36 by 0.3 around the
                // panel centre.
                float e = std::max(iu / 0.36f, iv / 0.3f);
                if (e < 1.f) h -= 0.25f * smoothstep(1.f, 0.93f, e);
                if (e < 0.93f) c = c * 0.85f;
            } else if (kind == 2) {  // cross brace
                // Distances to the two diagonals through the panel centre; 0.7071 is 1/sqrt(2) for
                // point-to-line distance.
                float d1 = std::fabs((lu - 0.5f) - (lv - 0.5f)) * 0.7071f;
                float d2 = std::fabs((lu - 0.5f) + (lv - 0.5f)) * 0.7071f;
                float brace = smoothstep(0.05f, 0.035f, std::min(d1, d2));
                // The brace is drawn only inside a square of half-width 0.42, clear of the bevel.
                float frame = std::max(iu, iv) < 0.42f ? 1.f : 0.f;
                h += 0.35f * brace * frame;
                c = c * (1.f + 0.08f * brace * frame);
            } else {  // hatch with a warning stripe
                float e = std::max(iu / 0.3f, iv / 0.34f);
                if (e < 1.f) {
                    h += 0.2f * smoothstep(1.f, 0.9f, e);
                    if (lv > 0.72f && lv < 0.8f && iu < 0.3f) {
                        // Diagonal stripes, twelve per unit of lu + lv.
                        bool stripe = std::fmod((lu + lv) * 12.f, 1.f) < 0.5f;
                        c = stripe ? rgb(200, 160, 30) : rgb(40, 40, 40);
                    }
                }
            }
            // Bolts in the corners.
            for (float bu : {0.06f, 0.94f})
                for (float bv : {0.08f, 0.92f}) {
                    // The half weight on lv offsets the shorter panel height: the bolt spans about
                    // 0.011 tile across (0.022 of a half-tile panel) and about 0.0106 tile up
                    // (0.031 of a 0.34-tile panel), so it stays round in texels.
                    float d = std::sqrt((lu - bu) * (lu - bu) * 1.f + (lv - bv) * (lv - bv) * 0.5f);
                    float r = 0.022f;
                    if (d < r) {
                        float k = d / r;
                        // A hemisphere profile gives each bolt a domed top.
                        h += 0.5f * std::sqrt(1.f - k * k);
                        c = c * 1.15f;
                    }
                }
        } else {
            // The base plates above and below the channels: ribbed.
            float rib = std::fabs(std::fmod(u * 32.f, 1.f) - 0.5f);
            h += 0.25f * smoothstep(0.3f, 0.2f, rib);
            c = c * 0.8f;
        }
        // Channel: deep, dark glass that the glow map lights.
        if (chanDepth > 0) {
            // Inside the channel the surface is pulled toward a floor at -1.2, overriding the
            // panel features.
            h = lerp(h, -1.2f, chanDepth);
            // The channel below v = 0.5 and the one above get different glass tints.
            Vec3 glass = v < 0.5f ? rgb(14, 40, 48) : rgb(44, 14, 44);
            c = mix(c, glass, chanDepth);
        }
        h -= seam * 0.8f;
        c = c * (1.f - 0.6f * seam);
        // Scratches and wear.
        float scratch = fbm(u * 3.f, v * 0.2f, 64, 2, 22);
        c = c * (1.f + 0.05f * scratch);
        h += 0.03f * fbm(u, v, 64, 2, 23);
    });
    t.floor11Nrm = normalMapFromHeight(hf, 9.f, true);

    // Glow: the lights in the channels, plus small indicator lamps.
    t.glow = Image(kTile, kTile);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            float u = (x + 0.5f) / kTile, v = (y + 0.5f) / kTile;
            Vec3 c;
            auto strip = [&](float a, float b, const Vec3& col) {
                // Core and halo widths scale with the strip's half-height, so both channels get
                // the same profile.
                float mid = (a + b) * 0.5f, half = (b - a) * 0.5f;
                float d = std::fabs(v - mid);
                float core = 1.f - smoothstep(half * 0.35f, half * 0.75f, d);
                float halo = 1.f - smoothstep(half * 0.3f, half * 1.0f, d);
                // Light tubes are segmented: short dark gaps every eighth of a tile.
                float seg = std::fabs(std::fmod(u * 8.f, 1.f) - 0.5f);
                // seg reaches 0.5 at multiples of u = 1/8, where on drops to 0; beyond 0.03 from
                // there on is 1.
                float on = smoothstep(0.49f, 0.46f, seg);
                c += (col * halo * 0.6f + Vec3(1, 1, 1) * core * 0.45f + col * core * 0.5f) * on;
            };
            strip(kLowChannel0, kLowChannel1, rgb(40, 230, 255));
            strip(kHighChannel0, kHighChannel1, rgb(255, 50, 220));
            // Indicator lamps on the hatch panels (panel 3, upper right).
            float lampV = 0.5f + (kHighChannel0 - 0.5f) * 0.2f;
            for (int i = 0; i < 3; ++i) {
                // Local lu values 0.38, 0.5 and 0.62 on the right half place the lamps at u =
                // 0.69, 0.75 and 0.81.
                float lu = 0.5f + 0.5f * (0.38f + i * 0.12f);
                // d is in texels: a lamp is solid within 2.5 texels and gone at 5.
                float d = std::sqrt((u - lu) * (u - lu) + (v - lampV) * (v - lampV)) * kTile;
                Vec3 col = i == 2 ? rgb(255, 170, 30) : rgb(60, 255, 120);
                c += col * (1.f - smoothstep(2.5f, 5.f, d));
            }
            // Strips, halos and lamps add together, so each channel is clamped to 0..1.
            t.glow.set(x, y, Vec3(clamp01(c.x), clamp01(c.y), clamp01(c.z)));
        }
}

// ---------------------------------------------------------------- energy glass
void buildFloor07(Textures& t)
{
    Field hf;
    paint(t.floor07, hf, kTile, kTile, [&](float u, float v, Vec3& c, float& h) {
        // The warped coordinates are wrapped back into [0,1) before the plasma lookup.
        float wu = u + 0.08f * fbm(u, v, 3, 4, 31), wv = v + 0.08f * fbm(u, v, 3, 4, 32);
        wu -= std::floor(wu);
        wv -= std::floor(wv);
        float plasma = 0.5f + 0.5f * fbm(wu, wv, 4, 5, 33);
        float f1, f2;
        uint32_t id;
        worley(u, v, 6, 34, f1, f2, id);
        float border = 1.f - smoothstep(0.0f, 0.08f, f2 - f1);
        // cellGlow is brightest at a cell's feature point and fades out by f1 = 0.7.
        float cellGlow = 1.f - smoothstep(0.f, 0.7f, f1);
        float e = clamp01(plasma * 0.9f + border * 0.6f + cellGlow * 0.25f);
        // Deep blue -> cyan -> white.
        Vec3 deep = rgb(10, 40, 120), mid = rgb(20, 190, 255), hot = rgb(235, 255, 255);
        // A two-segment ramp that reaches mid at e = 0.6; e = 0.3 is halfway from deep to mid, e =
        // 0.8 halfway from mid to hot.
        c = e < 0.6f ? mix(deep, mid, e / 0.6f) : mix(mid, hot, (e - 0.6f) / 0.4f);
        // Cell borders are recessed and cell centres raised.
        h = -border * 0.6f + (1.f - f1) * 0.4f;
    });
    t.floor07Nrm = normalMapFromHeight(hf, 10.f, true);
}

// ---------------------------------------------------------------- ship
constexpr int kShip = 1024;

void paintShip(float u, float v, Vec3& c, float& h)
{
    using namespace shipAtlas;
    const Vec3 white = rgb(214, 218, 224), red = rgb(178, 28, 24), dark = rgb(52, 56, 64), gun = rgb(70, 74, 82),
               yellow = rgb(230, 180, 30);
    c = gun;
    h = 0;
    // line is 1 within w/2 of at and falls to 0 at distance w.
    auto line = [](float x, float at, float w) { return 1.f - smoothstep(w * 0.5f, w, std::fabs(x - at)); };
    // Regions are tested in order and the first match wins; a texel in no region keeps gun colour
    // and zero height.
    if (fuselage.contains(u, v)) {
        float s = fuselage.s(u), t = fuselage.t(v);
        bool under = s < 0.25f || s > 0.75f;
        c = under ? dark : white;
        float side = std::fabs(s - 0.5f);  // 0 on the spine, 0.25 at the chines
        // Red spine stripe and red nose.
        if (side < 0.035f && t > 0.12f) c = red;
        if (side > 0.045f && side < 0.06f && t > 0.15f && t < 0.9f) c = red;
        if (t < 0.09f) c = red;
        // Yellow warning band on the flanks behind the cockpit.
        if (side > 0.14f && side < 0.21f && t > 0.56f && t < 0.6f) c = yellow;
        // Panel lines: rings along the hull and seams along it.
        float pl = 0;
        // Rings sit at fixed t along the hull and seams at fixed s around it; pl keeps the
        // strongest line.
        for (float at : {0.09f, 0.24f, 0.38f, 0.55f, 0.72f, 0.88f}) pl = std::max(pl, line(t, at, 0.004f));
        for (float at : {0.25f, 0.75f, 0.37f, 0.63f, 0.08f, 0.92f}) pl = std::max(pl, line(s, at, 0.003f));
        c = c * (1.f - 0.55f * pl);
        h -= pl;
        // Rivets along the rings.
        for (float at : {0.24f, 0.55f, 0.72f}) {
            // Rivets sit just behind each of three rings, 48 around the hull; dt and ds are scaled
            // so dt^2 + ds^2 < 2.5 marks a small round head.
            float dt = std::fabs(t - at - 0.008f) * 700.f;
            float ds = std::fabs(std::fmod(s * 48.f, 1.f) - 0.5f) * 512.f / 48.f;
            if (dt * dt + ds * ds < 2.5f) h += 0.5f;
        }
        // Vents on the flanks.
        if (side > 0.16f && side < 0.22f && t > 0.74f && t < 0.84f) {
            // 160 slats per unit of t give sixteen slats across the 0.1-long vent.
            float slat = std::fabs(std::fmod(t * 160.f, 1.f) - 0.5f);
            c = c * (0.4f + 0.5f * slat);
            h -= 0.6f * (0.5f - slat);
        }
    } else if (engine.contains(u, v)) {
        float s = engine.s(u), t = engine.t(v);
        c = gun;
        float top = std::fabs(s - 0.5f);
        if (top < 0.18f) c = mix(gun, white, 0.65f);
        if (t > 0.1f && t < 0.16f) c = red;
        if (t > 0.86f) c = mix(rgb(60, 50, 45), rgb(120, 90, 70), (t - 0.86f) / 0.14f);  // heat-tinted nozzle
        float pl = 0;
        for (float at : {0.08f, 0.18f, 0.45f, 0.7f, 0.86f}) pl = std::max(pl, line(t, at, 0.008f));
        for (float at : {0.32f, 0.68f}) pl = std::max(pl, line(s, at, 0.003f));
        c = c * (1.f - 0.5f * pl);
        h -= pl;
        if (t > 0.88f) {  // cooling fins
            // Twenty-four fins around the nozzle.
            float fin = std::fabs(std::fmod(s * 24.f, 1.f) - 0.5f);
            h += 0.5f * smoothstep(0.3f, 0.15f, fin);
        }
    } else if (wingTop.contains(u, v) || wingBottom.contains(u, v)) {
        bool top = wingTop.contains(u, v);
        const Rect& r = top ? wingTop : wingBottom;
        // The atlas rectangle is mapped back to wing-plane coordinates: x spans -1.5..1.5; the top
        // and bottom rectangles map z in opposite directions, so t = 0 is z = 1.35 on top and z =
        // -0.5 below.
        float x = -1.5f + 3.f * r.s(u);
        float z = top ? 1.35f - 1.85f * r.t(v) : -0.5f + 1.85f * r.t(v);
        float ax = std::fabs(x);
        // span is 0 at |x| = 0.4 and 1 at |x| = 1.5; lead and trail follow it linearly, and chord
        // is 0 at the leading edge and 1 at the trailing edge.
        float span = (ax - 0.4f) / 1.1f;
        float lead = -0.3f + span * 1.02f, trail = 1.3f - span * 0.02f;
        // The 0.05 floor keeps chord finite if the edges meet.
        float chord = (z - lead) / std::max(0.05f, trail - lead);
        c = top ? white : dark;
        if (top && span > 0.62f && span < 0.9f) {
            // Eight chevrons per unit span, skewed by chord.
            float chev = std::fmod((span + chord * 0.4f) * 8.f, 1.f);
            if (chev < 0.45f) c = red;
        }
        if (chord < 0.1f) c = top ? rgb(150, 155, 165) : gun;  // leading edge
        float pl = 0;
        pl = std::max(pl, line(chord, 0.1f, 0.012f));
        pl = std::max(pl, line(chord, 0.78f, 0.012f));  // flaps
        for (float at : {0.25f, 0.5f}) pl = std::max(pl, line(span, at, 0.01f));
        // Behind the flap line, cross lines split the flaps at every quarter span.
        if (chord > 0.78f) pl = std::max(pl, line(std::fmod(span * 4.f, 1.f), 0.5f, 0.04f));
        c = c * (1.f - 0.55f * pl);
        h -= pl;
        if (top && span > 0.05f && span < 0.2f && chord > 0.3f && chord < 0.6f) {  // a round insignia
            // Scaling span by 3 in the distance keeps the insignia rounder: its radius is 0.14 in
            // chord but about 0.047 in span.
            float d = std::sqrt((span - 0.125f) * (span - 0.125f) * 9.f + (chord - 0.45f) * (chord - 0.45f));
            if (d < 0.14f) c = d < 0.07f ? red : rgb(30, 60, 140);
        }
    } else if (canopy.contains(u, v)) {
        float s = canopy.s(u), t = canopy.t(v);
        float glass = clamp01(t);
        c = mix(rgb(8, 18, 34), rgb(60, 120, 170), glass * glass);
        // Reflection streak and frame.
        float streak = line(s + t * 0.1f, 0.42f, 0.03f);
        c = c + Vec3(0.5f, 0.55f, 0.6f) * streak * smoothstep(0.2f, 0.8f, t);
        float frame = std::max({line(s, 0.38f, 0.012f), line(s, 0.62f, 0.012f), line(t, 0.08f, 0.05f)});
        c = mix(c, rgb(40, 44, 50), frame);
        h += frame * 0.8f;
    } else if (exhaust.contains(u, v)) {
        // s and t are remapped to -1..1, so r is the radius from the centre; the nozzle fills r <
        // 0.8.
        float s = exhaust.s(u) * 2 - 1, t = exhaust.t(v) * 2 - 1;
        float r = std::sqrt(s * s + t * t);
        c = r < 0.8f ? mix(rgb(255, 255, 255), rgb(40, 170, 255), smoothstep(0.f, 0.8f, r)) : rgb(40, 40, 46);
        h = r < 0.8f ? -0.5f : 0.f;
    } else if (intake.contains(u, v)) {
        float s = intake.s(u) * 2 - 1, t = intake.t(v) * 2 - 1;
        float r = std::sqrt(s * s + t * t), a = std::atan2(t, s);
        // The angle is turned into turns and shifted positive before repeating ten times, giving
        // ten vanes.
        float vane = std::fabs(std::fmod((a / (2 * kPi) + 1.f) * 10.f, 1.f) - 0.5f);
        c = r < 0.85f ? rgb(18, 18, 22) * (1.f + 1.5f * smoothstep(0.3f, 0.45f, vane)) : gun;
        h = r < 0.85f ? -0.5f + 0.3f * smoothstep(0.3f, 0.45f, vane) : 0.f;
    } else if (hull.contains(u, v)) {
        float t = hull.t(v);
        c = white;
        if (t > 0.62f && t < 0.8f) c = red;  // fin tips and edges carry a red band
    }
}

void buildShipTexture(Textures& t)
{
    Field hf;
    paint(t.ship, hf, kShip, kShip, [](float u, float v, Vec3& c, float& h) {
        // 2x2 supersampling keeps the thin panel lines clean.
        Vec3 sum;
        float hs = 0;
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                Vec3 cc;
                float hh;
                // The four subsamples sit a quarter texel either side of the centre: (i - 0.5) *
                // 0.5 / kShip is plus or minus 0.25 / kShip.
                paintShip(u + (i - 0.5f) * 0.5f / kShip, v + (j - 0.5f) * 0.5f / kShip, cc, hh);
                sum += cc;
                hs += hh;
            }
        // Multiplying by 0.25 averages the four colour samples and the grime factor varies it
        // slightly.
        c = sum * (0.25f * (0.94f + 0.08f * fbm(u, v, 8, 4, 41)));  // a little grime
        h = hs * 0.25f;
    });
    t.shipNrm = normalMapFromHeight(hf, 1.5f, false);
}

// ---------------------------------------------------------------- duck
constexpr int kDuck = 512;

void buildDuckTexture(Textures& t)
{
    using namespace duckShape;
    t.duck = Image(kDuck, kDuck);
    const Vec3 yellow = rgb(255, 212, 26), orange = rgb(255, 118, 14), black = rgb(16, 14, 18);
    // The two eye directions mirror each other in x.
    const Vec3 eyeL = normalize(Vec3(-0.5f, 0.38f, 0.78f)), eyeR = normalize(Vec3(0.5f, 0.38f, 0.78f));
    for (int y = 0; y < kDuck; ++y)
        for (int x = 0; x < kDuck; ++x) {
            float u = (x + 0.5f) / kDuck, v = (y + 0.5f) / kDuck;
            Vec3 c = yellow;
            if (body.contains(u, v)) {
                // Body texels map to angles on the body surface; p is measured from the body
                // centre.
                float th = thetaOf(body.s(u)), ph = phiOf(body.t(v));
                Vec3 p = bodyPoint(th, ph) - kBodyCentre;
                // Folded wings on both flanks: a darker outline and a feather tip.
                float wz = (p.z + 1.2f) / 4.2f, wy = (p.y - 0.6f) / 2.2f;
                float e = wz * wz + wy * wy;
                if (std::fabs(p.x) > 3.0f && e < 1.f) {
                    c = mix(yellow, rgb(245, 180, 20), 0.5f);
                    if (e > 0.8f) c = rgb(220, 150, 20);
                }
                // Lighter belly.
                c = mix(c, rgb(255, 236, 120), 0.4f * smoothstep(-0.3f, -0.8f, std::sin(ph)));
            } else if (head.contains(u, v)) {
                Vec3 d = onSphere(thetaOf(head.s(u)), phiOf(head.t(v)));
                for (const Vec3& e : {eyeL, eyeR}) {
                    // Clamping the dot product keeps acos within its domain.
                    float ang = std::acos(clampf(dot(d, e), -1.f, 1.f));
                    // The checks run in order, so the pupil overrides the white and the glint
                    // overrides both.
                    if (ang < 0.26f) c = rgb(250, 250, 250);  // white of the eye
                    if (ang < 0.19f) c = black;               // pupil
                    Vec3 glint = normalize(e + Vec3(0.05f, 0.1f, 0.02f));
                    if (std::acos(clampf(dot(d, glint), -1.f, 1.f)) < 0.05f) c = rgb(255, 255, 255);
                }
                // A blush on each cheek.
                for (float sx : {-1.f, 1.f}) {
                    Vec3 cheek = normalize(Vec3(sx * 0.78f, -0.05f, 0.62f));
                    float ang = std::acos(clampf(dot(d, cheek), -1.f, 1.f));
                    // The blush blends up to 45 percent within 0.12 radians of the cheek
                    // direction.
                    c = mix(c, rgb(255, 150, 60), 0.45f * (1.f - smoothstep(0.12f, 0.24f, ang)));
                }
            } else {
                float ph = phiOf(beak.t(v));
                c = orange;
                if (std::fabs(ph) < 0.1f) c = rgb(170, 60, 10);  // the mouth line
            }
            float* px = t.duck.at(x, y);
            px[0] = c.x;
            px[1] = c.y;
            px[2] = c.z;
            px[3] = 1.f;
        }
    // FreeImage stores a picture whose alpha is all opaque as plain RGB. The
    // top row only meets the beak's tip (a single vertex), so letting it be a
    // hair translucent keeps the file RGBA without any visible change.
    for (int x = 0; x < kDuck; ++x) t.duck.at(x, kDuck - 1)[3] = 254.f / 255.f;
}

}  // namespace

// floor11 also fills the glow map.
void buildTextures(Textures& t)
{
    buildMeteor(t);
    buildFloor11(t);
    buildFloor07(t);
    buildShipTexture(t);
    buildDuckTexture(t);
}

}  // namespace ag
