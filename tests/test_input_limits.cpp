// Hostile and broken input files, without GL: the reader that takes only
// regular files of bounded size, and the texture decoder's refusals. Each
// refusal must come before the cost: no blocking open, no giant read, no
// decode of a picture larger than the limits.

#include "core/Console.h"
#include "core/FileCheck.h"
#include "core/InputLimits.h"
#include "render/ImageFile.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

class InputFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "talvix-input-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path dir_;
};

TEST_F(InputFiles, OnlyRegularFilesUpToTheLimitAreReadWhole)
{
    constexpr std::size_t limit = 100;
    write("small", "abc\n\0def"s);
    write("exact", std::string(limit, 'x'));
    write("over", std::string(limit + 1, 'x'));
    write("empty", "");
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    fs::create_directory(path("dir"));
    fs::create_symlink("/dev/zero", path("zero"));
    fs::create_symlink(path("nowhere"), path("dangling"));
    fs::create_symlink(path("loop"), path("loop"));
    // 100 MB that takes no disk: refused by its size, never read.
    {
        std::ofstream(path("sparse"));
    }
    ASSERT_EQ(truncate(path("sparse").c_str(), 100 << 20), 0);

    using files::ReadResult;
    struct Case {
        std::string name;
        ReadResult result;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"small", ReadResult::Ok, "abc\n\0def"s},
        {"exact", ReadResult::Ok, std::string(limit, 'x')},
        {"empty", ReadResult::Ok, ""},
        {"over", ReadResult::TooLarge, ""},
        {"sparse", ReadResult::TooLarge, ""},
        {"fifo", ReadResult::NotRegular, ""},
        {"dir", ReadResult::NotRegular, ""},
        {"zero", ReadResult::NotRegular, ""},
        {"missing", ReadResult::Missing, ""},
        {"dangling", ReadResult::Missing, ""},
        {"loop", ReadResult::Missing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = "left over";
        EXPECT_EQ(files::readWhole(path(c.name), limit, bytes), c.result);
        EXPECT_EQ(bytes, c.bytes);
    }
    EXPECT_EQ(files::describe(ReadResult::TooLarge, limit), "larger than 100 bytes");
    EXPECT_EQ(files::describe(ReadResult::NotRegular, limit), "not a regular file");
}

TEST(LongestLine, CountsBytesBetweenLineEnds)
{
    EXPECT_EQ(files::longestLine(""), 0u);
    EXPECT_EQ(files::longestLine("abc"), 3u);
    EXPECT_EQ(files::longestLine("ab\nabcd\n"), 4u);
    EXPECT_EQ(files::longestLine("\n\n12345"), 5u);
    EXPECT_EQ(files::longestLine("a\r\nb"), 1u);
    EXPECT_EQ(files::longestLine("abc\rde\rf"), 3u);  // classic Mac line ends
    EXPECT_EQ(files::longestLine(std::string(5000, 'x') + "\r"), 5000u);
}

// In a child with some of descriptors 0..2 closed: after the call each of them
// is open, the ones that were closed on /dev/null and the others untouched, and
// the next file opened gets a descriptor above 2.
TEST(StandardStreams, ClosedOnesAreOpenedOnDevNull)
{
    struct stat devNull {};
    ASSERT_EQ(stat("/dev/null", &devNull), 0);
    for (int closedMask = 1; closedMask < 8; ++closedMask) {
        SCOPED_TRACE("closed: " + std::to_string(closedMask));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Descriptors left open point at a pipe-free temporary file, so
            // they can be told from /dev/null.
            const int file = open("/tmp", O_TMPFILE | O_RDWR, 0600);
            if (file < 0) _exit(10);
            for (int fd = 0; fd <= 2; ++fd) {
                if (closedMask & (1 << fd))
                    close(fd);
                else
                    dup2(file, fd);
            }
            if (file > 2) close(file);
            console::keepStandardStreamsOpen();
            for (int fd = 0; fd <= 2; ++fd) {
                struct stat info {};
                if (fstat(fd, &info) != 0) _exit(20 + fd);
                const bool isNull = S_ISCHR(info.st_mode) && info.st_rdev == devNull.st_rdev;
                if (isNull != bool(closedMask & (1 << fd))) _exit(30 + fd);
            }
            const int next = open("/dev/null", O_RDONLY);
            _exit(next > 2 ? 0 : 40);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no file; 2x: descriptor x closed; 3x: x on the wrong file; 40: "
                                             "the next file got a standard descriptor";
    }
}

