/*
 * Counts frames and sums their measured milliseconds. Once 1000 ms have gathered, frameStart
 * prints the line if asked and restarts the count, and the object total it prints is what frameEnd
 * last stored.
 */
#include "game/FrameStats.h"

#include "core/Console.h"

#include <sstream>

void FrameStats::frameStart(double measuredFrameTime, bool showFrameRate)
{
    frameTime = measuredFrameTime;
    ++framesThisSecond;
    elapsedMs += frameTime * 1000.0;

    if (elapsedMs < 1000.0) return;

    if (showFrameRate) {
        std::ostringstream report;
        report << framesThisSecond << " FPS | Current Frametime: " << frameTime * 1000.0
               << " | Objectcount: " << static_cast<long long>(meteorsDrawnCount) + drawnObjectCount;
        console::line(report.str());
    }
    // Kept whether or not a line is printed, for the heads-up display.
    lastFramesPerSecond = framesThisSecond;
    // A new second starts here; what went over the 1000 ms is not carried.
    framesThisSecond = 0;
    elapsedMs = 0;
}

void FrameStats::frameEnd(const DrawCounts& drawn)
{
    drawnObjectCount = drawn.objects;
    if (drawn.drewInstanced) meteorsDrawnCount = drawn.instances;
}
