#include "render/ImageFile.h"

#include "core/FileCheck.h"
#include "core/InputLimits.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <new>

namespace {

using Bitmap = std::unique_ptr<FIBITMAP, FreeImageUnload>;

// Owns a FreeImage memory stream over bytes that outlive it.
struct MemoryStream {
    FIMEMORY* memory;
    explicit MemoryStream(std::string& bytes) :
        memory(FreeImage_OpenMemory(reinterpret_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size())))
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

// The marker segments of a JPEG that make its picture, walked the way the
// decoder walks them: segments by their lengths, the entropy-coded data after
// each start of scan up to the next marker (0xFF followed by anything but a
// stuffed 0 or a restart), bytes that are no marker skipped. Metadata (APP1
// to APP13 and APP15: EXIF, ICC, XMP, ...; comments) is left out, so the
// decoder's metadata readers never see a byte from outside; APP0 (JFIF) and
// APP14 (the colour transform) stay. Counts the scans: each one costs the
// decoder a pass over every pixel. Takes the size from the first frame
// header: the library's own header read starts decoding a progressive JPEG
// and allocates for its whole declared size, so the size is checked here.
struct JpegPicture {
    std::string bytes;
    std::size_t scans = 0;
    bool framed = false;  // a frame header was found
    unsigned width = 0, height = 0;
};
JpegPicture jpegPictureOnly(const std::string& bytes)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    JpegPicture picture;
    std::size_t& scans = picture.scans;
    if (bytes.size() < 2 || byte(0) != 0xFF || byte(1) != 0xD8) return picture;  // the decoder refuses it at once
    std::string& out = picture.bytes;
    out = bytes.substr(0, 2);  // start of image
    std::size_t i = 2;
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
        if (marker == 0xD9) {
            out.append(bytes, i, 2);  // end of image
            break;
        }
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            if (marker != 0x00) out.append(bytes, i, 2);  // markers without a length
            i += 2;
            continue;
        }
        if (i + 3 >= bytes.size()) break;
        const std::size_t end = std::min(bytes.size(), i + 2 + (std::size_t{byte(i + 2)} << 8 | byte(i + 3)));
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && !picture.framed && i + 8 < bytes.size()) {
            picture.framed = true;
            picture.height = unsigned{byte(i + 5)} << 8 | byte(i + 6);
            picture.width = unsigned{byte(i + 7)} << 8 | byte(i + 8);
        }
        const bool metadata = (marker >= 0xE1 && marker <= 0xED) || marker == 0xEF || marker == 0xFE;
        if (!metadata) out.append(bytes, i, end - i);
        i = end;
        if (marker != 0xDA) continue;
        ++scans;
        const std::size_t data = i;
        while (i + 1 < bytes.size() &&
               !(byte(i) == 0xFF && byte(i + 1) != 0x00 && !(byte(i + 1) >= 0xD0 && byte(i + 1) <= 0xD7)))
            ++i;
        if (i + 1 >= bytes.size()) i = bytes.size();  // the data runs to the end of the file
        out.append(bytes, data, i - data);
    }
    return picture;
}

// The chunks of a PNG that make its picture: the header, palette,
// transparency, gamma, image data and end. Metadata chunks (text, compressed
// text, ICC profiles, ...) are left out: each may declare a length of up to
// 2 GB or inflate to far more than its size, and the decoder would allocate
// for it. A chunk that runs past the end of the file ends the copy there.
// Bytes without the PNG signature are returned as they are (the decoder
// refuses them).
std::string pngPictureOnly(const std::string& bytes)
{
    static const std::string signature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.compare(0, signature.size(), signature) != 0) return bytes;
    std::string out = signature;
    std::size_t i = signature.size();
    while (i + 8 <= bytes.size()) {
        std::size_t length = 0;
        for (std::size_t k = 0; k < 4; ++k) length = length << 8 | static_cast<unsigned char>(bytes[i + k]);
        const std::string type = bytes.substr(i + 4, 4);
        if (i + 12 > bytes.size() || length > bytes.size() - i - 12) break;
        if (type == "IHDR" || type == "PLTE" || type == "tRNS" || type == "gAMA" || type == "IDAT" || type == "IEND")
            out.append(bytes, i, 12 + length);
        if (type == "IEND") break;
        i += 12 + length;
    }
    return out;
}

