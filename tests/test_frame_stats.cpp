// Frame timing and the once-a-second frame-rate line.

#include "core/Console.h"
#include "game/FrameStats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One frame of a case: the time fed to frameStart, the report switch, and the counts that its
// start and end see.
struct Frame {
    double seconds;  // measured time since the previous frame start
    bool showFrameRate;
    int meteorsDrawn;  // meteors drawn by the last frame that drew the field, as the frame starts
    int objectsDrawn;  // single draws during the frame
};

struct StatsCase {
    const char* name;
    std::vector<Frame> frames;
    // The exact console text over all frames; empty when no line is printed.
    std::string console;
};

const std::vector<StatsCase>& statsCases()
{
    // In the second case the times reach 0.5 + 0.4 + 0.333 = 1.233 s at the third frame, so 3
    // frames are reported with that frame's 333.333 ms; 642 is its 633 meteors plus the previous
    // frame's 9 single draws. In the fifth, 0.9 + 0.0999 + 0.0002 reaches 1000 ms only because the
    // 0.2 s over the first second is not carried.
    static const std::vector<StatsCase> cases = {
        {"no line before 1000 ms", {{0.5, true, 0, 1}, {0.4999, true, 0, 1}}, ""},
        {"line at the first frame reaching 1000 ms, with its own frame time",
         {{0.5, true, 600, 9}, {0.4, true, 600, 9}, {1.0 / 3.0, true, 633, 9}},
         "3 FPS | Current Frametime: 333.333 | Objectcount: 642\n"},
        {"exactly 1000 ms is a report point; the start screen draws one plane",
         {{0.25, true, 0, 1}, {0.25, true, 0, 1}, {0.25, true, 0, 1}, {0.25, true, 0, 1}},
         "4 FPS | Current Frametime: 250 | Objectcount: 1\n"},
        {"a long first frame reports alone, before any frame has finished",
         {{2.5, true, 0, 1}},
         "1 FPS | Current Frametime: 2500 | Objectcount: 0\n"},
        {"the excess over 1000 ms is dropped",
         {{0.6, true, 0, 1}, {0.6, true, 0, 1}, {0.9, true, 0, 1}, {0.0999, true, 0, 1}, {0.0002, true, 0, 1}},
         "2 FPS | Current Frametime: 600 | Objectcount: 1\n"
         "3 FPS | Current Frametime: 0.2 | Objectcount: 1\n"},
        {"frames are counted while the line is off",
         {{0.3, false, 0, 2}, {0.3, false, 0, 2}, {0.3, true, 0, 2}, {0.3, true, 0, 2}},
         "4 FPS | Current Frametime: 300 | Objectcount: 2\n"},
        {"a report point passed while off starts a new second",
         {{0.6, false, 0, 1}, {0.6, false, 0, 1}, {0.6, true, 0, 1}, {0.6, true, 0, 1}},
         "2 FPS | Current Frametime: 600 | Objectcount: 1\n"},
    };
    return cases;
}

TEST(FrameStats, ReportLines)
{
    for (const StatsCase& c : statsCases()) {
        SCOPED_TRACE(c.name);
        // A fresh FrameStats and capture for each case, so no count or partial second carries into
        // the next case.
        FrameStats stats;
        console::Capture capture;
        for (const Frame& f : c.frames) {
            // Set before frameStart, since a report line printed at the frame's start adds this
            // count.
            stats.meteorsDrawnCount = f.meteorsDrawn;
            stats.frameStart(f.seconds, f.showFrameRate);
            EXPECT_EQ(stats.frameTime, f.seconds);
            // The field flag is false, so this frame drew no field and the meteor count set above
            // has to survive frameEnd.
            stats.frameEnd(DrawCounts{f.objectsDrawn, 0, false});
            EXPECT_EQ(stats.drawnObjectCount, f.objectsDrawn);
            EXPECT_EQ(stats.meteorsDrawnCount, f.meteorsDrawn) << "a frame without the field keeps the count";
        }
        EXPECT_EQ(capture.text(), c.console);
    }
}

// The meteors drawn stay those of the last running frame: the screens draw none.
TEST(FrameStats, MeteorCountComesFromTheLastFrameThatDrewTheField)
{
    FrameStats stats;
    stats.frameEnd(DrawCounts{50, 120, true});
    EXPECT_EQ(stats.meteorsDrawnCount, 120);
    stats.frameEnd(DrawCounts{1, 0, false});
    EXPECT_EQ(stats.meteorsDrawnCount, 120);
    EXPECT_EQ(stats.drawnObjectCount, 1);
    // A frame that drew the field replaces the count, even with zero.
    stats.frameEnd(DrawCounts{50, 0, true});
    EXPECT_EQ(stats.meteorsDrawnCount, 0) << "an empty window is drawn as none";
}

}  // namespace
