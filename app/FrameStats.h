#pragma once
// Frame timing and the once-a-second frame-rate line.
// The platform measures the time between frame starts; this records it,
// counts frames and, when the report is on, prints
//   "<frames> FPS | Current Frametime: <ms> | Objectcount: <n>".

struct FrameStats {
    double frameTime = 0;       // seconds between the starts of the last two frames
    int framesThisSecond = 0;   // frames since the last report point
    double elapsedMs = 0;       // frame time accumulated since the last report point
    int lastFrameObjectCount = 0;  // objects drawn in the last finished frame

    // Start of every frame. Prints the report line at a report point when showFrameRate is set.
    void frameStart(double measuredFrameTime, bool showFrameRate, int meteorsDrawnCount);

    // End of every frame: keeps the frame's draw count and resets the counter to 0.
    void frameEnd(int& drawnObjectCount);
};
