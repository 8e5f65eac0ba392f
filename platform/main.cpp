// Talvix: the entry. The platform brings up the window and the GL context,
// measures time and delivers keys; everything else is the Game's.

#include "app/Game.h"
#include "config/CommandLine.h"
#include "config/DataFolder.h"
#include "config/GameSettings.h"
#include "config/SettingsFile.h"
#include "config/WindowSize.h"
#include "core/Console.h"
#include "platform/Platform.h"
#include "platform/WindowIcon.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A start-up failure of the window system: GLFW's reason, then -1.
int cannotStart(const std::string& what)
{
    const std::string reason = Platform::lastError();
    console::errorLine("talvix: " + what + (reason.empty() ? std::string() : ": " + reason));
    return -1;
}

// What --help and --version end with: 0 once their text is written, or, when
// standard output did not take it (a full disk, a closed pipe), a line on
// standard error and -1.
int printed()
{
    const int failure = console::flush();
    if (failure == 0) return 0;
    console::errorLine(std::string("talvix: cannot write to standard output: ") +
                       (failure == ETIMEDOUT ? "nothing read it for a second" : std::strerror(failure)));
    return -1;
}

}  // namespace

int main(int argc, char** argv)
{
    console::keepStandardStreamsOpen();  // a closed stdout must not become the display's socket
    std::signal(SIGPIPE, SIG_IGN);       // a console closed while playing must not end the game
    const std::vector<std::filesystem::path> dataFolders = datafolder::candidates();
    const std::filesystem::path userSettings = settingsfile::userFile();

    const commandline::Request request = commandline::parse(std::vector<std::string>(argv + 1, argv + argc));
    switch (request.action) {
    case commandline::Action::Help: {
        std::string text = commandline::usage(userSettings, dataFolders);
        text.pop_back();  // the console ends the last line
        console::line(text);
        return printed();
    }
    case commandline::Action::Version: console::line(commandline::versionLine()); return printed();
    case commandline::Action::Refuse:
        console::errorLine(commandline::refusedLine(request.refused));
        return commandline::refusedExitCode;
    case commandline::Action::Play: break;
    }

    // Every file below is opened relative to the working directory.
    if (datafolder::useDataFolder(dataFolders).empty()) console::line(datafolder::notFoundLine(dataFolders));

    auto platform = Platform::start();
    if (!platform) return cannotStart("cannot start the window system");
    const GameSettings settings = readGameSettings(settingsfile::choose(userSettings).string());
    const std::string sizeProblem = windowSizeProblem(settings);
    if (!sizeProblem.empty()) {
        console::line(sizeProblem);
        return -1;
    }
    if (!platform->openWindow(WindowRequest::forGame(settings, request.renderScale))) {
        // Without GL functions the platform has said what is missing.
        return platform->window() ? -1 : cannotStart("cannot open the window");
    }
    platform->setIcon(windowIconImages, windowIconImageCount);
    {
        // Drawn at the size the window system gave, which need not be the one asked for.
        auto game = std::make_unique<Game>(settings, platform->framebufferSize(), request.renderScale, request.hud);
        runForPlayer(*platform, *game);
    }  // every GL object is released here, while the context exists
    return 0;
}  // the window and GLFW go with the platform
