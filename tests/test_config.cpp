// Reading config.cfg: which files give their values, which fall back to the
// defaults with the German console line, and which stay silent; and which
// window sizes the game agrees to open.

#include "config/GameSettings.h"
#include "config/WindowSize.h"
#include "core/Console.h"
#include "core/InputLimits.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// This is the exact console output, trailing newline included, expected whenever a written file is
// rejected. The Missing, Directory, Fifo and LinkToDevZero rows expect no output at all.
const char* const failedRead = "Config konnte nicht gelesen werden, verwende Standardwerte\n";

// What the test places at the config path before reading; only Written puts the case's content
// there.
enum class File { Missing, Directory, Fifo, LinkToDevZero, Written };

struct ConfigCase {
    std::string name;
    File file;
    std::string content;
    std::int32_t width, height, refreshRate;
    bool fullscreen;
    // The expected captured console text: empty for a silent read, failedRead for a rejected file.
    std::string console;
};

// A written file whose four values must be read exactly, with nothing printed.
ConfigCase ok(std::string name, std::string content, std::int32_t w, std::int32_t h, std::int32_t r, bool full)
{
    return {std::move(name), File::Written, std::move(content), w, h, r, full, ""};
}

// A written file that must yield the defaults 800 x 600 at 60, windowed, and print failedRead.
ConfigCase fails(std::string name, std::string content)
{
    return {std::move(name), File::Written, std::move(content), 800, 600, 60, false, failedRead};
}

// This produces the same bytes on every run. A linear congruential step runs from a fixed seed,
// and each byte is the state shifted right by 16 and cut to a char, so the bytes include NULs and
// high values and the test repeats exactly.
std::string binaryGarbage(std::size_t size)
{
    std::string s(size, '\0');
    unsigned state = 12345u;
    for (char& c : s) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    return s;
}

std::vector<ConfigCase> configCases()
{
    // 10u << 20 is 10,485,760 bytes of '7', used both as a label and as a run of digits.
    const std::string tenMegabytes(10u << 20, '7');
    // The three lines after the width line; rows that vary only the width line append them.
    const std::string rest = "Height:768\nRefresh:75\nFullscreen:true\n";
    using namespace std::string_literals;

    // In the size rows, ":1024\n" is 6 bytes, so configBytes - 6 - rest.size() bytes of 'x' make a
    // file of exactly configBytes. The - 5 row is one byte over and must be rejected despite good
    // values.
    return {
        {"missing file", File::Missing, "", 800, 600, 60, false, ""},
        {"directory in its place", File::Directory, "", 800, 600, 60, false, ""},
        {"FIFO in its place, never blocks", File::Fifo, "", 800, 600, 60, false, ""},
        {"link to /dev/zero, never read", File::LinkToDevZero, "", 800, 600, 60, false, ""},
        fails("empty file", ""),
        ok("four values, full screen", "Width:1920\nHeight:1080\nRefresh:144\nFullscreen:true\n", 1920, 1080, 144,
           true),
        ok("windowed, last line without line end", "Width:1024\nHeight:768\nRefresh:75\nFullscreen:false", 1024, 768,
           75, false),
        ok("crlf line ends", "Width:1024\r\nHeight:768\r\nRefresh:75\r\nFullscreen:true\r\n", 1024, 768, 75, true),
        ok("lines after the fourth are ignored", "W:1024\nH:768\nR:75\nF:true\nW:1\nno colon\n\x01\x02", 1024, 768, 75,
           true),
        ok("number followed by a word", "Width:1024 pixels\n" + rest, 1024, 768, 75, true),
        ok("blanks and a sign before the digits", "Width: \t+1024\nHeight:  -768\nRefresh:0\nFullscreen:true\n", 1024,
           -768, 0, true),
        ok("32-bit limits", "W:2147483647\nH:-2147483648\nR:75\nF:true\n", 2147483647, -2147483647 - 1, 75, true),
        ok("label of any bytes", "Wi\0dth \xff\x80 x:1024\n"s + rest, 1024, 768, 75, true),
        ok("NUL after the digits ends the number",
           "Width:1024\0"
           "99\n"s +
               rest,
           1024, 768, 75, true),
        ok("file of exactly the size limit", std::string(limits::configBytes - 6 - rest.size(), 'x') + ":1024\n" + rest,
           1024, 768, 75, true),
        fails("one byte over the size limit, good values or not",
              std::string(limits::configBytes - 5 - rest.size(), 'x') + ":1024\n" + rest),
        fails("10 MB label", tenMegabytes + ":1024\n" + rest),
        fails("capital False, the first three are dropped too", "W:1024\nH:768\nR:75\nF:False\n"),
        fails("blank after true", "W:1024\nH:768\nR:75\nF:true \n"),
        fails("blank before false", "W:1024\nH:768\nR:75\nF: false\n"),
        fails("NUL after true", "W:1024\nH:768\nR:75\nF:true\0"s),
        fails("lone carriage return at the end", "W:1024\nH:768\nR:75\nF:true\r"),
        fails("label with a second colon", "Width:x:1024\n" + rest),
        fails("empty value", "Width:\n" + rest),
        fails("sign without digits", "Width:-\n" + rest),
        fails("NUL before the digits",
              "Width:\0"
              "1024\n"s +
                  rest),
        fails("2147483648", "Width:2147483648\n" + rest),
        fails("-2147483649", "Width:-2147483649\n" + rest),
        fails("beyond 64 bits", "Width:99999999999999999999999\n" + rest),
        fails("10 MB of digits", "Width:" + tenMegabytes + "\n" + rest),
        fails("fewer than four lines", "W:1024\nH:768\nR:75\n"),
        fails("no colon on a number line", "Width 1024\n" + rest),
        fails("no colon on the last line", "W:1024\nH:768\nR:75\ntrue\n"),
        fails("no line ends at all", "W:1024 H:768 R:75 F:true"),
        fails("carriage returns only", "W:1024\rH:768\rR:75\rF:true\r"),
        fails("binary garbage", binaryGarbage(64u << 10)),
        fails("only NUL bytes", std::string(4096, '\0')),
    };
}

