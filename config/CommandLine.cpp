#include "config/CommandLine.h"

#include <algorithm>

// Set by the build from the project's version.
#ifndef TALVIX_VERSION
#define TALVIX_VERSION "unknown"
#endif

namespace fs = std::filesystem;

namespace commandline {

Request parse(const std::vector<std::string>& arguments)
{
    Request request;
    for (const std::string& argument : arguments) {
        Action asked = Action::Refuse;
        if (argument == "-h" || argument == "--help") asked = Action::Help;
        if (argument == "-v" || argument == "--version") asked = Action::Version;
        if (asked == Action::Refuse) return {Action::Refuse, argument};
        if (request.action == Action::Play) request.action = asked;
    }
    return request;
}

std::string versionLine() { return std::string("talvix ") + TALVIX_VERSION; }

std::string refusedLine(const std::string& argument)
{
    return "talvix: unknown argument '" + argument + "' (talvix --help lists what the game understands)";
}

std::string usage(const fs::path& userSettings, const std::vector<fs::path>& dataFolders)
{
    std::string text =
        "Usage: talvix [-h | --help | -v | --version]\n"
        "Fly your ship down the corridor through the meteor field to the finish line.\n"
        "\n"
        "Keys:\n"
        "  Space          start\n"
        "  W A S D        steer\n"
        "  Up / Down      faster / slower\n"
        "  Escape         quit\n"
        "  F2             frame-rate report on the console\n"
        "  F3             wireframe\n"
        "  F4 / F5        texture filter / mipmapping on walls and floor\n"
        "  F6             pause\n"
        "  F7             free camera: J/L, I/K, O/U move the eye; H/F, T/G, Y/R the look-at point\n"
        "  F8             meteor culling off/on\n"
        "  F9             transparency of the lives spheres\n"
        "  F10            light mode: 1 and 2 shift the side lights\n"
        "  F11            normal mapping off/on\n"
        "\n"
        "Data: the first of these folders that holds blinphong.vert, blinphong.frag,\n"
        "Objects/ and Textures/ (never the folder the game is started in):\n";
    std::vector<fs::path> listed;
    for (const fs::path& folder : dataFolders) {
        if (folder.empty() || std::find(listed.begin(), listed.end(), folder) != listed.end()) continue;
        text += "  " + folder.string() + "\n";
        listed.push_back(folder);
    }
    text += "\nSettings: ";
    text += userSettings.empty() ? std::string("$XDG_CONFIG_HOME/talvix/config.cfg or ~/.config/talvix/config.cfg")
                                 : userSettings.string();
    text +=
        " when it is there,\n"
        "else config.cfg in the data folder. Four lines label:value, read by position:\n"
        "width, height, refresh rate (Hz), full screen (true or false). A missing file\n"
        "gives 800 x 600, 60 Hz, windowed; one value that cannot be read gives all four\n"
        "defaults and a line. The game never writes a file.\n"
        "\n"
        "Exit codes: 0 the window was closed (Escape); 2 an unknown argument;\n"
        "255 (-1) no display or no window, a window size the game cannot open,\n"
        "shaders that cannot be read, compiled or linked, or this text that\n"
        "standard output does not take.\n";
    return text;
}

}  // namespace commandline
