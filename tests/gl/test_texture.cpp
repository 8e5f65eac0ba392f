// Texture: images from Textures/ uploaded as the game samples them, the
// failure lines, the filters chosen by the constructors, and the samplers of
// the texture switches.

#include "FailingAllocations.h"
#include "GlContext.h"

#include "core/Console.h"
#include "core/InputLimits.h"
#include "render/Texture.h"

#include <FreeImage.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// The colour the fixtures give pixel (x, y), y counted from the bottom row.
unsigned char red(int x, int y) { return static_cast<unsigned char>(20 + 70 * x + y); }
// Like red, every channel formula stays inside a byte for the 3 x 2 fixture (green runs from 160
// to 202), so the casts never wrap and no two pixels share a value, and a flipped or shifted row
// shows up in the comparison.
unsigned char green(int x, int y) { return static_cast<unsigned char>(200 - 40 * y + x); }
unsigned char blue(int x, int y) { return static_cast<unsigned char>(90 + 30 * x + 50 * y); }
unsigned char grey(int x, int y) { return static_cast<unsigned char>(10 + 60 * x + 25 * y); }
// Alpha falls from 255 at (0, 0) to 85 at (2, 1), so an upload that dropped the alpha channel and
// read back 255 would differ at every pixel but the first.
unsigned char alpha(int x, int y) { return static_cast<unsigned char>(255 - 80 * x - 10 * y); }

// 3 x 2 pixels: 3-pixel rows are padded in the file's rows, which the upload must honour.
constexpr int W = 3, H = 2;

// When the save succeeds the bitmap is unloaded here, so callers hand dib over and never use it
// after calling save.
void save(FIBITMAP* dib, FREE_IMAGE_FORMAT format, const std::string& path)
{
    ASSERT_TRUE(FreeImage_Save(format, dib, path.c_str(), 0)) << path;
    FreeImage_Unload(dib);
}

void writeColour(const std::string& path, FREE_IMAGE_FORMAT format, int bpp)
{
    FIBITMAP* dib = FreeImage_Allocate(W, H, bpp);
    for (int y = 0; y < H; ++y) {
        BYTE* row = FreeImage_GetScanLine(dib, y);
        for (int x = 0; x < W; ++x) {
            // Pixel x starts bpp / 8 bytes per pixel into the row; for example x = 2 at 24 bits
            // starts at byte 6.
            BYTE* p = row + std::ptrdiff_t{x} * (bpp / 8);
            p[FI_RGBA_RED] = red(x, y);
            p[FI_RGBA_GREEN] = green(x, y);
            p[FI_RGBA_BLUE] = blue(x, y);
            if (bpp == 32) p[FI_RGBA_ALPHA] = alpha(x, y);
        }
    }
    save(dib, format, path);
}

// 8 bits per pixel with a palette: grey ramp (a grey image) or a colour table.
void writePalette(const std::string& path, bool greyRamp)
{
    FIBITMAP* dib = FreeImage_Allocate(W, H, 8);
    RGBQUAD* palette = FreeImage_GetPalette(dib);
    for (int i = 0; i < 256; ++i) {
        // The colour table maps index i to (255 - i, i, i / 2), which is what palettePixel
        // expects. The ramp gives every entry equal channels, and the test expects that image
        // uploaded as luminance rather than converted.
        palette[i].rgbRed = greyRamp ? BYTE(i) : BYTE(255 - i);
        palette[i].rgbGreen = BYTE(i);
        palette[i].rgbBlue = greyRamp ? BYTE(i) : BYTE(i / 2);
    }
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) FreeImage_GetScanLine(dib, y)[x] = grey(x, y);
    save(dib, FIF_PNG, path);
}

// 16 bits per channel; the upload sees the top byte of each.
void writeRgb16(const std::string& path)
{
    FIBITMAP* dib = FreeImage_AllocateT(FIT_RGB16, W, H);
    for (int y = 0; y < H; ++y) {
        FIRGB16* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(dib, y));
        for (int x = 0; x < W; ++x) {
            // The high byte is the 8-bit colour and the low byte 0x7f is under half a step, so
            // reducing each channel to 8 bits gives back exactly red, green and blue, and the case
            // can reuse the rgb expectation.
            row[x].red = WORD(red(x, y) << 8 | 0x7f);
            row[x].green = WORD(green(x, y) << 8 | 0x7f);
            row[x].blue = WORD(blue(x, y) << 8 | 0x7f);
        }
    }
    save(dib, FIF_PNG, path);
}

