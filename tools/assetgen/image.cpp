// Noise, image helpers and file output.
#include "core.h"

#include <FreeImage.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace ag {

// Mixes the lattice coordinates with the seed using only integer multiplies, xors, shifts and a
// rotate, so the same inputs give the same 32 bits on every platform and the noise and feature
// points stay reproducible.
uint32_t hash3(int x, int y, uint32_t seed)
{
    uint32_t h = seed * 0x9E3779B1u;
    h ^= uint32_t(x) * 0x85EBCA77u;
    h = (h << 13) | (h >> 19);
    h ^= uint32_t(y) * 0xC2B2AE3Du;
    h *= 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x165667B1u;
    h ^= h >> 13;
    return h;
}

void parallelRows(int rows, const std::function<void(int)>& fn)
{
    // Uses between one and four threads; hardware_concurrency may report 0, which the max turns
    // into 1.
    unsigned n = std::min(4u, std::max(1u, std::thread::hardware_concurrency()));
    std::atomic<int> next{0};
    // Each thread claims the next unclaimed row from the shared atomic counter until it passes
    // rows, so each row runs once whatever the schedule.
    auto worker = [&] {
        for (int y = next++; y < rows; y = next++) fn(y);
    };
    std::vector<std::thread> pool;
    for (unsigned i = 1; i < n; ++i) pool.emplace_back(worker);
    // The calling thread works too, so only n-1 threads are spawned; joining them means fn has
    // finished every row before this returns.
    worker();
    for (auto& t : pool) t.join();
}

// Remainder that stays non-negative for negative i: wrapi(-1, 4) = ((-1 % 4) + 4) % 4 = 3.
static inline int wrapi(int i, int p) { return ((i % p) + p) % p; }

// 256 unit directions evenly spaced around the circle, offset by half a step so none lies exactly
// on an axis.
struct GradientTable {
    float gx[256], gy[256];
    GradientTable()
    {
        for (int i = 0; i < 256; ++i) {
            float a = (float(i) + 0.5f) * (2.f * kPi / 256.f);
            gx[i] = std::cos(a);
            gy[i] = std::sin(a);
        }
    }
};

static inline float grad(int ix, int iy, int period, uint32_t seed, float dx, float dy)
{
    // A function-local static is built once on first use, even with several threads calling, then
    // only read.
    static const GradientTable table;
    // Wrapping the corner before hashing makes corners `period` cells apart pick the same
    // gradient, which is what lets the noise tile.
    uint32_t h = hash3(wrapi(ix, period), wrapi(iy, period), seed) & 255u;
    return table.gx[h] * dx + table.gy[h] * dy;
}

float pnoise(float x, float y, int period, uint32_t seed)
{
    float fx = std::floor(x), fy = std::floor(y);
    int ix = int(fx), iy = int(fy);
    float dx = x - fx, dy = y - fy;
    // Quintic fade 6t^5 - 15t^4 + 10t^3: 0 at t = 0, 1 at t = 1, with flat first and second
    // derivatives at both ends, so cell borders show no creases.
    float u = dx * dx * dx * (dx * (dx * 6 - 15) + 10);
    float v = dy * dy * dy * (dy * (dy * 6 - 15) + 10);
    float n00 = grad(ix, iy, period, seed, dx, dy);
    float n10 = grad(ix + 1, iy, period, seed, dx - 1, dy);
    float n01 = grad(ix, iy + 1, period, seed, dx, dy - 1);
    float n11 = grad(ix + 1, iy + 1, period, seed, dx - 1, dy - 1);
    return 1.41f * lerp(lerp(n00, n10, u), lerp(n01, n11, u), v);
}

float fbm(float u, float v, int basePeriod, int octaves, uint32_t seed, float gain)
{
    float sum = 0, amp = 1, norm = 0;
    int p = basePeriod;
    for (int o = 0; o < octaves; ++o) {
        // Frequency and period double together, so (u,v) in [0,1) still spans whole periods and
        // stays seamless; the seed offset gives each octave its own hash.
        sum += amp * pnoise(u * p, v * p, p, seed + uint32_t(o) * 7919u);
        // The result is a weighted average of the octaves: with 3 octaves at gain 0.5, norm = 1 +
        // 0.5 + 0.25 = 1.75.
        norm += amp;
        amp *= gain;
        p *= 2;
    }
    return sum / norm;
}

