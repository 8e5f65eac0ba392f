/*
 * Turns the argument list into a Request and builds the texts printed for the actions that end
 * without a window. parse reads the arguments once, left to right, storing --render-scale and
 * --hud as it goes and stopping at the first argument it cannot use. The caller then prints
 * versionLine, usage or refusedLine according to the action. usage takes its keys from
 * keyguide::rows and its folders from the caller, so the help follows that table and the search
 * order.
 */
#include "config/CommandLine.h"

#include "config/KeyGuide.h"

#include <algorithm>
#include <cstdio>
#include <optional>

// Set by the build from the project's version.
#ifndef TALVIX_VERSION
#define TALVIX_VERSION "unknown"
#endif

namespace fs = std::filesystem;

namespace commandline {

namespace {
const std::string renderScaleOption = "--render-scale";
}

Request parse(const std::vector<std::string>& arguments)
{
    Request request;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // "--render-scale S" or "--render-scale=S".
        const bool joined = argument.rfind(renderScaleOption + "=", 0) == 0;
        if (argument == renderScaleOption || joined) {
            // The separate form takes the next argument whatever it is: "--render-scale --hud"
            // reads "--hud" as the value and is refused, while a final "--render-scale" has no
            // value at all.
            const bool hasValue = joined || i + 1 < arguments.size();
            // The ++i consumes the value so the loop does not read it again as an argument;
            // "--render-scale=" leaves an empty value, which parseRenderScale refuses.
            const std::string value = joined     ? argument.substr(renderScaleOption.size() + 1)
                                      : hasValue ? arguments[++i]
                                                 : std::string();
            const std::optional<RenderScaleChoice> choice = hasValue ? parseRenderScale(value) : std::nullopt;
            if (!choice) {
                std::string refused = renderScaleOption;
                if (hasValue) refused.append(" ").append(value);
                // A refusal drops whatever was collected so far; the refused text is
                // "--render-scale" alone or followed by a space and the value, the form
                // refusedLine takes apart.
                return {Action::Refuse, refused, {}};
            }
            request.renderScale = *choice;
            continue;
        }
        if (argument == "--hud") {
            request.hud = true;
            continue;
        }
        Action asked = Action::Refuse;
        if (argument == "-h" || argument == "--help") asked = Action::Help;
        if (argument == "-v" || argument == "--version") asked = Action::Version;
        if (asked == Action::Refuse) return {Action::Refuse, argument, {}};
        // The first help or version request wins ("-v -h" gives Version), but the loop goes on, so
        // a later unknown argument still refuses the whole line.
        if (request.action == Action::Play) request.action = asked;
    }
    return request;
}

std::string versionLine() { return std::string("talvix ") + TALVIX_VERSION; }

std::string refusedLine(const std::string& argument)
{
    // The quoted value starts one separator after the option name: "--render-scale 2" quotes '2',
    // and a bare "--render-scale" quotes ''.
    if (argument.rfind(renderScaleOption, 0) == 0) {
        char floor[16];
        // %g prints the floor as 0.35, without trailing zeros.
        std::snprintf(floor, sizeof floor, "%g", static_cast<double>(renderScaleFloor));
        return "talvix: " + renderScaleOption + " takes auto or a number from " + floor + " to 1, not '" +
               (argument.size() > renderScaleOption.size() ? argument.substr(renderScaleOption.size() + 1)
                                                           : std::string()) +
               "' (talvix --help lists what the game understands)";
    }
    return "talvix: unknown argument '" + argument + "' (talvix --help lists what the game understands)";
}

std::string usage(const fs::path& userSettings, const std::vector<fs::path>& dataFolders)
{
    std::string text =
        "Usage: talvix [--hud] [--render-scale auto|S] [-h | --help | -v | --version]\n"
        "Fly your ship down the corridor through the meteor field to the finish line.\n"
        "\n"
        "  --hud          the heads-up display over the game: lives, the way to the\n"
        "                 finish line, speed, hits, pause (and with F2 the frame rate)\n"
        "  --render-scale auto|S  how finely the 3D scene is drawn: auto (the default)\n"
        "                 lowers its resolution while the machine cannot hold the\n"
        "                 refresh rate of config.cfg and raises it again when it can;\n"
        "                 S from 0.35 to 1 pins it to that fraction of the window\n"
        "                 (1: always the full picture). The screens are always sharp.\n"
        "\n"
        "Keys:\n";
    // The keys in a column of 15, what they do beside them.
    constexpr std::size_t keyColumn = 15;
    for (const keyguide::Row& row : keyguide::rows) {
        const std::string keys = row.keys;
        // Pads each key to 15 columns, so "Space" gets 10 blanks and every description starts at
        // the same column; a key of 15 characters or more gets a single blank.
        text += "  " + keys + std::string(keys.size() < keyColumn ? keyColumn - keys.size() : 1, ' ') + row.does + "\n";
    }
    text +=
        "\n"
        "Data: the first of these folders that holds blinphong.vert, blinphong.frag,\n"
        "Objects/ and Textures/ (never the folder the game is started in):\n";
    std::vector<fs::path> listed;
    for (const fs::path& folder : dataFolders) {
        // Each folder is listed once and empty paths are skipped, since the candidate list can
        // name the same folder twice.
        if (folder.empty() || std::find(listed.begin(), listed.end(), folder) != listed.end()) continue;
        text += "  " + folder.string() + "\n";
        listed.push_back(folder);
    }
    text += "\nSettings: ";
    // An empty path gets the general form of where the player's settings are looked for.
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
