#include "render/ImageFile.h"

#include "core/FileCheck.h"
#include "core/InputLimits.h"

#include <cstdint>
#include <exception>
#include <new>

namespace {

using Bitmap = std::unique_ptr<FIBITMAP, FreeImageUnload>;

// Owns a FreeImage memory stream over bytes that outlive it.
struct MemoryStream {
    FIMEMORY* memory;
    explicit MemoryStream(std::string& bytes)
        : memory(FreeImage_OpenMemory(reinterpret_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size())))
    {
    }
    ~MemoryStream()
    {
        if (memory) FreeImage_CloseMemory(memory);
    }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;
};

// The formats our pictures come in. Every other decoder FreeImage has stays
// out of reach, whatever a file's name or content says.
bool decodable(FREE_IMAGE_FORMAT fif) { return fif == FIF_JPEG || fif == FIF_PNG || fif == FIF_BMP; }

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

ImageDecode failed(const char* line, std::string reason = {})
{
    ImageDecode result;
    result.failureLine = line;
    result.reason = std::move(reason);
    return result;
}

// The number of scans in a JPEG, counted the way the decoder walks the file:
// marker segments by their lengths, the entropy-coded data after each start
// of scan up to the next marker (0xFF followed by anything but a stuffed 0 or
// a restart), and bytes that are no marker skipped. Each scan costs the
// decoder a pass over every pixel.
std::size_t jpegScans(const std::string& bytes)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    std::size_t scans = 0;
    std::size_t i = 2;  // after the start-of-image marker
    while (i + 1 < bytes.size()) {
        if (byte(i) != 0xFF) {
            ++i;  // not a marker: the decoder skips it too
            continue;
        }
        const unsigned char marker = byte(i + 1);
        if (marker == 0xFF) {
            ++i;  // fill byte
            continue;
        }
        if (marker == 0xD9) break;  // end of image
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            i += 2;  // markers without a length
            continue;
        }
        if (i + 3 >= bytes.size()) break;
        const std::size_t length = std::size_t{byte(i + 2)} << 8 | byte(i + 3);
        i += 2 + length;
        if (marker != 0xDA) continue;
        ++scans;
        while (i + 1 < bytes.size() &&
               !(byte(i) == 0xFF && byte(i + 1) != 0x00 && !(byte(i + 1) >= 0xD0 && byte(i + 1) <= 0xD7)))
            ++i;
    }
    return scans;
}

// Why a declared size cannot be taken; empty when it can.
std::string sizeRefusal(unsigned width, unsigned height, int maxSide)
{
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (maxSide > 0 && (width > static_cast<unsigned>(maxSide) || height > static_cast<unsigned>(maxSide)))
        return size + " pixels, over the largest texture side " + std::to_string(maxSide);
    if (std::uint64_t{width} * height > limits::imagePixels)
        return size + " pixels, over the " + std::to_string(limits::imagePixels) + "-pixel budget";
    return {};
}

ImageDecode decode(const std::string& path, int maxSide)
{
    std::string bytes;
    const files::ReadResult read = files::readWhole(path, limits::imageBytes, bytes);
    if (read == files::ReadResult::Missing) return failed("no dib");
    if (read != files::ReadResult::Ok) return failed("no dib", files::describe(read, limits::imageBytes));

    MemoryStream stream(bytes);
    if (!stream.memory) return failed("no dib");
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileTypeFromMemory(stream.memory, 0);
    if (fif == FIF_UNKNOWN) fif = FreeImage_GetFIFFromFilename(path.c_str());
    if (fif == FIF_UNKNOWN) return failed("fif unknown");
    if (!decodable(fif)) {
        const char* name = FreeImage_GetFormatFromFIF(fif);
        return failed("no dib", std::string(name ? name : "this") + " images are not read, only JPEG, PNG and BMP");
    }

    // The header alone first: what the image would cost is known before it is paid.
    if (fif == FIF_JPEG) {
        const std::size_t scans = jpegScans(bytes);
        if (scans > limits::jpegScans)
            return failed("no dib", std::to_string(scans) + " JPEG scans, over the limit of " +
                                        std::to_string(limits::jpegScans));
    }
    {
        FreeImage_SeekMemory(stream.memory, 0, SEEK_SET);
        const Bitmap header(FreeImage_LoadFromMemory(fif, stream.memory, FIF_LOAD_NOPIXELS));
        if (!header) return failed("no dib");
        const std::string refusal = sizeRefusal(FreeImage_GetWidth(header.get()), FreeImage_GetHeight(header.get()), maxSide);
        if (!refusal.empty()) return failed("no dib", refusal);
    }

    FreeImage_SeekMemory(stream.memory, 0, SEEK_SET);
    Bitmap image(FreeImage_LoadFromMemory(fif, stream.memory, 0));
    if (!image) return failed("no dib");
    // The pixels must be what the header promised.
    if (!sizeRefusal(FreeImage_GetWidth(image.get()), FreeImage_GetHeight(image.get()), maxSide).empty())
        return failed("no dib");

    // Anything but 8-bit grey, 24-bit and 32-bit (palettes, 1/4/16/48/64-bit)
    // is converted first, so the upload never reads pixels in a layout it
    // does not describe. Images with alpha keep it; the rest become 24-bit.
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(image.get());
    if (type != FIT_BITMAP && type != FIT_RGB16 && type != FIT_RGBA16) {
        image.reset(FreeImage_ConvertToStandardType(image.get(), TRUE));  // 16-bit grey, float images
        if (!image) return failed(nullptr, "unsupported pixel layout");
    }
    if (!isPlainGrey(image.get()) && !isPlainColour(image.get())) {
        const bool alpha =
            FreeImage_IsTransparent(image.get()) || FreeImage_GetColorType(image.get()) == FIC_RGBALPHA;
        image.reset(alpha ? FreeImage_ConvertTo32Bits(image.get()) : FreeImage_ConvertTo24Bits(image.get()));
        if (!image) return failed(nullptr, "unsupported pixel layout");
    }

    ImageDecode result;
    DecodedImage& out = result.image;
    out.bits = FreeImage_GetBits(image.get());
    out.width = static_cast<int>(FreeImage_GetWidth(image.get()));
    out.height = static_cast<int>(FreeImage_GetHeight(image.get()));
    out.bitsPerPixel = static_cast<int>(FreeImage_GetBPP(image.get()));
    out.pitch = FreeImage_GetPitch(image.get());
    out.dib = std::move(image);
    if (out.bits == nullptr || out.width == 0 || out.height == 0)
        return failed("data is NULL or width = 0 or height = 0");
    result.ok = true;
    return result;
}

}  // namespace

ImageDecode decodeImage(const std::string& path, int maxSide)
{
    try {
        return decode(path, maxSide);
    } catch (const std::bad_alloc&) {
        return failed("no dib", "out of memory while decoding");
    } catch (const std::exception&) {
        return failed("no dib");
    }
}
