#pragma once
// Frame timing and the once-a-second frame-rate line.
// The platform measures the time between frame starts; this records it,
// counts frames and, when the report is on, prints
//   "<frames> FPS | Current Frametime: <ms> | Objectcount: <n>".
// The counts are what the frames' passes reported drawing.

#include "core/FrameView.h"

struct FrameStats {
    double frameTime = 0;          // seconds between the starts of the last two frames
    int framesThisSecond = 0;      // frames since the last report point
    double elapsedMs = 0;          // frame time accumulated since the last report point
    int drawnObjectCount = 0;      // single draws of the last finished frame
    int meteorsDrawnCount = 0;     // meteors drawn by the last frame that drew the field
    int lastFramesPerSecond = -1;  // frames of the last second that reached a report point; -1 before one

    // Start of every frame. Prints the report line at a report point when showFrameRate is set.
    void frameStart(double measuredFrameTime, bool showFrameRate);

    // End of every frame: keeps what the frame drew.
    void frameEnd(const DrawCounts& drawn);
};