// A BMP whose header, colour masks, palette or pixel data run past the end
// of the file: the decoder reads each of them whole without asking whether
// the read succeeded, and then works on whatever was in its buffer (masks
// cut short gave valgrind's "depends on uninitialised value(s)" in its
// conversion). Each part is found where the decoder looks for it, by the
// size of the info header: 12 (OS/2 1.x: 3-byte palette entries, no masks),
// 40, 52, 56, 108, 124 (Windows: masks after the first 40 bytes for 16, 24
// and 32 bits a pixel, three or four of them) and 64 (OS/2 2.x). Returns the
// reason, or empty when every part is inside the file (also for a header
// size the decoder refuses by itself).
std::string bmpCutShort(const std::string& bytes)
{
    const std::uint64_t size = bytes.size();
    const auto u8 = [&](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(bytes[i])}; };
    const auto u16 = [&](std::size_t i) { return u8(i) | u8(i + 1) << 8; };
    const auto u32 = [&](std::size_t i) { return u16(i) | u16(i + 2) << 16; };
    const auto cut = [&](const char* part, std::uint64_t end) {
        return end <= size ? std::string()
                           : std::string("a BMP cut short: its ") + part + " end past the file's " +
                                 std::to_string(size) + " bytes";
    };
    std::string problem = cut("file header", 18);  // with the info header's size
    if (!problem.empty()) return problem;
    const std::uint64_t headerSize = u32(14);
    const bool core = headerSize == 12;
    const bool os2 = headerSize == 64;
    if (!core && !os2 && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
        headerSize != 124)
        return {};
    const std::uint64_t headerEnd = 14 + headerSize;
    problem = cut("info header", headerEnd);
    if (!problem.empty()) return problem;

    const std::uint64_t bits = core ? u16(24) : u16(28);
    const std::uint64_t compression = core ? 0 : u32(30);
    std::uint64_t masks = 0;
    if (bits == 16 || bits == 24 || bits == 32) {
        if (os2)
            masks = bits == 16 && compression == 3 ? 3 : 0;
        else if (!core)
            masks = compression == 3 ? 3 : compression == 6 ? 4 : headerSize == 52 ? 3 : headerSize >= 56 ? 4 : 0;
    }
    problem = cut("colour masks", 54 + 4 * masks);
    if (masks && !problem.empty()) return problem;

    const std::uint64_t offset = u32(10);
    if (bits <= 8) {
        const std::uint64_t most = std::uint64_t{1} << bits;
        const std::uint64_t used = core || u32(46) == 0 || u32(46) > most ? most : u32(46);
        std::uint64_t entry = core ? 3 : 4;
        if (os2) entry = offset > headerEnd && (offset - headerEnd) / used == 3 ? 3 : 4;
        problem = cut("palette", headerEnd + used * entry);
        if (!problem.empty()) return problem;
    }

    if (compression == 1 || compression == 2) return cut("pixel data", offset + 1);  // run-length coded
    const std::int64_t height =
        core ? static_cast<std::int64_t>(u16(20)) : static_cast<std::int64_t>(static_cast<std::int32_t>(u32(22)));
    const std::uint64_t width =
        core ? u16(18) : static_cast<std::uint64_t>(static_cast<std::int32_t>(u32(18)) < 0 ? 0 : u32(18));
    const std::uint64_t rowBytes = (width * bits + 31) / 32 * 4;
    const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -height : height);
    return cut("pixel data", offset + rowBytes * rows);
}

// What a texture may be: its largest side (GL's or ours, the smaller) and
// the pixels left of the budget for all textures.
struct SizeLimits {
    unsigned side;
    std::uint64_t pixelsLeft;
};

