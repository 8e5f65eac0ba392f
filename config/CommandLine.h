#pragma once
// The game's command line: no argument plays; --render-scale auto|S says how
// finely the 3D scene is drawn; --hud shows the heads-up display; -h/--help
// and -v/--version print and end without a window; any other argument is
// refused.

#include "config/RenderScale.h"

#include <filesystem>
#include <string>
#include <vector>

namespace commandline {

enum class Action { Play, Help, Version, Refuse };

struct Request {
    Action action = Action::Play;
    std::string refused;            // the first argument not understood, for Action::Refuse
    RenderScaleChoice renderScale;  // the last --render-scale given, else steered
    bool hud = false;               // --hud: the heads-up display over the running game
};

// An argument the game does not know wins over -h/--help and -v/--version
// (the exit code then says the call was wrong); otherwise the first of
// those two asks.
Request parse(const std::vector<std::string>& arguments);

// Exit code of a refused command line; 0 and -1 are the game's own.
constexpr int refusedExitCode = 2;

// "talvix <version>", the version of the build.
std::string versionLine();

// The line for a refused argument, naming it and pointing at --help (a
// --render-scale whose value is refused is named with its value).
std::string refusedLine(const std::string& argument);

// The usage: the keys, where the settings and the data are read (the
// player's own config.cfg and the data folders in the order they are
// tried), and the exit codes. Lines end in '\n'.
std::string usage(const std::filesystem::path& userSettings, const std::vector<std::filesystem::path>& dataFolders);

}  // namespace commandline
