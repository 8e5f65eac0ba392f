#pragma once
// One soak: games played back to back in one window's GL context until the
// time is up, each a fresh Game fed random keys, with GL errors, live GL
// objects and memory sampled along the way and judged at the end.

#include "GlCensus.h"
#include "config/RenderScale.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

class Platform;

// Every game of the soak draws its scene at one step: steered, a slow frame
// moves the scene to another step with other targets (a multisampled one
// holds a renderbuffer more), and the GL objects counted mid-game would
// differ between games for that alone. The step pinned is a scaled,
// multisampled one, so the scene's own targets, their resolve and the
// scaling up are all in play; the steering has tests of its own.
inline const RenderScaleChoice soakRenderScale = RenderScaleChoice::pinned(0.85f);

struct SoakOptions {
    double seconds = 60;     // wall-clock length of the whole soak
    std::uint64_t seed = 1;  // keys, frame times and game styles all follow from it
    double gameCap = 0;      // seconds one game may last; 0 chooses from `seconds`
    double sampleEvery = 5;  // seconds between mid-game samples
};

class SoakRun {
public:
    // The platform's window must be open; the soak takes over the console sink.
    SoakRun(const SoakOptions& options, Platform& platform);
    ~SoakRun();
    SoakRun(const SoakRun&) = delete;
    SoakRun& operator=(const SoakRun&) = delete;

    // Plays games until the time is up, printing one line per game.
    void playAll();

    // Prints the report; returns what failed (empty when every check held).
    std::vector<std::string> report() const;

private:
    // How a game's frames are timed: measured between frame starts as the
    // real program does, a fixed step, or random steps with rare hitches.
    struct Clock {
        enum Mode { Measured, Fixed, Jittered } mode = Measured;
        double step = 0;
        std::string describe() const;
    };
    struct Style {
        bool sprint = false;  // Up held, no pause: the game runs to its end
        Clock clock;
        double cap = 0;     // seconds
        double linger = 0;  // seconds on a final screen before the game ends
    };
    struct Sample {
        double atSeconds;
        double rssMb;
        double heapMb;
        int glObjects;
    };

    Style chooseStyle();
    void playGame();
    void sampleMidGame();
    void checkGl(const std::string& where);
    double elapsed() const;
    void judgeMemory(std::vector<std::string>& failures) const;

    SoakOptions options_;
    Platform& platform_;
    double gameCap_;
    std::chrono::steady_clock::time_point start_;
    std::mt19937_64 rng_;

    GlCensus census_;
    GlCensus::Counts baseline_, firstMidGame_;
    bool haveFirstMidGame_ = false;
    std::vector<Sample> between_, midGame_;
    double startRssMb_ = 0;
    std::vector<std::string> objectFaults_;
    long objectFaultCount_ = 0;

    long glErrorCount_ = 0;
    std::vector<std::string> glErrors_;  // the first few, with where they showed
    int platformErrors_ = 0;             // raised before the first game, not the game's

    std::map<std::string, long> consoleLines_;  // the frame-rate report counted under one key
    long consoleTotal_ = 0;
    std::vector<std::string> loadErrors_;

    int games_ = 0;
    long frames_ = 0, keyEvents_ = 0;
    int duckSequences_ = 0;
    std::map<std::string, int> endings_;
};