// Why a declared size cannot be taken; empty when it can.
std::string sizeRefusal(unsigned width, unsigned height, const SizeLimits& limits)
{
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width > limits.side || height > limits.side)
        return size + " pixels, over the largest texture side " + std::to_string(limits.side);
    if (std::uint64_t{width} * height > limits.pixelsLeft)
        return size + " pixels, over the " + std::to_string(limits.pixelsLeft) + " left of the " +
               std::to_string(limits::texturePixels) + "-pixel budget of all textures";
    return {};
}

ImageDecode decode(const std::string& path, const SizeLimits& sizeLimits)
{
    std::string bytes;
    const files::ReadResult read = files::readWhole(path, limits::imageBytes, bytes);
    if (read == files::ReadResult::Missing) return failed("no dib");
    if (read != files::ReadResult::Ok) return failed("no dib", files::describe(read, limits::imageBytes));

    FREE_IMAGE_FORMAT fif = FIF_UNKNOWN;
    {
        MemoryStream stream(bytes);
        if (!stream.memory) return failed("no dib");
        fif = FreeImage_GetFileTypeFromMemory(stream.memory, 0);
    }
    if (fif == FIF_UNKNOWN) fif = FreeImage_GetFIFFromFilename(path.c_str());
    if (fif == FIF_UNKNOWN) return failed("fif unknown");
    if (!decodable(fif)) {
        const char* name = FreeImage_GetFormatFromFIF(fif);
        return failed("no dib", std::string(name ? name : "this") + " images are not read, only JPEG, PNG and BMP");
    }

    // Only the picture goes on to the decoder, and what it would cost is
    // known before it is paid: the header alone first.
    std::string picture;
    if (fif == FIF_JPEG) {
        JpegPicture jpeg = jpegPictureOnly(bytes);
        if (!jpeg.framed) return failed("no dib");
        const std::string refusal = sizeRefusal(jpeg.width, jpeg.height, sizeLimits);
        if (!refusal.empty()) return failed("no dib", refusal);
        if (jpeg.scans > limits::jpegScans)
            return failed("no dib", std::to_string(jpeg.scans) + " JPEG scans, over the limit of " +
                                        std::to_string(limits::jpegScans));
        picture = std::move(jpeg.bytes);
    } else if (fif == FIF_PNG) {
        picture = pngPictureOnly(bytes);
    } else {
        const std::string cutShort = bmpCutShort(bytes);
        if (!cutShort.empty()) return failed("no dib", cutShort);
        picture = std::move(bytes);
    }
    MemoryStream pictureStream(picture);
    if (!pictureStream.memory) return failed("no dib");
    {
        const Bitmap header(FreeImage_LoadFromMemory(fif, pictureStream.memory, FIF_LOAD_NOPIXELS));
        if (!header) return failed("no dib");
        const std::string refusal =
            sizeRefusal(FreeImage_GetWidth(header.get()), FreeImage_GetHeight(header.get()), sizeLimits);
        if (!refusal.empty()) return failed("no dib", refusal);
    }

    FreeImage_SeekMemory(pictureStream.memory, 0, SEEK_SET);
    Bitmap image(FreeImage_LoadFromMemory(fif, pictureStream.memory, 0));
    if (!image) return failed("no dib");
    // The pixels must be what the header promised.
    if (!sizeRefusal(FreeImage_GetWidth(image.get()), FreeImage_GetHeight(image.get()), sizeLimits).empty())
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
        const bool alpha = FreeImage_IsTransparent(image.get()) || FreeImage_GetColorType(image.get()) == FIC_RGBALPHA;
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

ImageDecode decodeImage(const std::string& path, int maxSide, std::uint64_t pixelsLeft)
{
    const unsigned ourSide = static_cast<unsigned>(limits::textureSide);
    const SizeLimits sizeLimits{maxSide > 0 ? std::min(static_cast<unsigned>(maxSide), ourSide) : ourSide, pixelsLeft};
    try {
        return decode(path, sizeLimits);
    } catch (const std::bad_alloc&) {
        return failed("no dib", "out of memory while decoding");
    } catch (const std::exception&) {
        return failed("no dib");
    }
}
