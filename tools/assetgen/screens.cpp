// Title, win and game-over pictures: deep space, a nebula, the game's own
// ship and rocks rendered in, and the big lettering on top.
#include "config/KeyGuide.h"
#include "core.h"
#include "core/AssetFiles.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace ag {

namespace {

// Every picture and star position assumes this size, and the inView aspect does too.
constexpr int kW = 1024, kH = 768;

// The seed drives both the nebula noise and the star field, so each palette gives its own
// repeatable sky.
struct Palette {
    Vec3 sky0, sky1;        // gradient top -> bottom
    Vec3 neb0, neb1, neb2;  // nebula colours: body, highlights, second cloud
    uint32_t seed;
};

// Each star adds a Gaussian dot to the image. The loop reaches ceil(4·radius) pixels, plus
// 14·radius when flared: radius 1.5 covers ±27 pixels.
void drawStar(Image& img, float x, float y, float radius, const Vec3& col, bool flare)
{
    int r = int(std::ceil(radius * 4.f)) + (flare ? int(radius * 14) : 0);
    for (int j = -r; j <= r; ++j)
        for (int i = -r; i <= r; ++i) {
            int px = int(x) + i, py = int(y) + j;
            if (px < 0 || py < 0 || px >= img.w || py >= img.h) continue;
            float dx = px + 0.5f - x, dy = py + 0.5f - y;
            float d2 = dx * dx + dy * dy;
            float a = std::exp(-d2 / (radius * radius));
            if (flare) {
                // Spikes are narrow across and fade exponentially along their length, one
                // horizontal and one vertical; a wider halo is added on top.
                float fx = std::exp(-dy * dy / 0.6f) * std::exp(-std::fabs(dx) / (radius * 5.f));
                float fy = std::exp(-dx * dx / 0.6f) * std::exp(-std::fabs(dy) / (radius * 5.f));
                a += 0.5f * (fx + fy) + 0.25f * std::exp(-std::sqrt(d2) / (radius * 2.5f));
            }
            img.add(px, py, col * a);
        }
}

// The image is replaced with a fresh kW×kH picture. nebulaX and nebulaY place the cloud's centre
// as fractions of width and height.
void spaceBackground(Image& img, const Palette& pal, float nebulaX, float nebulaY)
{
    img = Image(kW, kH);
    const float aspect = float(kW) / kH;
    // The nebula is soft, so it is worked out on a half-resolution grid and
    // interpolated: two cloud layers fading out away from its centre, crossed
    // by dark dust lanes.
    const int gw = kW / 2 + 1, gh = kH / 2 + 1;
    std::vector<Vec3> neb(size_t(gw) * gh);
    parallelRows(gh, [&](int gy) {
        for (int gx = 0; gx < gw; ++gx) {
            float u = gx * 2.f / kW, v = gy * 2.f / kH;
            // x is scaled by the aspect so distances are measured in like units. The 2.5 weight on
            // dy makes the cloud wider than it is tall.
            float dx = (u - nebulaX) * aspect, dy = v - nebulaY;
            float fall = std::exp(-(dx * dx + dy * dy * 2.5f) / 0.35f);
            float n1 = fbm(u, v, 3, 6, pal.seed + 1);
            float n2 = fbm(u + 0.3f, v, 4, 5, pal.seed + 2);
            float dust = smoothstep(0.0f, 0.35f, fbm(u, v, 5, 4, pal.seed + 3));
            float body = smoothstep(-0.15f, 0.55f, n1) * fall;
            float hi = smoothstep(0.25f, 0.7f, n1) * fall;
            // The second cloud is centred 0.25 aspect-scaled units to the left of the main one.
            float second = smoothstep(0.05f, 0.6f, n2) * std::exp(-(dx + 0.25f) * (dx + 0.25f) / 0.5f) * fall;
            Vec3 c = pal.neb0 * body * 1.2f + pal.neb1 * hi * 0.8f + pal.neb2 * second * 0.8f;
            neb[size_t(gy) * gw + gx] = c * (1.f - 0.75f * dust);
        }
    });
    parallelRows(kH, [&](int y) {
        for (int x = 0; x < kW; ++x) {
            float fx = (x + 0.5f) * 0.5f, fy = (y + 0.5f) * 0.5f;
            // Clamped so that ix+1 and iy+1 stay inside the grid.
            int ix = std::min(int(fx), gw - 2), iy = std::min(int(fy), gh - 2);
            float tx = fx - ix, ty = fy - iy;
            auto at = [&](int i, int j) { return neb[size_t(j) * gw + i]; };
            Vec3 n = lerp(lerp(at(ix, iy), at(ix + 1, iy), tx), lerp(at(ix, iy + 1), at(ix + 1, iy + 1), tx), ty);
            // The nebula is added on top of the vertical sky gradient, without clamping;
            // clampImage runs just before saving.
            img.set(x, y, lerp(pal.sky1, pal.sky0, (y + 0.5f) / kH) + n);
        }
    });
    // The palette seed is mixed with 32-bit wrap-around, so the star field is fixed for a given
    // palette.
    Rng rng(pal.seed * 2654435761u + 7);
    for (int i = 0; i < 1400; ++i) {
        float x = rng.range(0, kW), y = rng.range(0, kH);
        // The sixth power makes most stars faint: about 68% get b below 0.1.
        float b = std::pow(rng.uniform(), 6.f);
        float temp = rng.uniform();
        // 20% of stars are warm, 25% cool and the rest white.
        Vec3 col = temp < 0.2f ? Vec3(1.0f, 0.8f, 0.6f) : (temp > 0.75f ? Vec3(0.7f, 0.8f, 1.0f) : Vec3(1, 1, 1));
        drawStar(img, x, y, 0.55f + 1.2f * b, col * (0.25f + 1.6f * b), false);
    }
    // Seven bright flared stars, kept at least 30 pixels from the edges so their cores are not cut
    // off.
    for (int i = 0; i < 7; ++i) {
        float x = rng.range(30, kW - 30), y = rng.range(30, kH - 30);
        drawStar(img, x, y, rng.range(1.2f, 2.0f), Vec3(0.9f, 0.95f, 1.0f) * 1.4f, true);
    }
}

// Text with a coloured glow, a dark outline and a vertical gradient fill.
struct TextStyle {
    // size goes to the font renderer and also sets the outline blur, as size/40. glowRadius is
    // halved to give the glow blur radius. tracking is passed on to the text mask.
    int size;
    Vec3 fillTop, fillBottom, outline, glow;
    float glowRadius, tracking;
};

// A coverage mask of the text is rendered, and its blurred copies give the glow and the outline.
// Glow is added, then outline and fill are blended, in that order. The result is false only when
// the mask cannot be rendered; text with no pixels draws nothing and still succeeds.
bool drawText(Image& img, const std::string& font, const std::string& text, float cx, float baselineFromTop,
              const TextStyle& st)
{
    Field mask(img.w, img.h);
    if (!renderTextMask(font, text, st.size, cx, baselineFromTop, mask, st.tracking)) return false;
    // The vertical extent of the lettering, so the fill gradient spans the actual letters.
    int yLo = img.h, yHi = -1;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            if (mask.at(x, y) > 0) {
                yLo = std::min(yLo, y);
                yHi = std::max(yHi, y);
            }
    if (yHi < 0) return true;
    Field glow = mask;
    blurField(glow, int(st.glowRadius / 2), 3, false);
    Field outline = mask;
    // Size 190 gives an outline blur radius of 4; small text still gets 1.
    blurField(outline, std::max(1, st.size / 40), 2, false);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            // The running-sum blur leaves rounding dust far from the letters;
            // ignore it so nothing outside the text's neighbourhood changes.
            float g = glow.at(x, y), o = outline.at(x, y), m = mask.at(x, y);
            if (g < 1e-3f) g = 0;
            if (o < 1e-3f) o = 0;
            if (g <= 0 && o <= 0 && m <= 0) continue;
            // Glow is additive and capped at full strength.
            img.add(x, y, st.glow * std::min(1.f, g * 1.8f));
            // The outline reaches its 0.85 opacity once the blurred mask passes 0.25.
            img.blend(x, y, st.outline, clamp01(o * 4.f) * 0.85f);
            if (m > 0) {
                float t = float(y - yLo) / std::max(1, yHi - yLo);  // 0 at the bottom
                Vec3 fill = lerp(st.fillBottom, st.fillTop, t);
                // A bright horizon line across the letters, like polished metal.
                fill += Vec3(1, 1, 1) * 0.35f * std::exp(-(t - 0.52f) * (t - 0.52f) / 0.002f);
                img.blend(x, y, fill, m);
            }
        }
    return true;
}

