#pragma once
// One 2D GL texture from an image in Textures/ (decoded by render/ImageFile).
// 24-bit images upload as BGR, 8-bit as luminance, 32-bit as BGRA with alpha.
// A file that cannot be read prints its lines and leaves an empty texture.
// Every texture alive counts its pixels against limits::texturePixels; one
// that would go over it is refused before it is decoded.

#include "core/FrameView.h"
#include "render/Gl.h"
#include "render/GlName.h"

#include <array>
#include <cstdint>
#include <string>

class Texture {
public:
    explicit Texture(const std::string& file);  // trilinear mipmapped
    Texture(const std::string& file, MinFilter minFilter);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Loads Textures/<file> into the texture bound on the active unit. An
    // allocation that fails while uploading leaves it without an image and
    // prints "<file>: out of memory while uploading".
    bool load(bool generateMipmaps, const std::string& file);

    // Pixels of the images all textures alive hold.
    static std::uint64_t pixelsHeld();

    GLuint get() const { return name_.get(); }
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    GLenum pixelFormat = 0;

private:
    gl::TextureName name_;
    std::uint64_t pixels_ = 0;  // counted in pixelsHeld()
};

// The minifying filter of the two texture switches.
GLenum minFilterFor(TextureFilter filter, MipmapMode mipmap);

// One sampler object for each setting of the texture switches, made once:
// minifying as minFilterFor says, magnifying linearly and repeating as the
// textures do. Bound on a texture's unit, it overrides the texture's own
// sampling for as long as it stays bound, so a texture drawn through it keeps
// its own filter for every other use.
class SwitchSamplers {
public:
    SwitchSamplers();

    GLuint get(TextureFilter filter, MipmapMode mipmap) const;

private:
    std::array<gl::Sampler, 6> samplers_;  // by filter, then by mipmap mode
};
