/*
 * Finds the folder the game's data is read from and makes it the working directory. candidates
 * lists the places in order, starting from the executable's folder; pick returns the first that
 * holdsGameData accepts; useDataFolder enters it; and notFoundLine reports the list when none
 * qualifies.
 */
#include "config/DataFolder.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

// Both set by the build from the install layout (GNUInstallDirs); the
// fallbacks are that layout under the default prefix.
#ifndef TALVIX_DATA_FROM_BIN
#define TALVIX_DATA_FROM_BIN "../share/games/talvix"
#endif
#ifndef TALVIX_INSTALL_DATA_DIR
#define TALVIX_INSTALL_DATA_DIR "/usr/local/share/games/talvix"
#endif

namespace datafolder {

bool holdsGameData(const fs::path& folder)
{
    std::error_code ec;
    // One error code serves all four tests; a failed check makes its test false, so a folder that
    // cannot be examined counts as holding no data.
    return fs::is_regular_file(folder / "blinphong.vert", ec) && fs::is_regular_file(folder / "blinphong.frag", ec) &&
           fs::is_directory(folder / "Objects", ec) && fs::is_directory(folder / "Textures", ec);
}

std::vector<fs::path> candidates(const fs::path& exeFolder)
{
    std::vector<fs::path> folders;
    if (!exeFolder.empty()) {
        folders.push_back(exeFolder);
        // lexically_normal folds the ".." on the path alone, without reading the disk: /usr/games
        // gives /usr/share/games/talvix.
        folders.push_back((exeFolder / TALVIX_DATA_FROM_BIN).lexically_normal());
    }
    folders.emplace_back(TALVIX_INSTALL_DATA_DIR);
    return folders;
}

fs::path pick(const std::vector<fs::path>& folders)
{
    for (const fs::path& folder : folders)
        if (!folder.empty() && holdsGameData(folder)) return folder;
    return {};
}

std::vector<fs::path> candidates()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read, only the installed folder is left to try.
    return candidates(ec ? fs::path() : exe.parent_path());
}

fs::path useDataFolder(const std::vector<fs::path>& folders)
{
    std::error_code ec;
    fs::path chosen = pick(folders);
    if (!chosen.empty()) {
        fs::current_path(chosen, ec);
        if (!ec) return chosen;
    }
    for (const fs::path& folder : folders) {
        if (folder.empty()) continue;
        fs::current_path(folder, ec);
        // Any folder that can be entered will do here, but the empty return still tells the caller
        // that no data was found.
        if (!ec) return {};
    }
    fs::current_path("/", ec);
    return {};
}

std::string notFoundLine(const std::vector<fs::path>& folders)
{
    std::vector<fs::path> named;
    std::string line = "Game data (blinphong.vert, blinphong.frag, Objects/, Textures/) not found in:";
    for (const fs::path& folder : folders) {
        if (folder.empty() || std::find(named.begin(), named.end(), folder) != named.end()) continue;
        line += (named.empty() ? " " : ", ") + folder.string();
        named.push_back(folder);
    }
    return line;
}

}  // namespace datafolder
