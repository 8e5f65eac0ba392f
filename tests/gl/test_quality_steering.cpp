// The steering of the scene's quality, fed simulated machines: a frame's time
// is a function of the step it is drawn at. No GL: plain logic.

#include "render/QualitySteering.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr double target = 1.0 / 60;

struct Flight {
    std::size_t finalStep = 0;
    int changes = 0;
    int changesInLastHalf = 0;
    std::size_t lowestSeen = 0;
};

// Flies `seconds` of frames, each taking frameTime(step, frame number).
Flight fly(QualitySteering& steering, double seconds, const std::function<double(std::size_t, int)>& frameTime)
{
    Flight f;
    double clock = 0;
    std::size_t step = steering.step();
    for (int frame = 0; clock < seconds; ++frame) {
        const double t = frameTime(step, frame);
        clock += t;
        const std::size_t next = steering.frameTook(t);
        if (next != step) {
            ++f.changes;
            if (clock > seconds / 2) ++f.changesInLastHalf;
        }
        step = next;
        f.lowestSeen = std::max(f.lowestSeen, step);
    }
    f.finalStep = step;
    return f;
}

// A machine whose frame costs `full` seconds at the full picture and scales
// with the steps' measured costs.
std::function<double(std::size_t, int)> machine(double full)
{
    return [full](std::size_t step, int) { return full * qualitySteps[step].relativeCost; };
}

}  // namespace

TEST(QualitySteering, AMachineThatHoldsTheTargetKeepsTheFullPicture)
{
    // Quick frames, with now and then a slow one and a stall the quarter-second cap clips.
    QualitySteering steering(target);
    const Flight f = fly(steering, 120, [](std::size_t, int frame) {
        if (frame % 500 == 499) return 0.4;
        if (frame % 9 == 4) return 0.030;
        return 0.011;
    });
    EXPECT_EQ(f.changes, 0);
    EXPECT_EQ(f.finalStep, fullQuality);
}

TEST(QualitySteering, SettlesOnTheBestStepThatHoldsTheTarget)
{
    struct Case {
        double fullFrame;  // seconds at the full picture
    };
    for (const Case c : {Case{0.020}, Case{0.030}, Case{0.041}, Case{0.050}}) {
        SCOPED_TRACE(c.fullFrame);
        QualitySteering steering(target);
        const Flight f = fly(steering, 120, machine(c.fullFrame));
        // The best step within the target, or the floor where none is.
        std::size_t best = lowestQuality;
        for (std::size_t s = 0; s < qualitySteps.size(); ++s)
            if (c.fullFrame * qualitySteps[s].relativeCost <= target) {
                best = s;
                break;
            }
        EXPECT_GE(f.finalStep, best) << "it never draws at a step that misses the target";
        EXPECT_LE(f.finalStep, best + 1) << "nor far below the best that holds it";
        EXPECT_EQ(f.changesInLastHalf, 0) << "settled";
        EXPECT_LE(f.changes, 4);
    }
}

TEST(QualitySteering, FarOverTheTargetItLeavesTheFullPictureSoon)
{
    // Frames just over the target wait for a second batch to agree. A slow
    // machine starting at the full picture (every frame twice over) leaves it
    // after three frames; later, frames twice over (other work on the
    // machine) take one whole batch, and one quick frame among the first
    // three makes the start wait for its batch too.
    constexpr int batch = QualitySteering::batchFrames;
    struct Case {
        const char* what;
        std::function<double(int)> frameTime;
        int framesAtFull;  // running frames drawn before the first step down
    };
    const double slow = 2.5 * target;
    const Case cases[] = {
        {"just over", [](int) { return 1.2 * target; }, 2 * batch},
        {"twice over from the start", [slow](int) { return slow; }, 3},
        {"a second a frame", [](int) { return 0.2; }, 3},
        {"one quick frame among the first", [slow](int frame) { return frame == 1 ? 0.010 : slow; }, batch},
        {"twice over after a quick second", [slow](int frame) { return frame < 60 ? 0.010 : slow; }, 60 + batch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QualitySteering steering(target);
        int frames = 0;
        while (steering.frameTook(c.frameTime(frames)) == fullQuality && frames < 1000) ++frames;
        EXPECT_EQ(frames + 1, c.framesAtFull);
    }
}

TEST(QualitySteering, AMachineOnTheEdgeOfAStepDoesNotPump)
{
    // The measured costs promise the better step fits, but on this machine
    // it does not (its fixed costs are higher): tried, left, and tried again
    // ever more rarely.
    QualitySteering steering(target);
    const Flight f = fly(steering, 300, [](std::size_t step, int) { return step <= 3 ? 0.019 : 0.013; });
    EXPECT_GE(f.finalStep, 3u);
    EXPECT_LE(f.changes, 12);
    EXPECT_LE(f.changesInLastHalf, 4);
}

TEST(QualitySteering, ComesBackWhenTheMachineIsFreeAgain)
{
    // Busy for half a minute, then free: back to the full picture.
    QualitySteering steering(target);
    int frames = 0;
    const Flight f = fly(steering, 90, [&frames](std::size_t step, int) {
        ++frames;
        const double busy = frames < 1500 ? 3.0 : 1.0;
        return 0.012 * busy * qualitySteps[step].relativeCost;
    });
    EXPECT_GT(f.lowestSeen, fullQuality);
    EXPECT_EQ(f.finalStep, fullQuality);
}

TEST(QualitySteering, FramesSlowerThanTheStallCapOneAfterAnotherAreTheMachine)
{
    // Half a second a frame at the full picture (1920 x 1080 on this machine):
    // every frame is beyond the stall cap, and still it steps down.
    QualitySteering steering(target);
    const Flight f = fly(steering, 60, machine(0.55));
    EXPECT_EQ(f.finalStep, lowestQuality);
}

TEST(QualitySteering, NeverBelowTheLowestStepAllowed)
{
    QualitySteering steering(target, 2);
    const Flight f = fly(steering, 30, machine(0.2));
    EXPECT_EQ(f.finalStep, 2u);
    EXPECT_EQ(f.lowestSeen, 2u);
}

// Steering stops where the scene would drop below floorLines lines, but a
// small window may always go down to half its size.
TEST(QualitySteering, TheFloorKeepsTheSceneThreeHundredLinesHigh)
{
    struct Case {
        int height;
        float lowestScale;
    };
    for (const Case c : {Case{200, 0.5f}, Case{600, 0.5f}, Case{700, 0.43f}, Case{1024, 0.35f}, Case{1080, 0.35f}}) {
        SCOPED_TRACE(c.height);
        EXPECT_EQ(qualitySteps[lowestStepFor(c.height)].scale, c.lowestScale);
    }
    // A window made smaller raises a step below its floor at once.
    QualitySteering steering(target, lowestStepFor(1080));
    fly(steering, 30, machine(0.2));
    ASSERT_EQ(steering.step(), lowestStepFor(1080));
    EXPECT_EQ(steering.setLowest(lowestStepFor(600)), lowestStepFor(600));
}
