// Texture mipmaps: every level below the image is the rounded mean of the
// texels it covers, for colour, colour with alpha and grey images, with
// padded rows and odd sizes, down to 1 x 1.

#include "GlContext.h"

#include "render/Texture.h"

#include <FreeImage.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// One fixture: its size, bits per pixel, and the RGBA the game should see at
// level 0 for pixel (x, y), y from the bottom row (grey shows in r, g and b; no alpha is 255).
struct Fixture {
    const char* name;
    int width, height, bpp;
};

struct Rgba {
    int c[4];
};

Rgba pixel(const Fixture& f, int x, int y)
{
    const int r = (17 + 61 * x + 23 * y) & 255, g = (240 - 37 * y - 11 * x) & 255;
    const int b = (5 + 29 * x * y + 3 * y) & 255, a = f.bpp == 32 ? (250 - 53 * x - 7 * y) & 255 : 255;
    if (f.bpp == 8) return {{r, r, r, 255}};
    return {{r, g, b, a}};
}

void write(const Fixture& f, const std::string& path)
{
    FIBITMAP* dib = FreeImage_Allocate(f.width, f.height, f.bpp);
    if (f.bpp == 8) {
        RGBQUAD* palette = FreeImage_GetPalette(dib);
        for (int i = 0; i < 256; ++i) palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = BYTE(i);
    }
    for (int y = 0; y < f.height; ++y) {
        BYTE* row = FreeImage_GetScanLine(dib, y);
        for (int x = 0; x < f.width; ++x) {
            const Rgba p = pixel(f, x, y);
            if (f.bpp == 8) {
                row[x] = BYTE(p.c[0]);
                continue;
            }
            BYTE* out = row + std::ptrdiff_t{x} * (f.bpp / 8);
            out[FI_RGBA_RED] = BYTE(p.c[0]);
            out[FI_RGBA_GREEN] = BYTE(p.c[1]);
            out[FI_RGBA_BLUE] = BYTE(p.c[2]);
            if (f.bpp == 32) out[FI_RGBA_ALPHA] = BYTE(p.c[3]);
        }
    }
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, dib, path.c_str(), 0)) << path;
    FreeImage_Unload(dib);
}

// Rounded mean of the level-0 pixels in [x0, x1) x [y0, y1).
Rgba mean(const Fixture& f, int x0, int x1, int y0, int y1)
{
    Rgba sum{{0, 0, 0, 0}};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 4; ++c) sum.c[c] += pixel(f, x, y).c[c];
    const int n = (x1 - x0) * (y1 - y0);
    for (int& v : sum.c) v = (v + n / 2) / n;
    return sum;
}

std::vector<Rgba> readLevel(GLuint texture, int level, int& width, int& height)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(width * height * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    std::vector<Rgba> out;
    for (std::size_t i = 0; i < bytes.size(); i += 4)
        out.push_back({{bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]}});
    return out;
}

void expectTexel(const Rgba& got, const Rgba& want, const std::string& where)
{
    for (int c = 0; c < 4; ++c) EXPECT_EQ(got.c[c], want.c[c]) << where << " channel " << c;
}

class TextureMipmapTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        scratch_.emplace("mipmaps");
        std::filesystem::create_directory("Textures");
    }
    void TearDown() override { scratch_.reset(); }

    std::optional<testgl::ScratchDir> scratch_;
};

}  // namespace

TEST_F(TextureMipmapTest, LevelsAreMeansOfTheTexelsTheyCover)
{
    const Fixture fixtures[] = {
        {"colour_4x2.png", 4, 2, 24},                             // 12-byte rows: no padding
        {"alpha_2x2.png", 2, 2, 32},  {"grey_6x2.png", 6, 2, 8},  // 6-byte rows padded to 8
        {"colour_3x3.png", 3, 3, 24},                             // odd: level 1 is 1 x 1, the mean of all nine
        {"colour_5x1.png", 5, 1, 24},                             // odd width: texels of 2 and 3 pixels
    };
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        write(f, std::string("Textures/") + f.name);
        Texture texture(f.name);

        int w = 0, h = 0;
        const std::vector<Rgba> level1 = readLevel(texture.get(), 1, w, h);
        ASSERT_EQ(w, std::max(1, f.width / 2));
        ASSERT_EQ(h, std::max(1, f.height / 2));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Each texel covers 2 pixels a side; on an odd side the last one takes the third.
                const int x0 = 2 * x, x1 = x == w - 1 ? f.width : 2 * x + 2;
                const int y0 = 2 * y, y1 = y == h - 1 ? f.height : 2 * y + 2;
                expectTexel(
                    level1[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)],
                    mean(f, x0, x1, y0, y1), "level 1 texel " + std::to_string(x) + "," + std::to_string(y));
            }
        }

        // The chain goes on to 1 x 1; its last texel averages the level above it.
        int level = 1, lw = w, lh = h;
        std::vector<Rgba> above = level1;
        while (lw > 1 || lh > 1) {
            std::vector<Rgba> next = readLevel(texture.get(), ++level, w, h);
            ASSERT_EQ(w, std::max(1, lw / 2)) << "level " << level;
            ASSERT_EQ(h, std::max(1, lh / 2)) << "level " << level;
            if (w == 1 && h == 1) {
                Rgba sum{{0, 0, 0, 0}};
                for (const Rgba& t : above)
                    for (int c = 0; c < 4; ++c) sum.c[c] += t.c[c];
                const int n = static_cast<int>(above.size());
                for (int& v : sum.c) v = (v + n / 2) / n;
                expectTexel(next[0], sum, "level " + std::to_string(level));
            }
            above = next;
            lw = w;
            lh = h;
        }
        EXPECT_EQ(testgl::drainErrors(), 0);
    }
}
