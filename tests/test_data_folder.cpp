// Where the game looks for its data: the executable's folder, then the
// installed data folder, never the folder it is started in; folders that
// hold only part of the data do not count.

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
        startedIn_ = fs::current_path();
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::current_path(startedIn_, ignored);
        fs::remove_all(root_, ignored);
    }

    fs::path make(const std::string& name, Data data)
    {
        fs::path dir = root_ / name;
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
    fs::path startedIn_;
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

TEST_F(DataFolderTest, FirstFolderOfTheInstallationThatHoldsTheDataWinsNeverTheWorkingDirectory)
{
    // An installation: <prefix>/bin/talvix and its data where the install puts
    // it; the game started in a folder of someone else's, which may hold a
    // whole data set of its own.
    const fs::path bin = make("prefix/bin", Data::None);
    const fs::path installed = (bin / TALVIX_DATA_FROM_BIN).lexically_normal();

    const struct {
        const char* name;
        Data cwd, exe, install;
        int expected;  // 0 executable's folder, 1 installed data, -1 none
    } cases[] = {
        {"executable's folder first", Data::Complete, Data::Complete, Data::Complete, 0},
        {"executable's folder without config.cfg still counts", Data::None, Data::NoConfig, Data::Complete, 0},
        {"half a data set beside the executable is passed over", Data::None, Data::NoFragmentShader, Data::Complete, 1},
        {"installed data next, whatever the working directory holds", Data::Complete, Data::None, Data::Complete, 1},
        {"nothing of the game's own: the working directory's data is not read", Data::Complete, Data::NoTextures,
         Data::NoFragmentShader, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        fs::current_path(root_);
        fs::remove_all(root_ / "cwd", ignored);
        fs::remove_all(root_ / "prefix", ignored);
        const fs::path cwd = make("cwd", c.cwd);
        make("prefix/bin", c.exe);
        make(fs::relative(installed, root_).string(), c.install);

        const std::vector<fs::path> order = datafolder::candidates(bin);
        ASSERT_GE(order.size(), 2u);
        EXPECT_EQ(order[0], bin);
        EXPECT_EQ(order[1], installed);
        const fs::path expected[] = {bin, installed};
        const fs::path want = c.expected < 0 ? fs::path() : expected[c.expected];
        EXPECT_EQ(datafolder::pick(order), want);

        // Started in cwd, the game ends up in the chosen folder, or, with none,
        // in the executable's: never where it started.
        fs::current_path(cwd);
        EXPECT_EQ(datafolder::useDataFolder(order), want);
        EXPECT_EQ(fs::current_path(), want.empty() ? bin : want);
    }
}

TEST(DataFolderLine, NamesEachFolderTriedOnceInOrder)
{
    const std::string line =
        datafolder::notFoundLine({"/tmp/a", "/tmp/a", "", "/opt/t/share/games/talvix", "/usr/share/games/talvix"});
    EXPECT_EQ(line,
              "Game data (blinphong.vert, blinphong.frag, Objects/, Textures/) not found in: "
              "/tmp/a, /opt/t/share/games/talvix, /usr/share/games/talvix");
}

}  // namespace
