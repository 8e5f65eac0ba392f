// Talvix: the entry. The platform brings up the window and the GL context,
// measures time and delivers keys; everything else is the Game's.

#include "app/DataFolder.h"
#include "app/Game.h"
#include "app/Platform.h"
#include "config/GameSettings.h"
#include "config/WindowSize.h"
#include "core/Console.h"

#include <csignal>
#include <memory>
#include <string>

int main()
{
    console::keepStandardStreamsOpen();  // a closed stdout must not become the display's socket
    std::signal(SIGPIPE, SIG_IGN);  // a console closed while playing must not end the game
    // Every file below is opened relative to the working directory.
    datafolder::useDataFolder();

    auto platform = Platform::start();
    if (!platform) return -1;
    const GameSettings settings;
    const std::string sizeProblem = windowSizeProblem(settings);
    if (!sizeProblem.empty()) {
        console::line(sizeProblem);
        return -1;
    }
    if (!platform->openWindow(WindowSpec::forGame(settings))) return -1;
    {
        auto game = std::make_unique<Game>(settings);
        play(*platform, *game);
    }  // every GL object is released here, while the context exists
    return 0;
}  // the window and GLFW go with the platform