void worley(float u, float v, int cells, uint32_t seed, float& f1, float& f2, uint32_t& id)
{
    // One feature point per cell, placed inside its cell by the low and high 16 bits of the cell's
    // hash.
    float x = u * cells, y = v * cells;
    int cx = int(std::floor(x)), cy = int(std::floor(y));
    f1 = f2 = 1e9f;
    id = 0;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            // Only the hash index wraps, not gx and gy, so distances stay continuous across the
            // tile edge.
            int gx = cx + i, gy = cy + j;
            uint32_t h = hash3(wrapi(gx, cells), wrapi(gy, cells), seed);
            float px = gx + float(h & 0xFFFF) / 65536.f;
            float py = gy + float(h >> 16) / 65536.f;
            float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
            // Keeps the two smallest distances: a new nearest pushes the old nearest into f2, and
            // id becomes that cell's full hash.
            if (d < f1) {
                f2 = f1;
                f1 = d;
                id = h;
            } else if (d < f2) {
                f2 = d;
            }
        }
}

Vec3 Image::sample(float u, float v) const
{
    // Pixel centres sit at half-integers, hence the 0.5: u = 0 falls midway between the last and
    // first column and blends the two through the wrap.
    float x = u * w - 0.5f, y = v * h - 0.5f;
    float fx = std::floor(x), fy = std::floor(y);
    int x0 = wrapi(int(fx), w), y0 = wrapi(int(fy), h);
    // x0 and y0 are already in range, so a plain remainder finds the next texel.
    int x1 = (x0 + 1) % w, y1 = (y0 + 1) % h;
    float tx = x - fx, ty = y - fy;
    Vec3 a = lerp(get(x0, y0), get(x1, y0), tx);
    Vec3 b = lerp(get(x0, y1), get(x1, y1), tx);
    return lerp(a, b, ty);
}

Image normalMapFromHeight(const Field& hf, float strength, bool wrap)
{
    Image out(hf.w, hf.h);
    // Each row reads only the height field and writes only its own pixels, as parallelRows
    // requires.
    parallelRows(hf.h, [&](int y) {
        for (int x = 0; x < hf.w; ++x) {
            float l, r, d, u;
            if (wrap) {
                l = hf.wrapped(x - 1, y);
                r = hf.wrapped(x + 1, y);
                d = hf.wrapped(x, y - 1);
                u = hf.wrapped(x, y + 1);
            } else {
                l = hf.clamped(x - 1, y);
                r = hf.clamped(x + 1, y);
                d = hf.clamped(x, y - 1);
                u = hf.clamped(x, y + 1);
            }
            // Central differences give the slope per pixel; for example l = 0, r = 1 and strength
            // 2 give x = -1 before normalising.
            Vec3 n = normalize(Vec3(-(r - l) * 0.5f * strength, -(u - d) * 0.5f * strength, 1.f));
            // Maps each component from [-1,1] to [0,1] for storage.
            out.set(x, y, n * 0.5f + Vec3(0.5f, 0.5f, 0.5f));
        }
    });
    return out;
}

// Running box sum over one row (stride 1) or one column (stride w): after the first window each
// step adds the entering sample and drops the leaving one, so the cost does not grow with r.
static void blurLine(const float* src, float* dst, int n, int stride, int r, bool wrap)
{
    float inv = 1.f / float(2 * r + 1);
    auto s = [&](int i) {
        if (wrap)
            i = wrapi(i, n);
        else
            i = std::clamp(i, 0, n - 1);
        // Outside the line, wrap reads from the far end and clamp repeats the edge value.
        return src[size_t(i) * stride];
    };
    float acc = 0;
    for (int i = -r; i <= r; ++i) acc += s(i);
    for (int i = 0; i < n; ++i) {
        dst[size_t(i) * stride] = acc * inv;
        acc += s(i + r + 1) - s(i - r);
    }
}

