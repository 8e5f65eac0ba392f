// talvix_soak: plays many games back to back in one process, with random keys,
// and watches for what a long session would show: GL errors, GL objects that a
// finished game did not give back, and memory that keeps growing.
//
//   talvix_soak [--seconds N] [--seed S] [--game-cap SECONDS] [--sample-every SECONDS]
//
// Run it in a run folder (config.cfg, shaders, Objects/, Textures/) on an X
// display. Exit code 0 when every check held, 1 when one failed, 2 when the
// soak could not start.

#include "GlDriver.h"
#include "SoakRun.h"

#include "config/GameSettings.h"
#include "platform/Platform.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool parse(int argc, char** argv, SoakOptions& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return false;
        const char* v = argv[++i];
        char* end = nullptr;
        if (a == "--seconds")
            o.seconds = std::strtod(v, &end);
        else if (a == "--seed")
            o.seed = std::strtoull(v, &end, 10);
        else if (a == "--game-cap")
            o.gameCap = std::strtod(v, &end);
        else if (a == "--sample-every")
            o.sampleEvery = std::strtod(v, &end);
        else
            return false;
        if (end == v || *end != '\0') return false;
    }
    return o.seconds > 0 && o.gameCap >= 0 && o.sampleEvery > 0;
}

}  // namespace

int main(int argc, char** argv)
{
    SoakOptions options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--seconds N] [--seed S] [--game-cap SECONDS] [--sample-every SECONDS]\n",
                     argv[0]);
        return 2;
    }

    // llvmpipe's rasteriser threads queue whole frames when they fall behind
    // (as on a busy machine) and keep those buffers, tens of megabytes, for a
    // while after. Rasterising on this thread keeps the driver's memory the
    // same from game to game, so the samples show what the game holds. An
    // LP_NUM_THREADS already set is left as it is.
    setenv("LP_NUM_THREADS", "0", 0);

    auto platform = Platform::start();
    if (!platform) {
        std::fprintf(stderr, "soak: GLFW did not start (no display?)\n");
        return 2;
    }
    // The same window as the game's own: its size, samples and refresh rate.
    const GameSettings settings = readGameSettings("config.cfg");
    WindowRequest request = WindowRequest::forGame(settings, soakRenderScale);
    request.title = "Talvix soak";
    request.fullscreen = false;
    request.glewStatus = false;
    if (!platform->openWindow(request)) {
        std::fprintf(stderr, "soak: no window\n");
        return 2;
    }
    if (!platform->glewReady()) {
        std::fprintf(stderr, "soak: GLEW did not initialise\n");
        return 2;
    }
    std::printf("soak: LP_NUM_THREADS=%s\n", std::getenv("LP_NUM_THREADS"));

    std::vector<std::string> failures;
    {
        SoakRun run(options, *platform);
        run.playAll();
        failures = run.report();
    }
    platform.reset();

    for (const auto& f : failures) std::printf("FAIL: %s\n", f.c_str());
    std::printf(failures.empty() ? "PASS\n" : "soak FAILED\n");
    // The leak checker runs at exit and may end the process before stdio
    // flushes: the report goes out first.
    std::fflush(stdout);
    return failures.empty() ? 0 : 1;
}