// Gives each test a fresh scratch folder. mkdtemp fills in the XXXXXX of pattern in place, which
// is why it is handed the string's writable buffer.
class ConfigFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "talvix-config-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        // Removal errors go into the error_code, so cleanup cannot throw from TearDown.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    fs::path dir_;
};

TEST_F(ConfigFile, ReadsValuesOrFallsBackToDefaults)
{
    for (const ConfigCase& c : configCases()) {
        SCOPED_TRACE(c.name);
        // The directory row uses the name dir; every other row uses config.cfg.
        const fs::path path = dir_ / (c.file == File::Directory ? "dir" : "config.cfg");
        // All rows share dir_, so whatever the previous row left at this path is removed first.
        fs::remove_all(path);
        if (c.file == File::Directory) fs::create_directory(path);
        if (c.file == File::Fifo) {
            // A FIFO that nobody writes to: the row expects the defaults and no output, rather
            // than a wait for a writer.
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        }
        // Reading /dev/zero never reaches an end; the row still expects the defaults and silence.
        if (c.file == File::LinkToDevZero) fs::create_symlink("/dev/zero", path);
        if (c.file == File::Written) {
            // Binary mode writes the content byte for byte, so CR LF pairs and embedded NULs reach
            // the file as given.
            std::ofstream out(path, std::ios::binary);
            out.write(c.content.data(), static_cast<std::streamsize>(c.content.size()));
            ASSERT_TRUE(out.good());
        }

        // Collects what the console prints while the capture lives, so text() holds only this
        // read's output.
        console::Capture capture;
        const GameSettings settings = readGameSettings(path.string());

        EXPECT_EQ(settings.width, c.width);
        EXPECT_EQ(settings.height, c.height);
        EXPECT_EQ(settings.refreshRate, c.refreshRate);
        EXPECT_EQ(settings.fullscreen, c.fullscreen);
        // These two never come from the file: every row expects divisor 4 and shadow scale 0.5.
        EXPECT_EQ(settings.offscreenDivisor, 4);
        EXPECT_EQ(settings.shadowMapScale, 0.5f);
        EXPECT_EQ(capture.text(), c.console);
    }
}

TEST_F(ConfigFile, DerivedTargetSizes)
{
    const fs::path path = dir_ / "config.cfg";
    // The temporary stream is flushed and closed at the end of this statement, before the read.
    std::ofstream(path) << "Width:1023\nHeight:601\nRefresh:60\nFullscreen:false\n";
    const GameSettings settings = readGameSettings(path.string());
    // The reduced sides divide by 4, rounding down: 1023 / 4 = 255 and 601 / 4 = 150. The shadow
    // sides are twice the window's: 1023 x 2 = 2046 and 601 x 2 = 1202.
    EXPECT_EQ(settings.reducedWidth(), 255);
    EXPECT_EQ(settings.reducedHeight(), 150);
    EXPECT_EQ(settings.shadowWidth(), 2046);
    EXPECT_EQ(settings.shadowHeight(), 1202);
}

TEST(WindowSize, SidesFromTheDivisorToTheLimitOpenAWindowOthersEndTheGameWithALine)
{
    struct Case {
        std::int32_t width, height;
        bool opens;
    };
    // The message expected at the end names 16384 as the largest side.
    const int limit = limits::windowSide;
    // Below 4 (the targets' divisor) a glow target would have no pixel.
    const std::vector<Case> cases = {
        {800, 600, true},
        {4, 4, true},
        {limit, limit, true},
        {limit, 4, true},
        {1, 1, false},
        {3, 600, false},
        {800, 3, false},
        {1, 600, false},
        {0, 600, false},
        {800, 0, false},
        {-5, 600, false},
        {800, -1, false},
        {limit + 1, 600, false},
        {800, limit + 1, false},
        {32767, 32767, false},
        {1 << 30, 600, false},
        {2147483647, 600, false},
        {800, -2147483647 - 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        // A path that does not exist gives the defaults, whose sides are then replaced by the
        // row's.
        GameSettings settings = readGameSettings("no such config.cfg");
        settings.width = c.width;
        settings.height = c.height;
        // An empty problem text means the window may open; any other text is the line that ends
        // the game.
        EXPECT_EQ(windowSizeProblem(settings).empty(), c.opens);
        // Every size that opens gives each target at least one pixel.
        if (c.opens) {
            EXPECT_GE(settings.reducedWidth(), 1);
            EXPECT_GE(settings.reducedHeight(), 1);
        }
    }
    // The full line for a width of 1 names the size as width x height, then the allowed range.
    GameSettings settings = readGameSettings("no such config.cfg");
    settings.width = 1;
    EXPECT_EQ(windowSizeProblem(settings),
              "Fenstergroesse 1 x 600 nicht moeglich: Breite und Hoehe muessen zwischen 4 und 16384 liegen "
              "(die Glow-Ziele sind 1/4 so gross und brauchen ein Pixel)");
}

}  // namespace
