#pragma once
// Which config.cfg the game reads. A player's own file,
// $XDG_CONFIG_HOME/talvix/config.cfg (else ~/.config/talvix/config.cfg), is
// read instead of the data folder's when it is there, with the same rules
// and lines: an installed game's data folder belongs to root, the player's
// own folder does not. The game only reads it, never writes it.

#include <filesystem>

namespace settingsfile {

// The player's own config.cfg from the two environment values (either may be
// null): under XDG_CONFIG_HOME when that is an absolute path, else under
// HOME/.config when HOME is one; empty when neither is.
std::filesystem::path userFile(const char* xdgConfigHome, const char* home);

// The same for this process, from its environment.
std::filesystem::path userFile();

// The file to read: userFile when something is there (a broken link is
// nothing), else "config.cfg" in the working directory, the data folder.
std::filesystem::path choose(const std::filesystem::path& userFile);

}  // namespace settingsfile
