// The heads-up display's letters and icons in one picture (core/HudAtlas.h):
// the screens' font in white with a dark rim, readable over any part of the
// corridor, and the game's own ship from above for each life.
#include "core.h"

#include "core/HudAtlas.h"

#include <algorithm>
#include <string>

namespace ag {

namespace {

// Pixel (x, y from the top) of the picture, which is stored bottom-up.
float* topDown(Image& img, int x, int y) { return img.at(x, img.h - 1 - y); }

}  // namespace

bool buildHudAtlas(const Textures& tex, const Models& models, const std::string& font, const std::string& path)
{
    namespace a = hudatlas;
    Image img(a::width, a::height);
    std::fill(img.px.begin(), img.px.end(), 0.f);

    // Every letter into one coverage mask, each centred in its cell.
    Field mask(a::width, a::height);
    for (char c = a::firstChar; c <= a::lastChar; ++c) {
        const a::Cell cell = a::letter(c);
        if (!renderTextMask(font, std::string(1, c), a::fontPixels, cell.x + cell.w * 0.5f, float(cell.y + a::baseline),
                            mask))
            return false;
    }
    // The rim: the letters spread by two pixels, dark; the letter white over it.
    Field rim = mask;
    blurField(rim, 2, 2, false);
    for (int y = 0; y < a::height; ++y)
        for (int x = 0; x < a::width; ++x) {
            const float m = mask.at(x, y), r = clamp01(rim.at(x, y) * 3.f) * 0.85f;
            const float alpha = std::max(m, r);
            if (alpha < 1e-3f) continue;
            float* p = img.at(x, y);
            const float white = m / alpha;
            p[0] = p[1] = p[2] = white;
            p[3] = alpha;
        }

    // A life: the ship from straight above, nose up, filling its square.
    {
        Image life(a::lifeSize, a::lifeSize);
        std::fill(life.px.begin(), life.px.end(), 0.f);
        Vec3 lo, hi;
        models.ship.boundsOf(lo, hi);
        const Vec3 centre = (lo + hi) * 0.5f;
        const float reach = std::max(hi.x - lo.x, hi.z - lo.z) * 0.5f;
        Camera cam;
        cam.fovyDeg = 20.f;
        cam.target = centre;
        cam.eye = centre + Vec3(0, 1, 0) * (reach / std::tan(cam.fovyDeg * kPi / 360.f) * 1.05f);
        cam.up = {0, 0, -1};
        Material m;
        m.diffuse = &tex.ship;
        m.normalMap = &tex.shipNrm;
        m.specular = 0.3f;
        m.rim = Vec3(0.3f, 0.45f, 0.6f);
        renderMesh(life, models.ship, m, cam, {{{0.3f, 1.0f, -0.2f}, {1.2f, 1.15f, 1.1f}}}, {0.35f, 0.35f, 0.4f},
                   Placement{}, 6);
        // Rendered premultiplied by coverage; stored straight, brightened so a tint reads clearly.
        for (int y = 0; y < a::lifeSize; ++y)
            for (int x = 0; x < a::lifeSize; ++x) {
                const float* q = life.at(x, y);
                float* p = topDown(img, a::lifeX + x, a::lifeY + (a::lifeSize - 1 - y));
                const float alpha = q[3];
                for (int k = 0; k < 3; ++k) p[k] = alpha > 0 ? clamp01(q[k] / alpha * 1.3f) : 0.f;
                p[3] = alpha;
            }
    }

    for (int y = 0; y < a::solidSize; ++y)
        for (int x = 0; x < a::solidSize; ++x) {
            float* p = topDown(img, a::solidX + x, a::solidY + y);
            p[0] = p[1] = p[2] = p[3] = 1.f;
        }
    return savePng32(img, path);
}

}  // namespace ag
