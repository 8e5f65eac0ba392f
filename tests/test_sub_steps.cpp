// How a frame's time is cut into the rules' steps.

#include "world/Steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// A frame is cut into steps of at most one sixtieth, with never fewer than one step. For example,
// 0.04 s is 2.4 sixtieths, so it takes 3 steps. A time a hair over 1/60, zero, negative, NaN and
// infinite times all give one step.
TEST(SubSteps, AFrameIsCutIntoStepsOfAtMostOneSixtieth)
{
    const struct {
        double frameTime;
        int steps;
    } cases[] = {
        {0.0, 1},
        {1.0 / 120.0, 1},
        {1.0 / 60.0, 1},
        {0.0166666667, 1},
        {0.017, 2},
        {0.04, 3},
        {0.05, 3},
        {0.3, 18},
        {20.0, 1200},
        {-1.0, 1},
        {std::numeric_limits<double>::quiet_NaN(), 1},
        {std::numeric_limits<double>::infinity(), 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(subSteps(c.frameTime), c.steps) << c.frameTime;
        if (c.frameTime > 0 && std::isfinite(c.frameTime)) {
            // The 1e-6 slack admits the 0.0166666667 row, whose single step is slightly longer
            // than a sixtieth. Only positive finite times are divided.
            EXPECT_LE(c.frameTime / c.steps, maxStep * (1 + 1e-6)) << c.frameTime;
        }
    }
}

// Game time is frame time held to between 0 and 0.25. Negative and NaN frames advance nothing, and
// anything past a quarter second, infinity included, advances exactly 0.25.
TEST(SubSteps, AFrameAdvancesTheGameAQuarterSecondAtMost)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double frameTime;
        double gameTime;
    } cases[] = {
        {1.0 / 60.0, 1.0 / 60.0},
        {0.2, 0.2},
        {0.25, 0.25},
        {0.2500001, 0.25},
        {5.0, 0.25},
        {36000.0, 0.25},
        {inf, 0.25},
        {0.0, 0.0},
        {-1.0, 0.0},
        {std::numeric_limits<double>::quiet_NaN(), 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gameTimeOf(c.frameTime), c.gameTime) << c.frameTime;
        // A capped frame of 0.25 s is 15 sixtieths, so 15 steps.
        if (c.gameTime == 0.25) {
            EXPECT_EQ(subSteps(gameTimeOf(c.frameTime)), 15) << c.frameTime;
        }
    }
}
