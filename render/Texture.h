#pragma once
// One 2D GL texture from an image in Textures/ (read with FreeImage).
// 24-bit images upload as BGR, 8-bit as luminance, 32-bit as BGRA with alpha.
// A file that cannot be read prints its lines and leaves an empty texture.

#include "render/Gl.h"

#include <string>

class Texture {
public:
    explicit Texture(const std::string& file);  // trilinear mipmapped
    // filterMode "mipmap", "linear" or "nearest" picks the minifying filter; anything else nearest.
    Texture(const std::string& file, const std::string& filterMode);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Loads Textures/<file> into the texture bound on the active unit.
    bool load(bool generateMipmaps, const std::string& file);

    // Unit 0, binds, and sets the minifying filter from the texture-filter
    // (1 linear, 0 nearest) and mipmap (2 linear, 1 nearest, 0 off) modes.
    void bind(int textureFilter, int mipmapMode) const;

    GLuint id = 0;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    GLenum pixelFormat = 0;
};

// Minifying filter chosen by bind.
GLenum minFilterFor(int textureFilter, int mipmapMode);
