// Where the game looks for its data: the working directory first, then the
// executable's folder, then the installed data folder; folders that hold only
// part of the data do not count.

#include "config/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What a folder under the scratch folder holds.
enum class Data { None, Complete, NoConfig, NoFragmentShader, NoTextures, ObjectsIsAFile };

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "talvix-datafolder-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    fs::path make(const std::string& name, Data data)
    {
        const fs::path dir = root_ / name;
        fs::create_directories(dir);
        if (data == Data::None) return dir;
        auto touch = [&](const char* file) { std::ofstream(dir / file) << "x\n"; };
        touch("blinphong.vert");
        if (data != Data::NoFragmentShader) touch("blinphong.frag");
        if (data != Data::NoConfig) touch("config.cfg");
        if (data == Data::ObjectsIsAFile)
            touch("Objects");
        else
            fs::create_directory(dir / "Objects");
        if (data != Data::NoTextures) fs::create_directory(dir / "Textures");
        return dir;
    }

    fs::path root_;
};

TEST_F(DataFolderTest, OnlyAFolderWithShadersObjectsAndTexturesHoldsTheData)
{
    const struct {
        Data data;
        bool holds;
    } cases[] = {
        {Data::Complete, true},          {Data::NoConfig, true},    {Data::None, false},
        {Data::NoFragmentShader, false}, {Data::NoTextures, false}, {Data::ObjectsIsAFile, false},
    };
    int i = 0;
    for (const auto& c : cases) {
        const fs::path dir = make("case" + std::to_string(i++), c.data);
        EXPECT_EQ(datafolder::holdsGameData(dir), c.holds) << dir;
    }
    EXPECT_FALSE(datafolder::holdsGameData(root_ / "does-not-exist"));
}

TEST_F(DataFolderTest, FirstFolderInOrderThatHoldsTheDataWins)
{
    // An installation: <prefix>/bin/talvix and its data where the install puts it.
    const fs::path bin = make("prefix/bin", Data::None);
    const fs::path installed = (bin / TALVIX_DATA_FROM_BIN).lexically_normal();

    const struct {
        const char* name;
        Data cwd, exe, install;
        int expected;  // 0 working dir, 1 executable's folder, 2 installed data, -1 none
    } cases[] = {
        {"working dir first, even when all hold data", Data::Complete, Data::Complete, Data::Complete, 0},
        {"working dir without config.cfg still counts", Data::NoConfig, Data::Complete, Data::Complete, 0},
        {"half a data set in the working dir is passed over", Data::NoFragmentShader, Data::Complete, Data::None, 1},
        {"executable's folder next", Data::None, Data::Complete, Data::Complete, 1},
        {"installed data last", Data::None, Data::None, Data::Complete, 2},
        {"nothing anywhere", Data::None, Data::NoTextures, Data::NoFragmentShader, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        fs::remove_all(root_ / "cwd", ignored);
        fs::remove_all(root_ / "prefix", ignored);
        const fs::path cwd = make("cwd", c.cwd);
        make("prefix/bin", c.exe);
        make(fs::relative(installed, root_).string(), c.install);

        const std::vector<fs::path> order = datafolder::candidates(cwd, bin);
        ASSERT_GE(order.size(), 3u);
        EXPECT_EQ(order[0], cwd);
        EXPECT_EQ(order[1], bin);
        EXPECT_EQ(order[2], installed);
        const fs::path expected[] = {cwd, bin, installed};
        EXPECT_EQ(datafolder::pick(order), c.expected < 0 ? fs::path() : expected[c.expected]);
    }
}

TEST(DataFolderLine, NamesEachFolderTriedOnceInOrder)
{
    const std::string line =
        datafolder::notFoundLine({"/tmp/a", "/tmp/a", "", "/opt/t/share/games/talvix", "/usr/share/games/talvix"});
    EXPECT_EQ(line, "Game data (blinphong.vert, blinphong.frag, Objects/, Textures/) not found in: "
                    "/tmp/a, /opt/t/share/games/talvix, /usr/share/games/talvix");
}

}  // namespace
