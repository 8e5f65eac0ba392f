#pragma once
// Decoding a texture image from a file, without GL: the half of texture
// loading that reads bytes from outside, kept apart so it can be fuzzed.
//
// Only a regular file of at most limits::imageBytes is read. The format is
// told from the content (else from the name's extension) and only the formats
// our pictures come in are decoded: JPEG and PNG, and BMP. Only the parts of
// a JPEG or PNG that make the picture reach the decoder (no metadata), and a
// JPEG of more than limits::jpegScans scans is refused, and so is a BMP
// whose header, colour masks, palette or pixel data run past its end. The declared size
// is read first (a JPEG's from its frame header, by our own walk); a side
// over maxSide or limits::textureSide, or more pixels than the caller has
// left of limits::texturePixels, is refused before any pixel is decoded.
// An allocation
// that fails while decoding is a failed load, not the end of the game.

#include "core/InputLimits.h"

#include <FreeImage.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct FreeImageUnload {
    void operator()(FIBITMAP* dib) const { FreeImage_Unload(dib); }
};

// A decoded image ready for upload: 8-bit grey, 24-bit colour or 32-bit
// colour with alpha, rows bottom first, each padded to a multiple of 4 bytes.
struct DecodedImage {
    std::unique_ptr<FIBITMAP, FreeImageUnload> dib;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;   // 8, 24 or 32
    std::size_t pitch = 0;  // bytes from one row to the next
    const unsigned char* bits = nullptr;
};

struct ImageDecode {
    bool ok = false;
    DecodedImage image;                 // filled when ok
    std::string reason;                 // why the file was refused, for "<file>: <reason>"; may be empty
    const char* failureLine = nullptr;  // "fif unknown", "no dib" or "data is NULL ..."; may be null
};

// Reads and decodes the image at path. maxSide is GL's largest texture side;
// pixelsLeft is what the textures already held leave of limits::texturePixels.
ImageDecode decodeImage(const std::string& path, int maxSide, std::uint64_t pixelsLeft = limits::texturePixels);
