#pragma once
// Steers the quality step of the 3D scene to hold a frame time, from the
// measured times of running frames: plain logic, no GL.
//
// Frames are judged in batches by their median, so one slow frame moves
// nothing, and a frame the game's quarter-second cap clips (a stall: the
// machine or the window system stopped the game) is not counted at all,
// unless five come one after another: then the machine is far too slow for
// the step, and it steps down at once.
// Over the target in two batches in a row, or twice over it in one (no
// machine on the edge: a game starting at the full picture on a slow one),
// it steps down straight to the step the measured time says will fit; at
// the very start, three frames all twice over the target are batch enough.
// Later, a burst of slow frames from other work waits for a whole batch. with room for the next better step
// in four batches in a row, it steps up one. A step it had to leave again
// soon after stepping up to it is tried again only after a wait that
// doubles each time, so a machine on the edge of a step settles instead of
// pumping between two.

#include "render/Quality.h"

#include <cstddef>
#include <vector>

class QualitySteering {
public:
    static constexpr int batchFrames = 10;         // frames judged together
    static constexpr int batchesToDrop = 2;        // over the target in this many batches in a row
    static constexpr double farOver = 2.0;         // or one batch this many times the target
    static constexpr int firstBatchFrames = 3;     // the first batch, when all of it is that far over
    static constexpr int batchesToRaise = 4;       // room for the better step in this many in a row
    static constexpr double stallSeconds = 0.25;   // the game's own cap on a frame's step
    static constexpr int stallsInARow = 5;         // so many in a row are no stalls but a slow machine
    static constexpr double raiseHeadroom = 0.85;  // the better step must be predicted within this share of the target
    static constexpr double firstRetryWait = 2.0;  // seconds before a step that failed is tried again, doubling

    // targetSeconds: the frame time to hold (the refresh interval asked for).
    // lowest: the worst step it may use.
    explicit QualitySteering(double targetSeconds, std::size_t lowest = lowestQuality);

    // One running frame took `seconds`, start to start. Returns the step the
    // next frames are drawn at.
    std::size_t frameTook(double seconds);

    // The worst step it may use from now on (the window changed size); a
    // step below it moves up to it. Returns the step the next frames are drawn at.
    std::size_t setLowest(std::size_t lowest);

    std::size_t step() const { return step_; }
    double targetSeconds() const { return target_; }

private:
    void judge(double median);
    void moveTo(std::size_t step);

    double target_;
    std::size_t lowest_;
    std::size_t step_ = fullQuality;
    std::vector<double> batch_;
    int over_ = 0, room_ = 0;
    int slowInARow_ = 0;    // frames of stallSeconds or more, one after another
    int skip_ = 0;          // frames not judged: the first at a new step
    bool judged_ = false;   // a batch has been judged since the start
    double clock_ = 0;      // seconds of judged frames so far
    double raisedAt_ = -1;  // when the last step up happened
    std::size_t raisedTo_ = fullQuality;
    std::vector<double> retryAfter_;  // per step: the clock before which it is not tried again
    std::vector<double> retryWait_;   // per step: the next wait if it fails again
};