// Images made with FreeImage; a flat colour keeps even big ones small on disk.
void save(const std::string& path, FREE_IMAGE_FORMAT format, unsigned width, unsigned height, int flags = 0)
{
    FIBITMAP* dib = FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 24);
    ASSERT_NE(dib, nullptr);
    RGBQUAD colour{40, 120, 200, 0};
    FreeImage_FillBackground(dib, &colour, 0);
    ASSERT_TRUE(FreeImage_Save(format, dib, path.c_str(), flags)) << path;
    FreeImage_Unload(dib);
}

// Byte offsets of a JPEG's marker segments: (start, end) of each start of
// scan with its entropy-coded data, and the end-of-image marker.
struct JpegLayout {
    std::size_t frame = 0;  // the start-of-frame marker
    std::size_t lastScan = 0, lastScanEnd = 0;
};
JpegLayout layoutOf(const std::string& jpeg)
{
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(jpeg[i]); };
    JpegLayout layout;
    std::size_t i = 2;
    while (i + 3 < jpeg.size() && at(i + 1) != 0xD9) {
        const unsigned char marker = at(i + 1);
        const std::size_t next = i + 2 + (std::size_t{at(i + 2)} << 8 | at(i + 3));
        if (marker >= 0xC0 && marker <= 0xC2) layout.frame = i;
        if (marker != 0xDA) {
            i = next;
            continue;
        }
        std::size_t end = next;
        while (!(at(end) == 0xFF && at(end + 1) != 0 && !(at(end + 1) >= 0xD0 && at(end + 1) <= 0xD7))) ++end;
        layout.lastScan = i;
        layout.lastScanEnd = i = end;
    }
    return layout;
}