void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes, so the unreadable-file test can cut a valid PNG into a
    // truncated copy or a header-only copy.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Level 0 of the bound texture, tightly packed.
Bytes texels(GLenum format, int channels)
{
    // With pack alignment 1 a 3 x 2 RGBA read is exactly 24 bytes with no row padding. The setting
    // stays in effect after this returns. Textures with an RGB internal format read back alpha as
    // 255, which the expected vectors carry.
    Bytes out(static_cast<std::size_t>(W * H * channels));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, out.data());
    return out;
}

// Lists the first `channels` values of pixel(x, y) row by row from y = 0, the bottom row. This is
// the order in which glGetTexImage returns level 0 when the upload starts from the bottom scan
// line.
Bytes expected(int channels, const std::function<std::vector<unsigned char>(int, int)>& pixel)
{
    Bytes out;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const auto p = pixel(x, y);
            out.insert(out.end(), p.begin(), p.begin() + channels);
        }
    return out;
}

// Bits per pixel of the fixture as written, so each row really covers its layout.
unsigned fileBits(const std::string& path)
{
    // Returns 0 when the file cannot be loaded, so a fixture that failed to write fails the
    // ASSERT_EQ in the layout test and the later steps are not reached.
    FIBITMAP* dib = FreeImage_Load(FreeImage_GetFileType(path.c_str(), 0), path.c_str(), 0);
    const unsigned bits = dib ? FreeImage_GetBPP(dib) : 0;
    if (dib) FreeImage_Unload(dib);
    return bits;
}

// Binds the texture as a side effect. A level that was never defined reports width 0, so the tests
// read 0 at level 0 as "no image" and a width above 0 at level 1 as "mipmaps generated".
GLint levelWidth(GLuint texture, int level)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &value);
    return value;
}

class TextureTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        scratch_.emplace("texture");
        // Texture is given bare file names while the fixtures are written under Textures/ in the
        // scratch directory.
        std::filesystem::create_directory("Textures");
    }
    void TearDown() override { scratch_.reset(); }

    std::optional<testgl::ScratchDir> scratch_;
};

}  // namespace

TEST_F(TextureTest, UploadsEachPixelLayout)
{
    // fileBits is the depth as written to disk; bitsPerPixel and pixelFormat are what Texture
    // reports after any conversion.
    struct Case {
        std::string file;
        std::function<void(const std::string&)> write;
        unsigned fileBits;
        int bitsPerPixel;
        GLenum pixelFormat;
        GLenum internalFormat;
        Bytes rgba;  // expected texels read back as RGBA
    };
    const auto rgb = [](int x, int y) { return std::vector<unsigned char>{red(x, y), green(x, y), blue(x, y), 255}; };
    const auto rgbaPixel = [](int x, int y) {
        return std::vector<unsigned char>{red(x, y), green(x, y), blue(x, y), alpha(x, y)};
    };
    const auto greyPixel = [](int x, int y) {
        return std::vector<unsigned char>{grey(x, y), grey(x, y), grey(x, y), 255};
    };
    const auto palettePixel = [](int x, int y) {
        const unsigned char i = grey(x, y);
        return std::vector<unsigned char>{static_cast<unsigned char>(255 - i), i, static_cast<unsigned char>(i / 2),
                                          255};
    };
    const std::vector<Case> cases = {
        {"colour24.bmp", [](const std::string& p) { writeColour(p, FIF_BMP, 24); }, 24, 24, GL_BGR, GL_RGB,
         expected(4, rgb)},
        {"colour24.png", [](const std::string& p) { writeColour(p, FIF_PNG, 24); }, 24, 24, GL_BGR, GL_RGB,
         expected(4, rgb)},
        {"grey8.png", [](const std::string& p) { writePalette(p, true); }, 8, 8, GL_LUMINANCE, GL_RGB,
         expected(4, greyPixel)},
        {"alpha32.png", [](const std::string& p) { writeColour(p, FIF_PNG, 32); }, 32, 32, GL_BGRA, GL_RGBA,
         expected(4, rgbaPixel)},
        // Layouts without a direct upload are converted, never uploaded as they are.
        {"palette8.png", [](const std::string& p) { writePalette(p, false); }, 8, 24, GL_BGR, GL_RGB,
         expected(4, palettePixel)},
        {"deep48.png", writeRgb16, 48, 24, GL_BGR, GL_RGB, expected(4, rgb)},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        c.write("Textures/" + c.file);
        // Checking the written depth first makes sure each case exercises the layout it names, not
        // whatever FreeImage chose to save.
        ASSERT_EQ(fileBits("Textures/" + c.file), c.fileBits);
        // An empty capture means the texture loaded without printing a line.
        console::Capture capture;
        Texture texture(c.file);
        EXPECT_EQ(capture.text(), "");
        EXPECT_EQ(texture.width, W);
        EXPECT_EQ(texture.height, H);
        EXPECT_EQ(texture.bitsPerPixel, c.bitsPerPixel);
        EXPECT_EQ(texture.pixelFormat, c.pixelFormat);
        glBindTexture(GL_TEXTURE_2D, texture.get());
        GLint internal = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal);
        EXPECT_EQ(GLenum(internal), c.internalFormat);
        EXPECT_EQ(texels(GL_RGBA, 4), c.rgba);
        EXPECT_GT(levelWidth(texture.get(), 1), 0) << "mipmaps generated";
        EXPECT_EQ(testgl::drainErrors(), 0);
    }
}

