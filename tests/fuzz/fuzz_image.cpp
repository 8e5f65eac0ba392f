// libFuzzer target for the texture decoder: any bytes at all, in a file named
// like our textures (.jpg), either decode to an image the upload can read
// whole, within the size limits, or fail with a line to print. A crash, a
// hang, an uncaught exception or memory past libFuzzer's limits is a finding.
// Built and run by scripts/fuzz-image.sh.

#include "core/InputLimits.h"
#include "render/ImageFile.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// llvmpipe's largest texture side, the one the game gets under Xvfb.
constexpr int maxSide = 16384;

std::string imagePath;
volatile unsigned pixelSink;  // keeps the reads of every row

[[noreturn]] void fault(const char* what)
{
    std::fprintf(stderr, "image decoder fault: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    pattern += "/talvix-fuzz-image-XXXXXX.jpg";
    const int fd = mkstemps(pattern.data(), 4);
    if (fd < 0) fault("no temporary file");
    close(fd);
    imagePath = pattern;
    std::atexit([] { std::remove(imagePath.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* f = std::fopen(imagePath.c_str(), "wb");
    if (!f) fault("cannot write the temporary file");
    if (size && std::fwrite(data, 1, size, f) != size) fault("short write");
    std::fclose(f);

    const ImageDecode decoded = decodeImage(imagePath, maxSide);
    if (!decoded.ok) {
        if (!decoded.failureLine && decoded.reason.empty()) fault("a failed load has no line to print");
        return 0;
    }
    const DecodedImage& image = decoded.image;
    if (image.width < 1 || image.height < 1 || image.width > limits::textureSide || image.height > limits::textureSide)
        fault("size outside 1..limits::textureSide");
    if (image.bitsPerPixel != 8 && image.bitsPerPixel != 24 && image.bitsPerPixel != 32)
        fault("a layout the upload does not describe");
    const std::size_t rowBytes = std::size_t(image.width) * std::size_t(image.bitsPerPixel / 8);
    if (!image.bits || image.pitch < rowBytes || image.pitch % 4 != 0) fault("rows the upload would misread");
    // The upload reads every row up to its last pixel: so does this, under
    // AddressSanitizer.
    unsigned sum = 0;
    for (int y = 0; y < image.height; ++y) {
        const unsigned char* row = image.bits + std::size_t(y) * image.pitch;
        sum += row[0] + row[rowBytes - 1];
    }
    pixelSink = sum;
    return 0;
}