TEST_F(InputFiles, ImagesOverALimitOrInAFormatWeDoNotShipAreRefusedBeforeDecoding)
{
    constexpr int maxSide = 16384;
    // What our pictures are: JPEG, PNG (and BMP), named .jpg whatever they hold.
    save(path("jpeg.jpg"), FIF_JPEG, 64, 48);
    save(path("png.jpg"), FIF_PNG, 64, 48);
    save(path("bmp.jpg"), FIF_BMP, 64, 48);
    constexpr unsigned side = limits::textureSide;
    save(path("side.png"), FIF_PNG, side, side);
    save(path("long.png"), FIF_PNG, side, 1);
    // Other decoders FreeImage has, under our textures' name.
    save(path("tiff.jpg"), FIF_TIFF, 64, 48);
    save(path("targa.jpg"), FIF_TARGA, 64, 48);
    save(path("xpm.jpg"), FIF_XPM, 64, 48);
    // Sizes over the limits, declared or real.
    save(path("overSide.png"), FIF_PNG, side + 1, 1);
    save(path("overSideJpeg.jpg"), FIF_JPEG, 1, side + 1);
    std::string bomb = read("jpeg.jpg");  // a 64 x 48 JPEG whose header says 60000 x 60000
    const std::size_t frame = layoutOf(bomb).frame;
    bomb[frame + 5] = bomb[frame + 7] = char(60000 >> 8);
    bomb[frame + 6] = bomb[frame + 8] = char(60000 & 0xFF);
    write("bomb.jpg", bomb);
    // The same as a progressive JPEG: the library's own header read would
    // allocate for all of it (3.5 GB at 20051 x 29778).
    std::string progressiveBomb = (save(path("p.jpg"), FIF_JPEG, 64, 48, JPEG_PROGRESSIVE), read("p.jpg"));
    const std::size_t progressiveFrame = layoutOf(progressiveBomb).frame;
    progressiveBomb[progressiveFrame + 5] = progressiveBomb[progressiveFrame + 7] = char(60000 >> 8);
    progressiveBomb[progressiveFrame + 6] = progressiveBomb[progressiveFrame + 8] = char(60000 & 0xFF);
    write("progressiveBomb.jpg", progressiveBomb);
    // A progressive JPEG whose last scan comes 40 times over.
    save(path("progressive.jpg"), FIF_JPEG, 64, 48, JPEG_PROGRESSIVE);
    std::string scans = read("progressive.jpg");
    const JpegLayout layout = layoutOf(scans);
    const std::string lastScan = scans.substr(layout.lastScan, layout.lastScanEnd - layout.lastScan);
    for (int i = 0; i < 40; ++i) scans.insert(layout.lastScanEnd, lastScan);
    write("scans.jpg", scans);
    // Files that are no regular file of a sane size.
    write("big.jpg", read("jpeg.jpg"));
    ASSERT_EQ(truncate(path("big.jpg").c_str(), static_cast<off_t>(limits::imageBytes) + 1), 0);
    ASSERT_EQ(mkfifo(path("fifo.jpg").c_str(), 0600), 0);

    struct Case {
        std::string file;
        bool ok;
        std::string reason;
        std::string line;
    };
    const std::string notOurs = " images are not read, only JPEG, PNG and BMP";
    const std::vector<Case> cases = {
        {"jpeg.jpg", true, "", ""},
        {"png.jpg", true, "", ""},
        {"bmp.jpg", true, "", ""},
        {"side.png", true, "", ""},
        {"long.png", true, "", ""},
        {"progressive.jpg", true, "", ""},
        {"tiff.jpg", false, "TIFF" + notOurs, "no dib"},
        {"targa.jpg", false, "TARGA" + notOurs, "no dib"},
        {"xpm.jpg", false, "XPM" + notOurs, "no dib"},
        {"overSide.png", false, "2049 x 1 pixels, over the largest texture side 2048", "no dib"},
        {"overSideJpeg.jpg", false, "1 x 2049 pixels, over the largest texture side 2048", "no dib"},
        {"bomb.jpg", false, "60000 x 60000 pixels, over the largest texture side 2048", "no dib"},
        {"progressiveBomb.jpg", false, "60000 x 60000 pixels, over the largest texture side 2048", "no dib"},
        {"scans.jpg", false, "", "no dib"},
        {"big.jpg", false, "larger than " + std::to_string(limits::imageBytes) + " bytes", "no dib"},
        {"fifo.jpg", false, "not a regular file", "no dib"},
        {"missing.jpg", false, "", "no dib"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ImageDecode d = decodeImage(path(c.file), maxSide);
        EXPECT_EQ(d.ok, c.ok);
        if (c.file == "scans.jpg")
            EXPECT_NE(d.reason.find(" JPEG scans, over the limit of 32"), std::string::npos) << d.reason;
        else
            EXPECT_EQ(d.reason, c.reason);
        EXPECT_EQ(d.failureLine ? d.failureLine : "", c.line);
        if (c.ok) {
            EXPECT_NE(d.image.bits, nullptr);
            EXPECT_EQ(d.image.bitsPerPixel, 24);
        }
    }

    // A GL whose largest texture is smaller than ours sets the side; the
    // pixels the other textures leave of the budget set the size.
    struct Limited {
        std::string file;
        int maxSide;
        std::uint64_t pixelsLeft;
        std::string reason;  // empty: decoded
    };
    const std::uint64_t all = std::uint64_t{side} * side;
    const std::string budget =
        " left of the " + std::to_string(limits::texturePixels) + "-pixel budget of all textures";
    const std::vector<Limited> limited = {
        {"side.png", 1024, limits::texturePixels, "2048 x 2048 pixels, over the largest texture side 1024"},
        {"bomb.jpg", 1024, limits::texturePixels, "60000 x 60000 pixels, over the largest texture side 1024"},
        {"side.png", maxSide, all, ""},
        {"side.png", maxSide, all - 1, "2048 x 2048 pixels, over the " + std::to_string(all - 1) + budget},
        {"jpeg.jpg", maxSide, 0, "64 x 48 pixels, over the 0" + budget},
        {"bmp.jpg", maxSide, std::uint64_t{64} * 48, ""},
    };
    for (const Limited& c : limited) {
        SCOPED_TRACE(c.file + " " + std::to_string(c.maxSide) + " " + std::to_string(c.pixelsLeft));
        const ImageDecode d = decodeImage(path(c.file), c.maxSide, c.pixelsLeft);
        EXPECT_EQ(d.ok, c.reason.empty());
        EXPECT_EQ(d.reason, c.reason);
    }
}

// Little-endian fields of a hand-made file.
void put16(std::string& out, unsigned v) { out += char(v & 0xFF), out += char(v >> 8 & 0xFF); }
void put32(std::string& out, std::uint32_t v) { put16(out, v & 0xFFFF), put16(out, v >> 16); }

// A BMP of w x h at `bits` a pixel, byte by byte: the file header, an info
// header of headerSize bytes, `masks` colour masks (inside a header larger
// than 40 bytes, else after it), a palette of `colours` entries (3 bytes
// each after a 12-byte header, else 4) and the pixels: rows of a pattern, or
// the run-length data given.
std::string bmp(unsigned headerSize, int w, int h, unsigned bits, unsigned compression, unsigned masks,
                unsigned colours, const std::string& runs = {})
{
    std::string info;
    put32(info, headerSize);
    if (headerSize == 12) {
        put16(info, unsigned(w)), put16(info, unsigned(h)), put16(info, 1), put16(info, bits);
    } else {
        put32(info, std::uint32_t(w)), put32(info, std::uint32_t(h)), put16(info, 1), put16(info, bits);
        put32(info, compression), put32(info, 0), put32(info, 2835), put32(info, 2835);
        put32(info, colours == (1u << bits) ? 0 : colours), put32(info, 0);
    }
    std::string maskBytes;
    const std::uint32_t maskValues[] = {bits == 16 ? 0xF800u : 0xFF0000u, bits == 16 ? 0x07E0u : 0xFF00u,
                                        bits == 16 ? 0x001Fu : 0xFFu, bits == 16 ? 0u : 0xFF000000u};
    for (unsigned i = 0; i < masks; ++i) put32(maskBytes, maskValues[i]);
    if (headerSize > 40) info += maskBytes;
    info.resize(headerSize, '\0');
    if (headerSize <= 40) info += maskBytes;
    for (unsigned i = 0; i < colours; ++i) {
        info += char(i * 7), info += char(255 - i), info += char(i * 3);
        if (headerSize != 12) info += '\0';
    }
    std::string pixels = runs;
    if (runs.empty()) {
        const std::size_t row = (std::size_t(w) * bits + 31) / 32 * 4;
        for (std::size_t i = 0; i < row * std::size_t(std::abs(h)); ++i) pixels += char(i * 37 % 251);
    }
    std::string file = "BM";
    put32(file, std::uint32_t(14 + info.size() + pixels.size()));
    put32(file, 0);
    put32(file, std::uint32_t(14 + info.size()));
    return file + info + pixels;
}

// The same file with its pixel data said to start at its end.
std::string offsetToEnd(std::string file)
{
    std::string offset;
    put32(offset, std::uint32_t(file.size()));
    return file.replace(10, 4, offset);
}

// BMPs of every layout the decoder reads, whole and cut short in each of their
// parts. Every part must lie inside the file before the decoder sees it: the
// decoder reads each part without checking the read, so masks cut short left
// it converting uninitialised values. Also run under valgrind by the test
// command (valgrind.bmp), as the image library is not built with the sanitizers.
TEST_F(InputFiles, BmpsCutShortAreRefusedBeforeDecoding)
{
    const std::string rle8 = std::string("\x04\x07\x00\x00\x04\x09\x00\x00\x02\x01\x02\x05\x00\x01", 14);
    const std::string rle4 = std::string("\x04\x12\x00\x00\x04\x34\x00\x00\x04\x56\x00\x01", 12);
    const std::string rgb24 = bmp(40, 4, 3, 24, 0, 0, 0);
    const std::string masks16 = bmp(40, 4, 3, 16, 3, 3, 0);
    const std::string alpha32 = bmp(40, 4, 3, 32, 6, 4, 0);
    const std::string v4 = bmp(108, 4, 3, 32, 3, 4, 0);
    const std::string v2 = bmp(52, 4, 3, 16, 0, 3, 0);
    const std::string palette8 = bmp(40, 4, 3, 8, 0, 0, 256);
    const std::string twoColours = bmp(40, 4, 3, 8, 0, 0, 2);
    const std::string runs8 = bmp(40, 4, 3, 8, 1, 0, 256, rle8);
    const std::string runs4 = bmp(40, 4, 3, 4, 2, 0, 16, rle4);
    const std::string core8 = bmp(12, 4, 3, 8, 0, 0, 256);
    const std::string core24 = bmp(12, 4, 3, 24, 0, 0, 0);
    const std::string topDown = bmp(40, 4, -3, 24, 0, 0, 0);
    const auto cut = [](const std::string& file, std::size_t size) { return file.substr(0, size); };

    struct Case {
        std::string name;
        std::string bytes;
        std::string part;     // empty: whole
        bool decodes = true;  // whole: the library we build with refuses 52- and 108-byte info headers
    };
    const std::vector<Case> cases = {
        {"rgb24", rgb24, ""},
        {"masks16", masks16, ""},
        {"v4", v4, "", false},
        {"v2", v2, "", false},
        {"palette8", palette8, ""},
        {"twoColours", twoColours, ""},
        {"runs8", runs8, ""},
        {"runs4", runs4, ""},
        {"core8", core8, ""},
        {"core24", core24, ""},
        {"topDown", topDown, ""},
        {"fileHeader", cut(rgb24, 16), "file header"},
        {"infoHeader", cut(rgb24, 30), "info header"},
        {"v4Header", cut(v4, 14 + 100), "info header"},
        {"coreHeader", cut(core8, 20), "info header"},
        {"masks16Cut", cut(masks16, 54 + 6), "colour masks"},
        {"masks16NoMasks", cut(masks16, 54), "colour masks"},
        {"alpha32Cut", cut(alpha32, 54 + 12), "colour masks"},
        {"palette8Cut", cut(palette8, 54 + 100), "palette"},
        {"twoColoursCut", cut(twoColours, 54 + 7), "palette"},
        {"core8Cut", cut(core8, 26 + 3 * 256 - 1), "palette"},
        {"runs8Palette", cut(runs8, 54 + 4 * 256 - 2), "palette"},
        {"rgb24Pixels", cut(rgb24, rgb24.size() - 1), "pixel data"},
        {"core24Pixels", cut(core24, core24.size() - 5), "pixel data"},
        {"topDownPixels", cut(topDown, topDown.size() - 16), "pixel data"},
        {"masks16Pixels", cut(masks16, masks16.size() - 1), "pixel data"},
        {"rgb24Offset", offsetToEnd(rgb24), "pixel data"},
        {"runs4Offset", offsetToEnd(runs4), "pixel data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.name + ".jpg", c.bytes);
        const ImageDecode d = decodeImage(path(c.name + ".jpg"), 16384);
        if (c.part.empty()) {
            EXPECT_EQ(d.ok, c.decodes) << d.reason;
            EXPECT_EQ(d.reason, "");
            if (c.decodes) {
                EXPECT_EQ(d.image.width, 4);
                EXPECT_EQ(d.image.height, 3);
            }
        } else {
            EXPECT_FALSE(d.ok);
            EXPECT_EQ(d.reason, "a BMP cut short: its " + c.part + " end past the file's " +
                                    std::to_string(c.bytes.size()) + " bytes");
            EXPECT_STREQ(d.failureLine, "no dib");
        }
    }
}

// Peak resident memory of this process so far, in MB.
long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

TEST_F(InputFiles, MetadataNeverReachesTheDecoder)
{
    // A PNG whose last chunk, a text chunk, says it holds 1 GB: the decoder
    // would allocate and clear all of it before finding the file ends. And a
    // JPEG with a comment segment before its picture, which is still read.
    save(path("small.png"), FIF_PNG, 64, 48);
    std::string png = read("small.png");
    png.insert(png.size() - 12, std::string("\x40\x00\x00\x25tEXtdate:create\0", 20));
    write("textBomb.png", png);
    std::string jpeg = (save(path("small.jpg"), FIF_JPEG, 64, 48), read("small.jpg"));
    jpeg.insert(2, std::string("\xff\xfe\x00\x07hello", 9));
    write("comment.jpg", jpeg);

    const long before = peakMegabytes();
    const ImageDecode bomb = decodeImage(path("textBomb.png"), 16384);
    EXPECT_LT(peakMegabytes() - before, 256) << "MB more at the peak";
    EXPECT_FALSE(bomb.ok);  // the file ends inside a chunk
    EXPECT_STREQ(bomb.failureLine, "no dib");

    const ImageDecode comment = decodeImage(path("comment.jpg"), 16384);
    EXPECT_TRUE(comment.ok);
    EXPECT_EQ(comment.image.width, 64);
}

}  // namespace
