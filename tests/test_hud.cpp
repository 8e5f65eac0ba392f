// The heads-up display's data, from the rules alone (no renderer): the lives,
// the way to the finish line, the speed and its hint, how long a hit is
// marked, the pause and the frame rate, as the running frames carry them.

#include "replay/ReplayTrace.h"

#include "game/Gameplay.h"
#include "game/Hud.h"
#include "tools/autopilot/Autopilot.h"
#include "tools/autopilot/FlightKeys.h"
#include "world/Level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace replay;

class HudData : public ::testing::Test {
protected:
    void SetUp() override
    {
        game_ = std::make_unique<Gameplay>();
        game_->showHud(true);
        keys_ = std::make_unique<FlightKeys>([this](Key key, KeyAction action) { game_->onKey(key, action); });
    }

    void tap(Key key)
    {
        game_->onKey(key, KeyAction::Press);
        game_->onKey(key, KeyAction::Release);
    }
    void step(double seconds = frameTime)
    {
        game_->advance(seconds);
        game_->endFrame({});
    }
    const HudView& hud() const { return game_->frameView().hud; }
    int lives() const { return game_->world().ship().flight.lives; }

    // A new game in place of the fixture's, with the display, started.
    void newGame()
    {
        keys_.reset();
        game_ = std::make_unique<Gameplay>();
        game_->showHud(true);
        keys_ = std::make_unique<FlightKeys>([this](Key key, KeyAction action) { game_->onKey(key, action); });
        tap(Key::Space);
    }

    // Straight on at top speed until the next hit: the frame of the hit is the last played.
    void flyToTheNextHit()
    {
        const int before = lives();
        for (int frame = 0; frame < 5000 && lives() == before; ++frame) {
            FlightDecision speedOnly;
            speedOnly.tap = Autopilot{}.speedTap(game_->world().ship().flight.forwardSpeed);
            keys_->apply(speedOnly);
            step();
        }
    }

    std::unique_ptr<Gameplay> game_;
    std::unique_ptr<FlightKeys> keys_;
};

TEST_F(HudData, TheStartOfTheRace)
{
    step();
    EXPECT_FALSE(hud().shown) << "the start screen carries no display";

    tap(Key::Space);
    step();
    ASSERT_TRUE(hud().shown);
    EXPECT_EQ(hud().lives, 4);
    EXPECT_EQ(hud().maxLives, 4);
    EXPECT_FLOAT_EQ(hud().progress, 0.0f);
    EXPECT_EQ(hud().distanceLeft, static_cast<int>(level::shipStart.z - level::finishLineZ));
    EXPECT_EQ(hud().speed, 0);
    EXPECT_TRUE(hud().pressUp) << "standing still at the start";
    EXPECT_EQ(hud().hitFlash, 0.0f);
    EXPECT_EQ(hud().lifeLost, -1);
    EXPECT_FALSE(hud().paused);
    EXPECT_EQ(hud().framesPerSecond, -1);

    for (int i = 0; i < 5; ++i) tap(Key::Up);
    step();
    EXPECT_EQ(hud().speed, 20) << "five taps of 0.1 at 40 units a second each";
    EXPECT_FALSE(hud().pressUp);

    // Progress follows the ship along the corridor.
    for (int i = 0; i < 120; ++i) step();
    const float z = game_->world().shipPosition().z;
    EXPECT_NEAR(hud().progress, (level::shipStart.z - z) / (level::shipStart.z - level::finishLineZ), 1e-6f);
    EXPECT_GT(hud().progress, 0.0f);
    EXPECT_EQ(hud().distanceLeft, static_cast<int>(std::ceil(z - level::finishLineZ)));
}

// A hit is marked in the frame it happens: a flash that is gone within a
// fraction of a second, and the life it cost, marked for longer. The marks
// fade with the time played, whatever the frame rate.
TEST_F(HudData, AHitIsMarkedForAFractionOfASecondAndItsLifeLonger)
{
    struct After {
        double seconds;  // played since the frame of the hit, in frames of frameSeconds
        double frameSeconds;
        bool flash, lifeMarked;
    };
    const After cases[] = {
        {0, frameTime, true, true},
        {hud::hitFlashSeconds * 0.5, frameTime, true, true},
        {hud::hitFlashSeconds * 0.5, 0.05, true, true},
        {hud::hitFlashSeconds + 0.02, frameTime, false, true},
        {hud::hitFlashSeconds + 0.02, 0.1, false, true},
        {hud::lifeLostSeconds + 0.02, frameTime, false, false},
    };
    for (const After& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.seconds << " s after a hit in frames of " << c.frameSeconds << " s");
        newGame();
        flyToTheNextHit();
        ASSERT_EQ(lives(), 3);
        EXPECT_EQ(hud().lives, 3);
        EXPECT_EQ(hud().lifeLost, 3) << "the icon of the life just lost";
        EXPECT_EQ(hud().hitFlash, 1.0f);
        EXPECT_EQ(hud().lifeLostMark, 1.0f);
        // Slow down to a stop so that no other hit comes while the marks fade.
        for (int i = 0; i < 20; ++i) tap(Key::Down);
        const int frames = static_cast<int>(std::lround(c.seconds / c.frameSeconds));
        for (int i = 0; i < frames; ++i) step(c.frameSeconds);
        ASSERT_EQ(lives(), 3);
        EXPECT_EQ(hud().hitFlash > 0, c.flash) << hud().hitFlash;
        if (frames > 0) {
            EXPECT_LT(hud().hitFlash, 1.0f) << "fading";
            EXPECT_TRUE(hud().pressUp) << "stopped after the hit";
        }
        EXPECT_EQ(hud().lifeLostMark > 0, c.lifeMarked) << hud().lifeLostMark;
        EXPECT_EQ(hud().lifeLost, 3) << "the lost life stays the last one lost";
    }
}

// Pausing shows on the display from the next frame; the frame rate shows
// while the report is on, once a second has been counted.
TEST_F(HudData, PauseAndFrameRate)
{
    tap(Key::Space);
    step();
    tap(Key::F6);
    step();
    EXPECT_TRUE(hud().paused);
    tap(Key::F6);
    step();
    EXPECT_FALSE(hud().paused);

    tap(Key::F2);
    step(0.3);
    EXPECT_EQ(hud().framesPerSecond, -1) << "no second counted yet";
    step(1.0);  // a second ends here
    for (int i = 0; i < 4; ++i) step(0.25);
    EXPECT_EQ(hud().framesPerSecond, 4) << "the frames of the second that ended";
    tap(Key::F2);
    step();
    EXPECT_EQ(hud().framesPerSecond, -1) << "the report off";
}

TEST(HudDataOff, AGameWithoutTheDisplayCarriesNone)
{
    Gameplay game;
    game.onKey(Key::Space, KeyAction::Press);
    game.advance(frameTime);
    EXPECT_FALSE(game.frameView().hud.shown);
    EXPECT_EQ(game.frameView().hud.lives, 0);
}

}  // namespace
