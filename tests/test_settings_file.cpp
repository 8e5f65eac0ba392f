// Which config.cfg the game reads: the player's own under XDG_CONFIG_HOME or
// ~/.config when it is there, else the data folder's.

#include "config/SettingsFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Each row passes XDG_CONFIG_HOME and HOME as userFile receives them, with null meaning unset. An
// absolute XDG_CONFIG_HOME is used as given. Otherwise an absolute HOME's .config is used, and
// with neither usable the expected path is empty.
TEST(SettingsFile, PlayersFileFromTheEnvironment)
{
    const struct {
        const char* xdgConfigHome;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/x/conf", "/home/p", "/x/conf/talvix/config.cfg"},
        {nullptr, "/home/p", "/home/p/.config/talvix/config.cfg"},
        {"", "/home/p", "/home/p/.config/talvix/config.cfg"},               // set but empty: as unset
        {"relative/conf", "/home/p", "/home/p/.config/talvix/config.cfg"},  // relative: ignored
        {"/x/conf", nullptr, "/x/conf/talvix/config.cfg"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
        {nullptr, "home", ""},
    };
    for (const auto& c : cases) {
        // Null prints as (unset) rather than going into the string, since building a std::string
        // from a null pointer is undefined.
        SCOPED_TRACE(std::string("XDG_CONFIG_HOME=") + (c.xdgConfigHome ? c.xdgConfigHome : "(unset)") +
                     " HOME=" + (c.home ? c.home : "(unset)"));
        EXPECT_EQ(settingsfile::userFile(c.xdgConfigHome, c.home), fs::path(c.expected));
    }
}

TEST(SettingsFile, PlayersFileWinsWhenItIsThere)
{
    // mkdtemp fills in the six X's in place and creates a fresh folder, so no real player's
    // settings are touched. A null return stops the test.
    std::string pattern = (fs::temp_directory_path() / "talvix-settings-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    const fs::path file = root / "talvix" / "config.cfg";

    // The player's path wins only once it names an existing file. A missing folder, a folder
    // without the file and a link to nothing all give the data folder's relative config.cfg.
    EXPECT_EQ(settingsfile::choose(file), fs::path("config.cfg")) << "no folder";
    fs::create_directories(file.parent_path());
    EXPECT_EQ(settingsfile::choose(file), fs::path("config.cfg")) << "an empty folder";
    fs::create_symlink(root / "nowhere", file);
    EXPECT_EQ(settingsfile::choose(file), fs::path("config.cfg")) << "a broken link";
    // The link goes first so that the player's config.cfg is then a plain file, not a link.
    fs::remove(file);
    std::ofstream(file) << "Breite:1024\n";
    EXPECT_EQ(settingsfile::choose(file), file) << "a file, even a bad one: its line then says so";
    EXPECT_EQ(settingsfile::choose({}), fs::path("config.cfg")) << "no place for a player's file";

    // With an error_code, a failed cleanup does not throw at the test's end.
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

}  // namespace