// Every channel, alpha included, is clamped to 0..1, since backgrounds, glows and stars are added
// without limits.
void clampImage(Image& img)
{
    for (size_t i = 0; i < img.px.size(); ++i) img.px[i] = clamp01(img.px[i]);
}

// A strong warm key light and a dim bluish fill from the opposite, lower side.
std::vector<Light> sceneLights()
{
    return {{{0.6f, 0.8f, 0.45f}, {1.05f, 0.98f, 0.9f}}, {{-0.8f, -0.2f, -0.3f}, {0.25f, 0.3f, 0.55f}}};
}

// A point `dist` ahead of the camera at screen position (sx, sy), both -1..1.
Vec3 inView(const Camera& cam, float dist, float sx, float sy)
{
    Vec3 f = normalize(cam.target - cam.eye), r = normalize(cross(f, cam.up)), u = cross(r, f);
    float t = std::tan(cam.fovyDeg * kPi / 360.f) * dist;
    // The horizontal offset uses the kW/kH aspect, the same one renderMesh uses for a picture of
    // this size, so sx = ±1 lands on the picture's edges.
    return cam.eye + f * dist + r * (sx * t * float(kW) / kH) + u * (sy * t);
}

struct Rock {
    // dist is measured along the view direction; sx and sy are screen positions in -1..1; scale
    // multiplies the meteor model.
    float dist, sx, sy, scale;
};

