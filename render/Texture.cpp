#include "render/Texture.h"

#include "app/Console.h"

#include <FreeImage.h>

namespace {

#if FREEIMAGE_COLORORDER == FREEIMAGE_COLORORDER_BGR
constexpr GLenum format24 = GL_BGR;
constexpr GLenum format32 = GL_BGRA;
#else
constexpr GLenum format24 = GL_RGB;
constexpr GLenum format32 = GL_RGBA;
#endif

// Owns one FreeImage bitmap.
struct Bitmap {
    FIBITMAP* dib = nullptr;
    explicit Bitmap(FIBITMAP* d) : dib(d) {}
    ~Bitmap()
    {
        if (dib) FreeImage_Unload(dib);
    }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    void replace(FIBITMAP* d)
    {
        if (dib) FreeImage_Unload(dib);
        dib = d;
    }
};

bool isPlainGrey(FIBITMAP* dib)
{
    return FreeImage_GetImageType(dib) == FIT_BITMAP && FreeImage_GetBPP(dib) == 8 &&
           FreeImage_GetColorType(dib) == FIC_MINISBLACK;
}

bool isPlainColour(FIBITMAP* dib)
{
    const unsigned bpp = FreeImage_GetBPP(dib);
    return FreeImage_GetImageType(dib) == FIT_BITMAP && (bpp == 24 || bpp == 32);
}

}  // namespace

Texture::Texture(const std::string& file)
{
    glGenTextures(1, &id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, id);
    if (!load(true, file)) console::line(file + ": Texture couldn't be loaded!");
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

Texture::Texture(const std::string& file, const std::string& filterMode)
{
    glGenTextures(1, &id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, id);
    const bool loaded = load(true, file);
    if (!loaded) console::line(file + ": Texture couldn't be loaded!");
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    if (filterMode == "mipmap") glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    if (filterMode == "linear") glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    if (filterMode == "nearest") glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (loaded) glGenerateMipmap(GL_TEXTURE_2D);
}

Texture::~Texture() { gl::deleteTexture(id); }

bool Texture::load(bool generateMipmaps, const std::string& file)
{
    const std::string path = "Textures/" + file;

    FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(path.c_str(), 0);
    if (fif == FIF_UNKNOWN) fif = FreeImage_GetFIFFromFilename(path.c_str());
    if (fif == FIF_UNKNOWN) {
        console::line("fif unknown");
        return false;
    }
    if (!FreeImage_FIFSupportsReading(fif)) {
        console::line("no dib");
        return false;
    }
    Bitmap image(FreeImage_Load(fif, path.c_str(), 0));
    if (!image.dib) {
        console::line("no dib");
        return false;
    }

    // Anything but 8-bit grey, 24-bit and 32-bit (palettes, 1/4/16/48/64-bit)
    // is converted first, so the upload never reads pixels in a layout it
    // does not describe. Images with alpha keep it; the rest become 24-bit.
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(image.dib);
    if (type != FIT_BITMAP && type != FIT_RGB16 && type != FIT_RGBA16) {
        image.replace(FreeImage_ConvertToStandardType(image.dib, TRUE));  // 16-bit grey, float images
        if (!image.dib) {
            console::line(file + ": unsupported pixel layout");
            return false;
        }
    }
    if (!isPlainGrey(image.dib) && !isPlainColour(image.dib)) {
        const bool alpha = FreeImage_IsTransparent(image.dib) || FreeImage_GetColorType(image.dib) == FIC_RGBALPHA;
        image.replace(alpha ? FreeImage_ConvertTo32Bits(image.dib) : FreeImage_ConvertTo24Bits(image.dib));
        if (!image.dib) {
            console::line(file + ": unsupported pixel layout");
            return false;
        }
    }

    BYTE* bits = FreeImage_GetBits(image.dib);
    width = static_cast<int>(FreeImage_GetWidth(image.dib));
    height = static_cast<int>(FreeImage_GetHeight(image.dib));
    bitsPerPixel = static_cast<int>(FreeImage_GetBPP(image.dib));
    if (bits == nullptr || width == 0 || height == 0) {
        console::line("data is NULL or width = 0 or height = 0");
        return false;
    }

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
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, pixelFormat, GL_UNSIGNED_BYTE, bits);
    if (generateMipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return true;
}

void Texture::bind(int textureFilter, int mipmapMode) const
{
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilterFor(textureFilter, mipmapMode)));
}

GLenum minFilterFor(int textureFilter, int mipmapMode)
{
    const bool linear = textureFilter != 0;
    switch (mipmapMode) {
    case 1:
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    case 2:
        return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    default:
        return linear ? GL_LINEAR : GL_NEAREST;
    }
}