void blurField(Field& f, int radius, int passes, bool wrap)
{
    if (radius <= 0) return;
    // tmp holds the horizontal result and the vertical pass writes back into f, so each pass
    // starts from the previous pass's output.
    Field tmp(f.w, f.h);
    for (int p = 0; p < passes; ++p) {
        for (int y = 0; y < f.h; ++y) blurLine(&f.v[size_t(y) * f.w], &tmp.v[size_t(y) * f.w], f.w, 1, radius, wrap);
        for (int x = 0; x < f.w; ++x) blurLine(&tmp.v[x], &f.v[x], f.h, f.w, radius, wrap);
    }
}

// Clamps first, so out-of-range values saturate at 0 or 255 before rounding.
static inline BYTE toByte(float v) { return BYTE(std::lround(clamp01(v) * 255.f)); }

bool saveJpeg(const Image& img, const std::string& path)
{
    FIBITMAP* bmp = FreeImage_Allocate(img.w, img.h, 24);
    if (!bmp) return false;
    for (int y = 0; y < img.h; ++y) {
        BYTE* row = FreeImage_GetScanLine(bmp, y);  // scan line 0 is the bottom row
        for (int x = 0; x < img.w; ++x) {
            const float* p = img.at(x, y);
            row[x * 3 + FI_RGBA_RED] = toByte(p[0]);
            row[x * 3 + FI_RGBA_GREEN] = toByte(p[1]);
            row[x * 3 + FI_RGBA_BLUE] = toByte(p[2]);
        }
    }
    // Fixed quality, full-resolution chroma (keeps thin coloured strips and
    // normal maps clean), optimised Huffman tables. No metadata is attached.
    BOOL ok = FreeImage_Save(FIF_JPEG, bmp, path.c_str(), 92 | JPEG_SUBSAMPLING_444 | JPEG_OPTIMIZE);
    FreeImage_Unload(bmp);
    return ok == TRUE;
}

bool savePng32(const Image& img, const std::string& path)
{
    // Same row order as saveJpeg, with channel 3 written as the alpha byte.
    FIBITMAP* bmp = FreeImage_Allocate(img.w, img.h, 32);
    if (!bmp) return false;
    for (int y = 0; y < img.h; ++y) {
        BYTE* row = FreeImage_GetScanLine(bmp, y);
        for (int x = 0; x < img.w; ++x) {
            const float* p = img.at(x, y);
            row[x * 4 + FI_RGBA_RED] = toByte(p[0]);
            row[x * 4 + FI_RGBA_GREEN] = toByte(p[1]);
            row[x * 4 + FI_RGBA_BLUE] = toByte(p[2]);
            row[x * 4 + FI_RGBA_ALPHA] = toByte(p[3]);
        }
    }
    BOOL ok = FreeImage_Save(FIF_PNG, bmp, path.c_str(), PNG_Z_BEST_COMPRESSION);
    FreeImage_Unload(bmp);
    return ok == TRUE;
}

bool saveWindowIconSource(const std::vector<const Image*>& images, const std::string& path)
{
    // Text mode; fprintf results are not checked, and buffered write errors show up in the fclose
    // result.
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    std::fprintf(f,
                 "// Written by talvix_assetgen --icons: the window icon, the desktop icon's\n"
                 "// pictures as RGBA rows from the top.\n"
                 "#include \"platform/WindowIcon.h\"\n\nnamespace {\n");
    for (size_t i = 0; i < images.size(); ++i) {
        const Image& img = *images[i];
        std::fprintf(f, "const unsigned char pixels%zu[] = {", i);
        // The PNG's top row is the image's last: FreeImage's rows run bottom first.
        for (int y = img.h - 1, n = 0; y >= 0; --y)
            for (int x = 0; x < img.w; ++x)
                for (int k = 0; k < 4; ++k, ++n)
                    std::fprintf(f, "%s%d,", n % 24 == 0 ? "\n    " : "", toByte(img.at(x, y)[k]));
        std::fprintf(f, "\n};\n");
    }
    std::fprintf(f, "}  // namespace\n\nconst WindowIconImage windowIconImages[] = {\n");
    for (size_t i = 0; i < images.size(); ++i)
        std::fprintf(f, "    {%d, %d, pixels%zu},\n", images[i]->w, images[i]->h, i);
    std::fprintf(f, "};\nconst int windowIconImageCount = %zu;\n", images.size());
    return std::fclose(f) == 0;
}

}  // namespace ag