// Rotations come from a generator seeded with `seed`, so the same seed always gives the same
// rocks. Each rock is a separate renderMesh call, so later entries in the list cover earlier ones
// wherever they overlap.
void drawRocks(Image& img, const Textures& tex, const Models& models, const Camera& cam, const std::vector<Rock>& rocks,
               uint32_t seed, const Vec3& ambient)
{
    Material rock;
    rock.diffuse = &tex.meteor;
    rock.normalMap = &tex.meteorNrm;
    rock.specular = 0.05f;
    rock.rim = Vec3(0.12f, 0.1f, 0.14f);
    Rng rng(seed);
    for (const Rock& k : rocks) {
        Placement p;
        p.position = inView(cam, k.dist, k.sx, k.sy);
        p.scale = k.scale;
        p.yawDeg = rng.range(0, 360);
        p.pitchDeg = rng.range(-60, 60);
        p.rollDeg = rng.range(0, 360);
        renderMesh(img, models.meteor, rock, cam, sceneLights(), ambient, p, 3);
    }
}

Material shipMaterial(const Textures& tex)
{
    Material m;
    m.diffuse = &tex.ship;
    m.normalMap = &tex.shipNrm;
    m.specular = 0.45f;
    m.shininess = 40.f;
    m.rim = Vec3(0.25f, 0.4f, 0.6f);
    return m;
}

}  // namespace