TEST_F(TextureTest, UnreadableFilesPrintTheirLinesAndLeaveAnEmptyTexture)
{
    // The header-only file keeps the first 8 bytes, the PNG signature, so its type is recognised
    // but nothing decodes. That is why it expects "no dib" where the text file "notes" expects
    // "fif unknown".
    writeColour("Textures/good.png", FIF_PNG, 24);
    const std::string png = readFile("Textures/good.png");
    writeFile("Textures/notes", "this is not a picture of anything\n");
    writeFile("Textures/empty.png", "");
    writeFile("Textures/truncated.png", png.substr(0, png.size() / 2));
    writeFile("Textures/header-only.png", png.substr(0, 8));

    struct Case {
        std::string file;
        std::string lines;
    };
    // meteor.jpg is never written, so it is the missing-file case.
    const std::vector<Case> cases = {
        {"notes", "fif unknown\nnotes: Texture couldn't be loaded!\n"},
        {"meteor.jpg", "no dib\nmeteor.jpg: Texture couldn't be loaded!\n"},
        {"empty.png", "no dib\nempty.png: Texture couldn't be loaded!\n"},
        {"truncated.png", "no dib\ntruncated.png: Texture couldn't be loaded!\n"},
        {"header-only.png", "no dib\nheader-only.png: Texture couldn't be loaded!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        console::Capture capture;
        GLuint id = 0;
        {
            // Even a failed load leaves a nonzero texture name, and that name is deleted when the
            // Texture goes out of scope.
            Texture texture(c.file, MinFilter::Linear);
            id = texture.get();
            EXPECT_EQ(capture.text(), c.lines);
            EXPECT_NE(id, 0u);
            EXPECT_EQ(levelWidth(id, 0), 0) << "no image";
        }
        EXPECT_EQ(glIsTexture(id), GL_FALSE) << "deleted with the texture";
        // Errors are drained without being checked so that none of them carry into the next case's
        // expectations.
        testgl::drainErrors();
    }
}

// Flat-coloured images of w x h, small on disk however large.
void writeFlat(const std::string& path, int w, int h)
{
    // A single colour keeps the PNG small on disk even at the full texture side.
    FIBITMAP* dib = FreeImage_Allocate(w, h, 24);
    RGBQUAD colour{40, 120, 200, 0};
    FreeImage_FillBackground(dib, &colour, 0);
    save(dib, FIF_PNG, path);
}

TEST_F(TextureTest, TexturesAliveShareOnePixelBudget)
{
    constexpr int side = limits::textureSide;
    // The expected message below spells the side as 2048 x 2048, so each big texture takes
    // 4,194,304 pixels of the budget.
    constexpr std::uint64_t pixels = std::uint64_t{side} * side;
    writeFlat("Textures/big.png", side, side);
    const std::uint64_t before = Texture::pixelsHeld();
    // The fill loop below stops exactly on the budget only if the room left is a whole number of
    // big textures.
    ASSERT_EQ((limits::texturePixels - before) % pixels, 0u) << "the fixture fills the budget exactly";

    std::vector<std::unique_ptr<Texture>> held;
    {
        console::Capture capture;
        while (Texture::pixelsHeld() < limits::texturePixels) held.push_back(std::make_unique<Texture>("big.png"));
        EXPECT_EQ(capture.text(), "");
    }
    EXPECT_EQ(Texture::pixelsHeld(), limits::texturePixels);
    {
        console::Capture capture;
        const Texture over("big.png");
        // The budget check prints the pixels that are left (0 here), then the same two failure
        // lines as an unreadable file. The refused texture adds nothing to pixelsHeld.
        EXPECT_EQ(capture.text(), "big.png: 2048 x 2048 pixels, over the 0 left of the " +
                                      std::to_string(limits::texturePixels) +
                                      "-pixel budget of all textures\nno dib\nbig.png: Texture couldn't be loaded!\n");
        EXPECT_EQ(levelWidth(over.get(), 0), 0) << "no image";
        EXPECT_EQ(Texture::pixelsHeld(), limits::texturePixels);
    }
    // A texture that goes gives its pixels back, and one loaded again only
    // counts once.
    held.pop_back();
    // Destroying one held texture returns exactly its side * side pixels.
    EXPECT_EQ(Texture::pixelsHeld(), limits::texturePixels - pixels);
    {
        console::Capture capture;
        Texture again("big.png");
        // Loading the same file again into a Texture that already holds it succeeds, and the
        // pixels are still counted once, so the capture stays empty and no budget line appears.
        EXPECT_TRUE(again.load(true, "big.png"));
        EXPECT_EQ(capture.text(), "");
        EXPECT_EQ(levelWidth(again.get(), 0), side);
    }
    held.clear();
    // Once every texture is gone the count returns to its value before the test, which shows that
    // nothing stays charged.
    EXPECT_EQ(Texture::pixelsHeld(), before);
    EXPECT_EQ(testgl::drainErrors(), 0);
}

TEST_F(TextureTest, AnAllocationFailureWhileUploadingLeavesAnEmptyTexture)
{
    // The decoded image comes from the image library; the mipmaps are the
    // game's own and the first of them is 196,608 bytes.
    writeFlat("Textures/flat.png", 512, 512);
    // For the 512 x 512 flat image, the level-1 mipmap is 256 x 256 x 3 = 196,608 bytes, above the
    // 100000 given to FailLargeAllocations.
    const std::uint64_t before = Texture::pixelsHeld();
    const std::size_t refusedBefore = testgl::FailLargeAllocations::refused();
    console::Capture capture;
    {
        std::optional<Texture> texture;
        {
            // The guard covers only the construction; it is gone before the checks and before the
            // reload at the end of the test.
            const testgl::FailLargeAllocations failing(100000);
            texture.emplace("flat.png");
        }
        // The refused count must grow, which shows the load failed because of the refused
        // allocation and not for some other reason.
        EXPECT_GT(testgl::FailLargeAllocations::refused(), refusedBefore) << "the failure was met";
        EXPECT_EQ(capture.text(), "flat.png: out of memory while uploading\nflat.png: Texture couldn't be loaded!\n");
        EXPECT_EQ(levelWidth(texture->get(), 0), 0) << "no image";
        EXPECT_EQ(texture->width, 0);
        EXPECT_EQ(Texture::pixelsHeld(), before) << "a texture without an image holds no pixels";
    }
    testgl::drainErrors();
    // With memory back, the same file loads.
    capture.clear();
    const Texture texture("flat.png");
    EXPECT_EQ(capture.text(), "");
    // Level 1 of a 512-pixel side is 256 wide, so the mipmap chain that failed before is now
    // built.
    EXPECT_EQ(levelWidth(texture.get(), 1), 256);
}

TEST_F(TextureTest, ConstructorFilters)
{
    writeColour("Textures/t.bmp", FIF_BMP, 24);
    struct Case {
        // The filter mode is a std::optional so that one table covers both constructors.
        std::optional<MinFilter> mode;  // none: the one-argument constructor
        GLint minFilter;
    };
    const std::vector<Case> cases = {
        {std::nullopt, GL_LINEAR_MIPMAP_LINEAR},
        {MinFilter::Mipmap, GL_LINEAR_MIPMAP_LINEAR},
        {MinFilter::Linear, GL_LINEAR},
        {MinFilter::Nearest, GL_NEAREST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode ? static_cast<int>(*c.mode) : -1);
        const Texture texture = c.mode ? Texture("t.bmp", *c.mode) : Texture("t.bmp");
        EXPECT_EQ(testgl::texParameter(texture.get(), GL_TEXTURE_MIN_FILTER), c.minFilter);
        EXPECT_EQ(testgl::texParameter(texture.get(), GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        EXPECT_GT(levelWidth(texture.get(), 1), 0) << "mipmaps generated";
    }
}

TEST_F(TextureTest, EachSwitchSettingHasASamplerWithItsMinifyingFilter)
{
    struct Case {
        TextureFilter textureFilter;
        MipmapMode mipmapMode;
        GLint minFilter;
    };
    using F = TextureFilter;
    using M = MipmapMode;
    // TextureFilter picks the GL_LINEAR or GL_NEAREST part of the filter; MipmapMode picks no
    // mipmaps or the _MIPMAP_NEAREST or _MIPMAP_LINEAR variant.
    const std::vector<Case> cases = {
        {F::Linear, M::Off, GL_LINEAR},
        {F::Linear, M::Nearest, GL_LINEAR_MIPMAP_NEAREST},
        {F::Linear, M::Linear, GL_LINEAR_MIPMAP_LINEAR},
        {F::Nearest, M::Off, GL_NEAREST},
        {F::Nearest, M::Nearest, GL_NEAREST_MIPMAP_NEAREST},
        {F::Nearest, M::Linear, GL_NEAREST_MIPMAP_LINEAR},
    };
    // The set checks that each setting has its own sampler; the vector keeps every name so it can
    // be checked after the samplers are destroyed.
    std::set<GLuint> names;
    std::vector<GLuint> released;
    {
        const SwitchSamplers samplers;
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "filter " << static_cast<int>(c.textureFilter) << ", mipmap "
                                              << static_cast<int>(c.mipmapMode));
            // The free function minFilterFor must agree with the parameter stored in the sampler,
            // which is checked below.
            EXPECT_EQ(GLint(minFilterFor(c.textureFilter, c.mipmapMode)), c.minFilter);
            const GLuint sampler = samplers.get(c.textureFilter, c.mipmapMode);
            EXPECT_EQ(glIsSampler(sampler), GL_TRUE);
            names.insert(sampler);
            released.push_back(sampler);
            GLint minFilter = 0, magFilter = 0, wrap = 0;
            glGetSamplerParameteriv(sampler, GL_TEXTURE_MIN_FILTER, &minFilter);
            glGetSamplerParameteriv(sampler, GL_TEXTURE_MAG_FILTER, &magFilter);
            glGetSamplerParameteriv(sampler, GL_TEXTURE_WRAP_S, &wrap);
            EXPECT_EQ(minFilter, c.minFilter);
            EXPECT_EQ(magFilter, GL_LINEAR) << "magnifies as the textures do";
            EXPECT_EQ(wrap, GL_REPEAT) << "repeats as the textures do";
        }
    }
    // Six distinct names for six settings means no two settings share a sampler object.
    EXPECT_EQ(names.size(), cases.size()) << "a sampler of its own for each setting";
    // Leaving the block destroyed the SwitchSamplers, so every sampler it handed out must no
    // longer be a sampler name.
    for (GLuint sampler : released) EXPECT_EQ(glIsSampler(sampler), GL_FALSE) << "released with the set";
    EXPECT_EQ(testgl::drainErrors(), 0);
}
