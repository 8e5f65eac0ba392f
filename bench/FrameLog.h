#pragma once
// The benchmark's record of every frame it ran, with the summary figures
// (median, percentiles, maximum) and the CSV it writes.

#include "render/FramePasses.h"

#include <array>
#include <string>
#include <vector>

// The steps a running frame is made of, as the game names them to a pass probe.
inline constexpr std::array<const char*, frameSteps.size()> passNames = [] {
    std::array<const char*, frameSteps.size()> names{};
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = frameSteps[i].name;
    return names;
}();

// One frame; every time in milliseconds.
struct FrameRecord {
    std::string phase;       // "start", "running", "floor" or "flat"
    double startS = 0;       // seconds since the window system started
    double totalMs = 0;      // from this frame's start to the next one's
    double updateMs = 0;     // the game update
    double drawMs = 0;       // submission of the seven passes (or the floor's state changes)
    double swapMs = 0;       // glfwSwapBuffers
    double pollMs = 0;       // glfwPollEvents and the frame's closing count
    double pilotMs = 0;      // the pilot choosing its keys: not part of totalMs
    double pilotCpuMs = 0;   // the processor time of it
    double cpuMs = 0;        // processor time, all threads, from this frame's start to the next one's, less the pilot's
    bool hudShown = false;   // the heads-up display was drawn over it
    bool duckTyped = false;  // the duck sequence was typed after this frame
    int meteorsDrawn = 0;
    float shipX = 0, shipY = 0, shipZ = 0;  // where the frame left the ship
    int lives = 0;
    float forwardSpeed = 0;
    double renderScale = 1;  // the scene's resolution / the window's, this frame
    // With --pass-times: each pass waited for and timed, in the order of passNames;
    // its wall time, and the processor time every thread spent on it.
    std::array<double, passNames.size()> passMs{};
    std::array<double, passNames.size()> passCpuMs{};
};

struct Summary {
    std::size_t count = 0;
    double median = 0, p95 = 0, p99 = 0, max = 0, mean = 0;
};

// Nearest-rank figures of a list of values (empty list: all zero).
Summary summarise(std::vector<double> values);

class FrameLog {
public:
    void add(const FrameRecord& r) { frames_.push_back(r); }
    std::vector<FrameRecord>& frames() { return frames_; }
    const std::vector<FrameRecord>& records() const { return frames_; }

    // One field of every frame of a phase, skipping the first `skip` of them.
    std::vector<double> values(const std::string& phase, double FrameRecord::*field, std::size_t skip = 0) const;

    // One pass's times (--pass-times) of every frame of a phase, skipping the first `skip`.
    std::vector<double>
    passValues(const std::string& phase, std::size_t pass, std::size_t skip = 0,
               std::array<double, passNames.size()> FrameRecord::*times = &FrameRecord::passMs) const;

    // Writes a header and one line per frame; false when the file cannot be written.
    bool writeCsv(const std::string& path) const;

private:
    std::vector<FrameRecord> frames_;
};