// The three pictures are built one after another. Every failure clears ok, but the rest are still
// built and saved. The ship is drawn after the rocks, so it covers them.
bool buildScreens(const Textures& tex, const Models& models, const std::string& font, const std::string& dir)
{
    bool ok = true;
    // ---- title
    {
        Image img;
        spaceBackground(img,
                        {{0.01f, 0.01f, 0.04f},
                         {0.03f, 0.02f, 0.08f},
                         {0.45f, 0.12f, 0.55f},
                         {0.95f, 0.45f, 0.7f},
                         {0.1f, 0.45f, 0.65f},
                         101},
                        0.7f, 0.55f);
        Camera cam{{3.7f, 1.9f, -5.6f}, {0.2f, 0.95f, 0.f}, {0, 1, 0}, 38.f};
        drawRocks(img, tex, models, cam,
                  {{60.f, 0.5f, 0.08f, 0.26f},
                   {45.f, -0.66f, 0.14f, 0.2f},
                   {30.f, -0.84f, -0.5f, 0.16f},
                   {22.f, 0.86f, -0.2f, 0.13f},
                   {14.f, 0.7f, -0.72f, 0.06f},
                   {90.f, 0.12f, 0.3f, 0.3f},
                   {120.f, -0.35f, 0.25f, 0.35f}},
                  201, {0.05f, 0.04f, 0.07f});
        Placement p;
        p.yawDeg = -8.f;
        p.rollDeg = -12.f;
        p.pitchDeg = 6.f;
        renderMesh(img, models.ship, shipMaterial(tex), cam, sceneLights(), {0.12f, 0.12f, 0.16f}, p, 3);
        TextStyle title{
            190, {0.95f, 0.97f, 1.0f}, {0.35f, 0.55f, 0.85f}, {0.02f, 0.03f, 0.08f}, {0.15f, 0.55f, 1.0f}, 26.f, 14.f};
        // The title's baseline sits 215 pixels from the top, centred horizontally.
        ok &= drawText(img, font, "TALVIX", kW / 2.f, 215.f, title);
        // How to play, on both blink phases, under the blinking line.
        TextStyle keys{20, {1, 1, 1}, {0.8f, 0.9f, 1.0f}, {0.02f, 0.02f, 0.06f}, {0.3f, 0.5f, 1.0f}, 8.f, 1.f};
        const std::string keyLine = keyguide::startScreenLine();
        // An empty key line counts as a failure, and drawText is then skipped by the
        // short-circuit.
        ok &= !keyLine.empty() && drawText(img, font, keyLine, kW / 2.f, 750.f, keys);
        // The copy is taken after the key line but before the start prompt, so the plain picture
        // differs only by that prompt.
        Image noText = img;
        clampImage(noText);
        ok &= saveJpeg(noText, dir + "/" + assetfiles::plainStartScreen);
        TextStyle press{34, {1, 1, 1}, {0.8f, 0.9f, 1.0f}, {0.02f, 0.02f, 0.06f}, {0.9f, 0.4f, 0.9f}, 14.f, 4.f};
        ok &= drawText(img, font, "PRESS SPACE TO START", kW / 2.f, 712.f, press);
        clampImage(img);
        ok &= saveJpeg(img, dir + "/" + assetfiles::startScreen);
    }
    // ---- won
    {
        Image img;
        spaceBackground(img,
                        {{0.01f, 0.02f, 0.05f},
                         {0.02f, 0.05f, 0.08f},
                         {0.1f, 0.4f, 0.5f},
                         {0.6f, 0.9f, 0.8f},
                         {0.5f, 0.35f, 0.1f},
                         303},
                        0.5f, 0.6f);
        // A sunrise ahead: the way out.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // Both offsets are divided by kW, so the glow is round; it is centred at 62% of
                // the picture height.
                float dx = (x - kW * 0.5f) / kW, dy = (y - kH * 0.62f) / kW;
                float d = std::sqrt(dx * dx + dy * dy);
                // A sharp core falling off with exp(-14d) plus a broad halo falling off with
                // exp(-3d).
                img.add(x, y, Vec3(1.0f, 0.85f, 0.55f) * (0.9f * std::exp(-d * 14.f) + 0.25f * std::exp(-d * 3.f)));
            }
        Camera cam{{-2.2f, 1.4f, 6.5f}, {0.f, 0.6f, -2.f}, {0, 1, 0}, 40.f};
        Placement p;
        p.rollDeg = 14.f;
        p.pitchDeg = -4.f;
        p.position = {0.4f, -0.3f, 0.f};
        // The lights are set for this scene only: a warm key from ahead and a cool fill, in place
        // of sceneLights().
        renderMesh(img, models.ship, shipMaterial(tex), cam,
                   {{{0.1f, 0.4f, -1.f}, {1.1f, 1.0f, 0.85f}}, {{-0.5f, 0.6f, 0.7f}, {0.35f, 0.4f, 0.5f}}},
                   {0.12f, 0.12f, 0.15f}, p, 3);
        TextStyle big{104, {1.0f, 0.95f, 0.6f}, {0.95f, 0.6f, 0.1f}, {0.05f, 0.03f, 0.0f}, {1.0f, 0.6f, 0.1f}, 24.f,
                      6.f};
        ok &= drawText(img, font, "YOU MADE IT!", kW / 2.f, 190.f, big);
        TextStyle small{36, {1, 1, 1}, {0.85f, 0.95f, 1.0f}, {0.02f, 0.02f, 0.05f}, {0.2f, 0.8f, 0.7f}, 12.f, 3.f};
        ok &= drawText(img, font, "THE CORRIDOR IS BEHIND YOU", kW / 2.f, 262.f, small);
        // There is one game per run: what is left to do is to leave.
        TextStyle leave{24, {1, 1, 1}, {0.85f, 0.95f, 1.0f}, {0.02f, 0.02f, 0.05f}, {0.2f, 0.8f, 0.7f}, 9.f, 2.f};
        ok &= drawText(img, font, "PRESS ESC TO QUIT", kW / 2.f, 750.f, leave);
        clampImage(img);
        ok &= saveJpeg(img, dir + "/" + assetfiles::wonScreen);
    }
    // ---- lost
    {
        Image img;
        spaceBackground(img,
                        {{0.03f, 0.005f, 0.01f},
                         {0.06f, 0.01f, 0.02f},
                         {0.55f, 0.08f, 0.05f},
                         {1.0f, 0.5f, 0.2f},
                         {0.35f, 0.05f, 0.3f},
                         404},
                        0.45f, 0.45f);
        // Straight down -z from z = 10, so rocks placed by inView surround the centred lettering.
        Camera cam{{0.f, 0.f, 10.f}, {0.f, 0.f, 0.f}, {0, 1, 0}, 45.f};
        drawRocks(img, tex, models, cam,
                  {{16.f, -0.72f, -0.55f, 0.2f},
                   {22.f, 0.76f, 0.6f, 0.2f},
                   {11.f, 0.62f, -0.7f, 0.07f},
                   {34.f, -0.62f, 0.64f, 0.24f},
                   {44.f, 0.25f, -0.8f, 0.25f},
                   {28.f, -0.9f, 0.08f, 0.14f},
                   {60.f, 0.88f, -0.12f, 0.3f},
                   {90.f, 0.1f, 0.7f, 0.3f}},
                  405, {0.08f, 0.03f, 0.03f});
        TextStyle big{118, {1.0f, 0.85f, 0.75f}, {0.85f, 0.1f, 0.05f}, {0.06f, 0.0f, 0.0f}, {1.0f, 0.15f, 0.05f}, 28.f,
                      8.f};
        ok &= drawText(img, font, "GAME OVER", kW / 2.f, 420.f, big);
        TextStyle small{36, {1, 1, 1}, {1.0f, 0.85f, 0.8f}, {0.05f, 0.0f, 0.0f}, {0.9f, 0.2f, 0.1f}, 12.f, 3.f};
        ok &= drawText(img, font, "YOUR SHIP WAS DESTROYED", kW / 2.f, 495.f, small);
        TextStyle leave{24, {1, 1, 1}, {1.0f, 0.85f, 0.8f}, {0.05f, 0.0f, 0.0f}, {0.9f, 0.2f, 0.1f}, 9.f, 2.f};
        ok &= drawText(img, font, "PRESS ESC TO QUIT", kW / 2.f, 750.f, leave);
        clampImage(img);
        ok &= saveJpeg(img, dir + "/" + assetfiles::lostScreen);
    }
    return ok;
}

