#pragma once
// Where the game reads its data from. The game opens "config.cfg", the two
// shader sources, Objects/ and Textures/ by names relative to the working
// directory; before it opens any of them, useDataFolder() makes the working
// directory a folder that holds them, so the game can be started from
// anywhere: a launcher, a terminal in the home folder, the build's run folder.
//
// The rule: the first of these folders that holds the game's data wins:
//   1. the working directory (a game started in build/run stays there);
//   2. the folder of the executable;
//   3. the installed data folder: share/talvix of the installation the
//      executable sits in (bin/../share/talvix, whatever the prefix), then
//      the one of the prefix the game was built for.
// A folder holds the game's data when it has both shader sources and the
// Objects and Textures folders (config.cfg is optional: the game has
// defaults). When none does, the working directory stays as it is and the
// game reports the missing files as it always has.

#include <filesystem>
#include <vector>

namespace datafolder {

// True when `folder` holds "blinphong.vert", "blinphong.frag", Objects/ and Textures/.
bool holdsGameData(const std::filesystem::path& folder);

// The folders to try, in order, for a game whose executable is in `exeFolder`.
std::vector<std::filesystem::path> candidates(const std::filesystem::path& workingDir,
                                              const std::filesystem::path& exeFolder);

// The first candidate that holds the game's data; empty when none does.
std::filesystem::path pick(const std::vector<std::filesystem::path>& folders);

// Picks the data folder for this process (its executable from /proc/self/exe)
// and makes it the working directory. Returns the folder, or an empty path
// when no folder holds the data and the working directory is left alone.
std::filesystem::path useDataFolder();

}  // namespace datafolder
