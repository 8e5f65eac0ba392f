#pragma once
// Where the game reads its data from. The game opens "config.cfg", the two
// shader sources, Objects/ and Textures/ by names relative to the working
// directory; before it opens any of them, useDataFolder() makes the working
// directory a folder of the game's own installation, so the game can be
// started from anywhere: a launcher, a terminal in the home folder, the
// build's run folder.
//
// The rule: the first of these folders that holds the game's data wins:
//   1. the folder of the executable (the build's run folder);
//   2. the installed data folder: share/games/talvix of the installation the
//      executable sits in (games/../share/games/talvix, whatever the prefix), then
//      the one of the prefix the game was built for.
// The folder the game is started in is never read: whoever can put files
// there would choose the shaders, models, images and settings the game reads.
// A folder holds the game's data when it has both shader sources and the
// Objects and Textures folders (config.cfg is optional: the game has
// defaults). When none does, the game still leaves the folder it was started
// in for the first of its own that exists, says where it looked
// (notFoundLine) and reports the missing files as it always has.

#include <filesystem>
#include <string>
#include <vector>

namespace datafolder {

// True when `folder` holds "blinphong.vert", "blinphong.frag", Objects/ and Textures/.
bool holdsGameData(const std::filesystem::path& folder);

// The folders to try, in order, for a game whose executable is in `exeFolder`
// (empty when unknown).
std::vector<std::filesystem::path> candidates(const std::filesystem::path& exeFolder);

// The first candidate that holds the game's data; empty when none does.
std::filesystem::path pick(const std::vector<std::filesystem::path>& folders);

// The folders to try for this process, from its executable's folder in
// /proc/self/exe.
std::vector<std::filesystem::path> candidates();

// Makes the first of `folders` that holds the data the working directory and
// returns it. When none holds the data, returns an empty path and enters
// the first of them that exists (else the root folder), so that nothing is
// read from the folder the game was started in.
std::filesystem::path useDataFolder(const std::vector<std::filesystem::path>& folders);

// The console line for a game whose data is in none of `folders`: each
// folder once, in the order they were tried.
std::string notFoundLine(const std::vector<std::filesystem::path>& folders);

}  // namespace datafolder
