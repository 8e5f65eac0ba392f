#include "render/Texture.h"

#include "core/Console.h"
#include "core/InputLimits.h"
#include "render/ImageFile.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

namespace {

std::uint64_t& heldByAll()
{
    static std::uint64_t pixels = 0;
    return pixels;
}

#if FREEIMAGE_COLORORDER == FREEIMAGE_COLORORDER_BGR
constexpr GLenum format24 = GL_BGR;
constexpr GLenum format32 = GL_BGRA;
#else
constexpr GLenum format24 = GL_RGB;
constexpr GLenum format32 = GL_RGBA;
#endif

// The next smaller mipmap level of an 8-bit-per-channel image: each texel is
// the rounded mean of the 2 x 2 texels under it (three in a row or column
// where an odd size leaves one over). Rows of src are pitch bytes apart; the
// result is tightly packed, max(1, width / 2) x max(1, height / 2).
std::vector<unsigned char> halved(const unsigned char* src, int width, int height, std::size_t pitch, int channels,
                                  int& newWidth, int& newHeight)
{
    newWidth = std::max(1, width / 2);
    newHeight = std::max(1, height / 2);
    const auto bytes = static_cast<std::size_t>(channels);
    std::vector<unsigned char> dst(static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight) * bytes);
    unsigned sums[4];
    for (int y = 0; y < newHeight; ++y) {
        const int y0 = y * height / newHeight, y1 = (y + 1) * height / newHeight;
        for (int x = 0; x < newWidth; ++x) {
            const int x0 = x * width / newWidth, x1 = (x + 1) * width / newWidth;
            std::fill(sums, sums + 4, 0u);
            for (int sy = y0; sy < y1; ++sy) {
                const unsigned char* row = src + static_cast<std::size_t>(sy) * pitch;
                for (int sx = x0; sx < x1; ++sx)
                    for (std::size_t c = 0; c < bytes; ++c) sums[c] += row[static_cast<std::size_t>(sx) * bytes + c];
            }
            const auto count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            unsigned char* out =
                &dst[(static_cast<std::size_t>(y) * static_cast<std::size_t>(newWidth) + static_cast<std::size_t>(x)) *
                     bytes];
            for (std::size_t c = 0; c < bytes; ++c) out[c] = static_cast<unsigned char>((sums[c] + count / 2) / count);
        }
    }
    return dst;
}

// Uploads levels 1 and up of the texture bound on the active unit, built on
// the CPU from level 0. A software GL would compile a blit program for every
// new image layout to do this, which costs far more than the averaging.
void uploadMipmaps(const unsigned char* level0, int width, int height, std::size_t pitch, int channels,
                   GLint internalFormat, GLenum pixelFormat)
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<unsigned char> level;
    const unsigned char* src = level0;
    for (GLint l = 1; width > 1 || height > 1; ++l) {
        int w = 0, h = 0;
        std::vector<unsigned char> next = halved(src, width, height, pitch, channels, w, h);
        glTexImage2D(GL_TEXTURE_2D, l, internalFormat, w, h, 0, pixelFormat, GL_UNSIGNED_BYTE, next.data());
        level = std::move(next);
        src = level.data();
        width = w;
        height = h;
        pitch = static_cast<std::size_t>(w) * static_cast<std::size_t>(channels);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

}  // namespace

Texture::Texture(const std::string& file) : Texture(file, MinFilter::Mipmap) {}

Texture::Texture(const std::string& file, MinFilter minFilter) : name_(gl::newTexture())
{
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name_.get());
    if (!load(true, file)) console::line(file + ": Texture couldn't be loaded!");
    // load has built the mipmaps already.
    const GLint filter = minFilter == MinFilter::Mipmap   ? GL_LINEAR_MIPMAP_LINEAR
                         : minFilter == MinFilter::Linear ? GL_LINEAR
                                                          : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

Texture::~Texture() { heldByAll() -= pixels_; }

std::uint64_t Texture::pixelsHeld() { return heldByAll(); }

bool Texture::load(bool generateMipmaps, const std::string& file)
{
    heldByAll() -= pixels_;  // a texture loaded again gives back what it held
    pixels_ = 0;
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    const std::uint64_t held = heldByAll();
    const ImageDecode decoded =
        decodeImage("Textures/" + file, maxSide, held < limits::texturePixels ? limits::texturePixels - held : 0);
    if (!decoded.reason.empty()) console::line(file + ": " + decoded.reason);
    if (decoded.failureLine) console::line(decoded.failureLine);
    if (!decoded.ok) return false;

    const DecodedImage& image = decoded.image;
    width = image.width;
    height = image.height;
    bitsPerPixel = image.bitsPerPixel;
    GLint internalFormat = GL_RGB;
    if (bitsPerPixel == 8) {
        pixelFormat = GL_LUMINANCE;
    } else if (bitsPerPixel == 32) {
        pixelFormat = format32;
        internalFormat = GL_RGBA;
    } else {
        pixelFormat = format24;
    }

    // FreeImage pads every row to a multiple of four bytes, bottom row first.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, pixelFormat, GL_UNSIGNED_BYTE, image.bits);
    try {
        if (generateMipmaps)
            uploadMipmaps(image.bits, width, height, image.pitch, bitsPerPixel / 8, internalFormat, pixelFormat);
    } catch (const std::bad_alloc&) {
        // As for an image that cannot be decoded: the texture stays without one.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, 0, 0, 0, pixelFormat, GL_UNSIGNED_BYTE, nullptr);
        width = height = 0;
        console::line(file + ": out of memory while uploading");
        return false;
    }
    pixels_ = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    heldByAll() += pixels_;
    return true;
}

GLenum minFilterFor(TextureFilter filter, MipmapMode mipmap)
{
    const bool linear = filter == TextureFilter::Linear;
    switch (mipmap) {
    case MipmapMode::Nearest: return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    case MipmapMode::Linear: return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    case MipmapMode::Off: break;
    }
    return linear ? GL_LINEAR : GL_NEAREST;
}

namespace {
std::size_t samplerIndex(TextureFilter filter, MipmapMode mipmap)
{
    return static_cast<std::size_t>(filter) * 3 + static_cast<std::size_t>(mipmap);
}
}  // namespace

SwitchSamplers::SwitchSamplers()
{
    for (TextureFilter filter : {TextureFilter::Nearest, TextureFilter::Linear})
        for (MipmapMode mipmap : {MipmapMode::Off, MipmapMode::Nearest, MipmapMode::Linear}) {
            gl::Sampler& sampler = samplers_[samplerIndex(filter, mipmap)];
            sampler = gl::newSampler();
            const GLuint name = sampler.get();
            glSamplerParameteri(name, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilterFor(filter, mipmap)));
            glSamplerParameteri(name, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        }
}

GLuint SwitchSamplers::get(TextureFilter filter, MipmapMode mipmap) const
{
    return samplers_[samplerIndex(filter, mipmap)].get();
}