// Each size gets a round badge with the ship rendered over it, converted from premultiplied to
// straight alpha and written to dir/NxN/apps/name.png. Sizes up to windowIconMax are also kept for
// the window icon source.
bool buildIcons(const Textures& tex, const Models& models, const std::string& dir, const std::string& name,
                const std::vector<int>& sizes, const std::string& windowIconSource, int windowIconMax)
{
    Vec3 lo, hi;
    models.ship.boundsOf(lo, hi);
    const Vec3 centre = (lo + hi) * 0.5f;
    // Half the diagonal of the bounding box: a sphere of this radius holds the whole ship.
    const float radius = length(hi - lo) * 0.5f;
    // From above and behind, a little to the right: the ship climbs towards
    // the top of the badge, wings spread.
    Camera cam;
    cam.fovyDeg = 30.f;
    cam.target = centre;
    // At radius/sin(half fov) a sphere of that radius just fits the view vertically, and 0.93
    // moves the camera a little closer. With 30°, the distance is about 3.86·radius·0.93 ≈
    // 3.59·radius.
    cam.eye = centre + normalize(Vec3(0.35f, 1.0f, 0.75f)) * (radius / std::sin(cam.fovyDeg * kPi / 360.f) * 0.93f);
    Placement p;
    p.yawDeg = 38.f;
    p.rollDeg = -10.f;

    bool ok = true;
    std::vector<Image> windowIcon;
    for (int n : sizes) {
        Image img(n, n);
        // Starts fully transparent, so only the badge and ship get any alpha.
        std::fill(img.px.begin(), img.px.end(), 0.f);
        // The badge, premultiplied like the ship drawn over it: deep blue
        // space brightening towards the middle, a thin glowing rim.
        const float r = n * 0.47f, rim = std::max(1.f, n / 40.f);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = x + 0.5f - n * 0.5f, dy = y + 0.5f - n * 0.5f, d = std::sqrt(dx * dx + dy * dy);
                // Edge antialiasing: full inside r - 0.5, zero beyond r + 0.5.
                float a = clamp01(r - d + 0.5f);
                if (a <= 0) continue;
                float t = d / r;
                Vec3 c = lerp(Vec3(0.16f, 0.12f, 0.38f), Vec3(0.02f, 0.02f, 0.08f), t * t) +
                         Vec3(0.2f, 0.6f, 1.0f) * smoothstep(r - 2.5f * rim, r - 0.5f * rim, d);
                float* q = img.at(x, y);
                // Colour is stored premultiplied by the badge's alpha, matching how renderMesh
                // blends over it.
                q[0] = c.x * a;
                q[1] = c.y * a;
                q[2] = c.z * a;
                q[3] = a;
            }
        // Reseeded for every size, so the stars land at the same relative spots on each badge of
        // 48 pixels or more.
        Rng rng(606);
        for (int i = 0; i < (n >= 48 ? 14 : 0); ++i) {  // too coarse at the smallest size
            float sx = rng.range(0.2f, 0.8f) * n, sy = rng.range(0.2f, 0.8f) * n, b = rng.range(0.3f, 0.9f);
            img.add(int(sx), int(sy), Vec3(b, b, b));
        }
        renderMesh(img, models.ship, shipMaterial(tex), cam, sceneLights(), {0.18f, 0.18f, 0.22f}, p,
                   std::clamp(768 / n, 3, 12));
        // Colour is divided by alpha to give the straight alpha PNG stores; fully transparent
        // pixels become black.
        for (size_t i = 0; i < img.px.size(); i += 4) {
            float a = img.px[i + 3];
            for (int k = 0; k < 3; ++k) img.px[i + k] = a > 0 ? clamp01(img.px[i + k] / a) : 0.f;
        }
        const std::string folder = dir + "/" + std::to_string(n) + "x" + std::to_string(n) + "/apps";
        std::error_code ec;
        // The error_code overload reports failure instead of throwing; a folder that cannot be
        // made shows up as a failed savePng32.
        std::filesystem::create_directories(folder, ec);
        std::string file = folder;
        file += "/";
        file += name;
        file += ".png";
        ok &= savePng32(img, file);
        // Moved only after it has been saved.
        if (n <= windowIconMax) windowIcon.push_back(std::move(img));
    }
    if (!windowIconSource.empty()) {
        std::vector<const Image*> images;
        images.reserve(windowIcon.size());
        // Pointers into windowIcon stay valid, because that vector is not changed after this
        // point.
        for (const Image& img : windowIcon) images.push_back(&img);
        ok &= saveWindowIconSource(images, windowIconSource);
    }
    return ok;
}

}  // namespace ag
