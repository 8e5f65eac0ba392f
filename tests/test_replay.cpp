// Whole games replayed on the game's rules with no renderer, no window and no
// GL: a fixed frame time, keys sent through the game's own key handler, the
// autopilot flying where a player would. What the replays check is what the
// rules did: hits, lives, speed, the band, sub-steps, stalls, pauses and the
// win timer. (tests/gl/test_replay.cpp draws the frames whose pictures count.)

#include "replay/ReplayTrace.h"

#include "core/Console.h"
#include "game/Camera.h"
#include "game/Gameplay.h"
#include "tools/autopilot/Autopilot.h"
#include "tools/autopilot/FlightKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace replay;

// Angle of a turn about z, from its first column.
float zAngle(const Mat4& m) { return std::atan2(m[0].y, m[0].x); }

float wrappedDifference(float a, float b)
{
    const float pi = 3.14159265f;
    float d = a - b;
    while (d > pi) d -= 2 * pi;
    while (d < -pi) d += 2 * pi;
    return d;
}

class Replay : public ::testing::Test {
protected:
    void SetUp() override
    {
        game_ = std::make_unique<Gameplay>();
        keys_ = std::make_unique<FlightKeys>([this](Key key, KeyAction action) { game_->onKey(key, action); });
        started_ = std::chrono::steady_clock::now();
    }

    void TearDown() override
    {
        std::printf("[ replay   ] %d frames in %.2f s\n", frames_,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count());
    }

    Gameplay& game() { return *game_; }

    // A new game in place of the fixture's, started, with no key held.
    void newGame()
    {
        keys_.reset();
        game_ = std::make_unique<Gameplay>();
        keys_ = std::make_unique<FlightKeys>([this](Key key, KeyAction action) { game_->onKey(key, action); });
        tap(Key::Space);
    }

    // The autopilot flies `frames` frames of `seconds`, deciding for frames of that length.
    void autopilotFrames(int frames, double seconds)
    {
        const Autopilot pilot;
        for (int i = 0; i < frames && game().state() == GameState::Running; ++i) {
            flyWithAutopilot(game(), pilot, *keys_, seconds);
            step(seconds);
        }
    }

    // Flies straight on at top speed in frames of `seconds` until the game is
    // no longer running; returns the meteors parked, in the order they were hit.
    std::vector<int> straightFlight(double seconds, int maxFrames)
    {
        return replay::straightFlight(
            game(), *keys_, [this](double s) { step(s); }, seconds, maxFrames);
    }

    void tap(Key key)
    {
        game_->onKey(key, KeyAction::Press);
        game_->onKey(key, KeyAction::Release);
    }

    // One frame as the platform runs it, with nothing drawn.
    void step(double seconds = frameTime)
    {
        game_->advance(seconds);
        game_->endFrame({});
        ++frames_;
    }

    std::unique_ptr<Gameplay> game_;
    std::unique_ptr<FlightKeys> keys_;
    std::chrono::steady_clock::time_point started_;
    int frames_ = 0;
};

TEST_F(Replay, StraightAtTopSpeedIsLostAfterFourDifferentHits)
{
    // No steering: Space, then Up whenever the ship is below top speed, after every hit too.
    const Autopilot throttle;
    tap(Key::Space);

    struct Hit {
        int frame;
        int meteor;
    };
    std::vector<Hit> hits;
    int lostFrame = -1;
    for (int frame = 0; frame < 1500 && game().state() == GameState::Running; ++frame) {
        FlightDecision speedOnly;
        speedOnly.tap = throttle.speedTap(game().world().ship().flight.forwardSpeed);
        keys_->apply(speedOnly);

        const std::vector<Vec3> centresBefore = game().world().field().centres;
        const int livesBefore = game().world().ship().flight.lives;
        const float speedBefore = game().world().ship().flight.forwardSpeed;
        step();

        const Vec3 probe = game().world().ship().flight.probe;
        const int expected = firstInReach(centresBefore, probe);
        if (expected < 0) {
            ASSERT_EQ(game().world().ship().flight.lives, livesBefore)
                << "a life lost with no meteor in reach, frame " << frame;
            ASSERT_EQ(game().world().field().centres, centresBefore) << "frame " << frame;
            ASSERT_EQ(game().state(), GameState::Running) << "frame " << frame;
            continue;
        }
        SCOPED_TRACE("hit in frame " + std::to_string(frame) + " by meteor " + std::to_string(expected));
        ASSERT_EQ(game().world().ship().flight.lives, livesBefore - 1);
        for (std::size_t i = 0; i < centresBefore.size(); ++i) {
            const Vec3 parked{0, 1000, 0};
            const bool parkedNow = static_cast<int>(i) == expected;
            EXPECT_EQ(game().world().field().centres[i], parkedNow ? parked : centresBefore[i]) << "meteor " << i;
        }
        EXPECT_FLOAT_EQ(game().world().ship().flight.forwardSpeed, speedBefore <= -0.5f ? speedBefore + 0.5f : 0.0f);
        for (const Hit& h : hits) EXPECT_NE(h.meteor, expected) << "a parked meteor was hit again";
        hits.push_back({frame, expected});
        if (game().world().ship().flight.lives == 0) {
            lostFrame = frame;
        } else {
            EXPECT_EQ(game().state(), GameState::Running);
        }
    }

    ASSERT_EQ(hits.size(), 4u) << "the straight flight should end on its fourth hit";
    std::printf("[ replay   ] hits in frames %d, %d, %d, %d\n", hits[0].frame, hits[1].frame, hits[2].frame,
                hits[3].frame);
    ASSERT_EQ(game().world().ship().flight.lives, 0);
    EXPECT_EQ(lostFrame, hits.back().frame);
    EXPECT_EQ(game().state(), GameState::Lost) << "lost from the frame after the fourth hit";
    // The ship never steered: it stayed on its starting line.
    EXPECT_FLOAT_EQ(game().world().ship().flight.probe.x, 0.0f);
    EXPECT_FLOAT_EQ(game().world().ship().flight.probe.y, -1.0f);

    // The lost screen stays, and nothing moves behind it, whatever is pressed.
    const Mat4 shipAt = game().world().ship().translationMatrix;
    const std::vector<Vec3> centresAt = game().world().field().centres;
    game().onKey(Key::D, KeyAction::Press);
    tap(Key::Up);
    for (int i = 0; i < 5; ++i) {
        step();
        EXPECT_EQ(game().state(), GameState::Lost);
    }
    EXPECT_EQ(game().world().ship().translationMatrix, shipAt);
    EXPECT_EQ(game().world().field().centres, centresAt);
    EXPECT_EQ(game().world().ship().flight.lives, 0);
}

// The meteors whose hit boxes lie on the straight line x = 0, y = -1, in the
// order a ship flying towards -z from z0 reaches them.
std::vector<int> boxesOnTheStraightLine(const std::vector<Vec3>& centres, float z0)
{
    std::vector<int> onLine;
    for (std::size_t i = 0; i < centres.size(); ++i)
        if (inHitBox(centres[i], {0, -1, centres[i].z}) && centres[i].z - 1.0f <= z0)
            onLine.push_back(static_cast<int>(i));
    std::sort(onLine.begin(), onLine.end(), [&](int a, int b) { return centres[a].z + 4 > centres[b].z + 4; });
    return onLine;
}

// However long the frames, the rules advance in steps of at most 1/60 s: the
// ship meets the same rocks, each one it really reached, none it flew through.
TEST_F(Replay, LongFramesHitTheMeteorsOnThePathAndNoOthers)
{
    const std::vector<int> path =
        boxesOnTheStraightLine(game().world().field().centres, game().world().ship().flight.probe.z);
    ASSERT_GE(path.size(), 4u);
    const std::vector<int> firstFour(path.begin(), path.begin() + 4);
    for (double seconds : {1.0 / 60.0, 0.05, 0.3}) {
        SCOPED_TRACE(::testing::Message() << "frames of " << seconds << " s");
        newGame();
        const std::vector<int> hits = straightFlight(seconds, static_cast<int>(60 / seconds));
        EXPECT_EQ(game().state(), GameState::Lost);
        EXPECT_EQ(hits, firstFour) << "the first four rocks on the ship's line, in order";
        EXPECT_FLOAT_EQ(game().world().ship().flight.probe.x, 0.0f);
        EXPECT_FLOAT_EQ(game().world().ship().flight.probe.y, -1.0f);
    }
}

// A stall (a suspend, a stopped process) costs no more than a quarter second
// of flight: 1.5 s into flight at top speed, a frame of any length
// leaves the game exactly as a frame of 0.25 s does, while the frame-rate
// report shows the frame as it was measured.
TEST_F(Replay, AStallAdvancesTheGameByAQuarterSecondAtMost)
{
    const double quarter = 0.25;
    const int framesBefore = 90;
    struct After {
        std::uint64_t hash;
        int lives;
        float probeZ;
    };
    auto flyThenStall = [&](double stall) {
        newGame();
        tap(Key::F2);
        autopilotFrames(framesBefore, frameTime);
        EXPECT_EQ(game().state(), GameState::Running);
        const Autopilot pilot;
        flyWithAutopilot(game(), pilot, *keys_, frameTime);
        console::Capture console;
        step(stall);
        EXPECT_EQ(game().frameStats().frameTime, stall);
        if (stall >= 1.0) {
            std::ostringstream report;
            report << " FPS | Current Frametime: " << stall * 1000.0 << " | Objectcount: ";
            EXPECT_NE(console.text().find(report.str()), std::string::npos) << console.text();
        }
        EXPECT_EQ(countOf(console.text(), "GAME END!"), 0u) << console.text();
        EXPECT_LE(game().world().band().crossingMeteors.front()->trackedPosition.z,
                  game().world().ship().flight.probe.z)
            << "the band kept up through the stall";
        return After{frameHash(game()), game().world().ship().flight.lives, game().world().ship().flight.probe.z};
    };

    newGame();
    autopilotFrames(framesBefore, frameTime);
    const float zBefore = game().world().ship().flight.probe.z;
    ASSERT_LT(game().world().ship().flight.forwardSpeed, -2.4f) << "the stall should come at speed";
    const After quarterFrame = flyThenStall(quarter);
    EXPECT_GE(quarterFrame.lives, 1);
    EXPECT_EQ(game().state(), GameState::Running);
    EXPECT_LT(quarterFrame.probeZ, zBefore - 20.0f) << "a quarter second is flown in full";

    for (double stall : {0.3, 5.0, 20.0, 36000.0}) {
        SCOPED_TRACE(::testing::Message() << "a stall of " << stall << " s");
        const After stalled = flyThenStall(stall);
        EXPECT_EQ(stalled.hash, quarterFrame.hash) << "the stall played otherwise than a quarter second";
        EXPECT_EQ(stalled.lives, quarterFrame.lives);
        EXPECT_EQ(stalled.probeZ, quarterFrame.probeZ);
        EXPECT_EQ(game().state(), GameState::Running);
    }
}

// The roll stops at its limit at any frame rate (as at 60 fps, within one
// step's turn past it), and letting go levels the ship without swinging past.
TEST_F(Replay, RollStaysWithinItsLimitAtAnyFrameRate)
{
    const float limit = 0.2f;
    const float oneStep = limit * 10.0f / 60.0f;  // the turn of one 1/60-s step
    for (double seconds : {0.016, 0.05, 0.12, 0.3}) {
        SCOPED_TRACE(::testing::Message() << "frames of " << seconds << " s");
        newGame();
        game().onKey(Key::A, KeyAction::Press);
        float largest = 0;
        const int frames = static_cast<int>(std::ceil(0.6 / seconds));
        for (int i = 0; i < frames; ++i) {
            step(seconds);
            largest = std::max(largest, game().world().ship().flight.rollLeft);
            EXPECT_LE(game().world().ship().flight.rollLeft, limit + oneStep + 1e-6f);
        }
        EXPECT_GE(largest, limit) << "the ship does bank";
        game().onKey(Key::A, KeyAction::Release);
        for (int i = 0; i < 2 * frames; ++i) {
            step(seconds);
            EXPECT_GE(game().world().ship().flight.rollLeft, 0.0f) << "swung past level";
            EXPECT_GE(zAngle(game().world().ship().rotationMatrix), -1e-4f) << "drawn banked the other way";
        }
    }
}

// The band overhead keeps its front ahead of the ship, however long the frames.
TEST_F(Replay, BandStaysAheadOfTheShipAtLongFrames)
{
    // The dodging pilot, deciding for frames of 0.3 s, until its flight ends.
    tap(Key::Space);
    const Autopilot pilot;
    int frames = 0;
    for (; frames < 200 && game().state() == GameState::Running && game().world().ship().flight.probe.z > -1650;
         ++frames) {
        flyWithAutopilot(game(), pilot, *keys_, 0.3);
        step(0.3);
        EXPECT_LE(game().world().band().crossingMeteors.front()->trackedPosition.z,
                  game().world().ship().flight.probe.z)
            << "frame " << frames;
    }
    std::printf("[ replay   ] band check over %d frames of 0.3 s, to z %.0f\n", frames,
                game().world().ship().flight.probe.z);
    EXPECT_LT(game().world().ship().flight.probe.z, -300.0f) << "the check covers a good stretch of the level";
}

TEST_F(Replay, AutopilotReachesTheFinishAndWinsThreeSecondsLater)
{
    const Autopilot pilot;
    console::Capture console;
    tap(Key::Space);

    int endedFrame = -1;
    int wonFrame = -1;
    int topSpeedFrames = 0, runningFrames = 0;
    double timeSinceFinish = 0;
    Vec3 frozenTarget;
    float lastShipZ = 0;
    for (int frame = 0; frame < 2000 && wonFrame < 0; ++frame) {
        const GameState before = game().state();
        ASSERT_EQ(before, GameState::Running) << "frame " << frame << ", lives " << game().world().ship().flight.lives;
        const float probeZBefore = game().world().ship().flight.probe.z;
        const Vec3 shipBefore = game().world().ship().translationMatrix.translation();
        flyWithAutopilot(game(), pilot, *keys_, frameTime);
        ++runningFrames;
        if (game().world().ship().flight.forwardSpeed <= topSpeed + 0.05f) ++topSpeedFrames;
        step();

        // The finish line is judged on the probe the previous update left.
        EXPECT_EQ(game().progress().ended, probeZBefore <= finishLineZ) << "frame " << frame;
        if (game().progress().ended) {
            timeSinceFinish += frameTime;
            const float shipZ = game().world().ship().translationMatrix.translation().z;
            if (endedFrame < 0) {
                endedFrame = frame;
                frozenTarget = game().freeLookAt();
                EXPECT_EQ(frozenTarget, shipBefore) << "the camera stops where the ship crossed the line";
            } else {
                EXPECT_EQ(game().freeLookAt(), frozenTarget) << "the camera follows past the line, frame " << frame;
                EXPECT_LT(shipZ, lastShipZ) << "the ship flies on past the line, frame " << frame;
            }
            lastShipZ = shipZ;
        } else {
            const Vec3 t = game().world().ship().translationMatrix.translation();
            EXPECT_EQ(game().freeLookAt(), t) << "the camera follows the ship, frame " << frame;
        }
        EXPECT_EQ(game().state() == GameState::Won, game().winTimer() > 3.0f) << "frame " << frame;
        if (game().state() == GameState::Won) wonFrame = frame;
    }

    ASSERT_GE(endedFrame, 0) << "the finish line was never reached";
    ASSERT_GE(wonFrame, 0) << "no won screen";
    EXPECT_GT(game().world().ship().flight.lives, 0);
    EXPECT_GT(timeSinceFinish, 3.0);
    EXPECT_LE(timeSinceFinish, 3.0 + 2 * frameTime);
    EXPECT_EQ(countOf(console.text(), "GAME END! Congratulations!\n"), 1u) << console.text();
    std::printf("[ replay   ] finish after %d frames (%.1f s), %d of %d frames at top speed, %d lives left\n",
                endedFrame, endedFrame * frameTime, topSpeedFrames, runningFrames, game().world().ship().flight.lives);

    // The won screen stays.
    const Mat4 shipAt = game().world().ship().translationMatrix;
    for (int i = 0; i < 3; ++i) {
        step();
        EXPECT_EQ(game().state(), GameState::Won);
    }
    EXPECT_EQ(game().world().ship().translationMatrix, shipAt);
    EXPECT_EQ(countOf(console.text(), "GAME END! Congratulations!\n"), 1u);
}

// A script with hits, steering by hand and by the autopilot; one hash per frame.
std::vector<std::uint64_t> scriptedTrace(Gameplay& game, FlightKeys& keys, const std::function<void()>& step)
{
    const Autopilot pilot;
    std::vector<std::uint64_t> trace;
    game.onKey(Key::Space, KeyAction::Press);
    game.onKey(Key::Space, KeyAction::Release);
    bool byHand = true;
    for (int frame = 0; frame < 100 && game.state() == GameState::Running; ++frame) {
        // By hand, straight ahead with a short swerve, until the first hit; then the autopilot.
        byHand = byHand && game.world().ship().flight.lives == 4 && frame < 60;
        if (byHand) {
            FlightDecision hand;
            hand.holdS = frame >= 5 && frame < 8;
            hand.tap = pilot.speedTap(game.world().ship().flight.forwardSpeed);
            keys.apply(hand);
        } else {
            flyWithAutopilot(game, pilot, keys, frameTime);
        }
        step();
        trace.push_back(frameHash(game));
    }
    return trace;
}

TEST_F(Replay, SameScriptGivesTheSameTrace)
{
    const std::vector<std::uint64_t> first = scriptedTrace(game(), *keys_, [this] { step(); });
    const int livesAfterFirst = game().world().ship().flight.lives;
    EXPECT_LT(livesAfterFirst, 4) << "the script should take at least one hit";

    // A second game in the same process, after the first one is gone.
    keys_.reset();
    game_.reset();
    game_ = std::make_unique<Gameplay>();
    keys_ = std::make_unique<FlightKeys>([this](Key key, KeyAction action) { game_->onKey(key, action); });
    const std::vector<std::uint64_t> second = scriptedTrace(game(), *keys_, [this] { step(); });

    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "the replays part at frame " << i;
    EXPECT_EQ(game().world().ship().flight.lives, livesAfterFirst);
}

TEST_F(Replay, PausedFramesFreezeTheShipWhileTheLivesSpheresTurn)
{
    const Autopilot pilot;
    tap(Key::Space);
    for (int i = 0; i < 30; ++i) {
        flyWithAutopilot(game(), pilot, *keys_, frameTime);
        step();
    }
    keys_->releaseAll();
    ASSERT_LT(game().world().ship().flight.forwardSpeed, -2.0f) << "the ship should be flying fast when paused";

    tap(Key::F6);
    ASSERT_TRUE(game().switches().paused);
    game().onKey(Key::D, KeyAction::Press);  // steering while paused acts only after the pause

    const Mat4 shipAt = game().world().ship().translationMatrix;
    const Mat4 shipTurn = game().world().ship().rotationMatrix;
    const Vec3 probeAt = game().world().ship().flight.probe;
    const std::vector<Mat4> meteorsAt = game().world().field().modelMatrices;
    const Mat4 bandFrontAt = game().world().band().crossingMeteors.front()->translationMatrix;
    const float speed = game().world().ship().flight.forwardSpeed;
    float angle = zAngle(game().world().livesIndicator().spin);
    for (int i = 0; i < 8; ++i) {
        step();
        SCOPED_TRACE("paused frame " + std::to_string(i));
        ASSERT_EQ(game().state(), GameState::Running);
        EXPECT_EQ(game().world().ship().translationMatrix, shipAt);
        EXPECT_EQ(game().world().ship().rotationMatrix, shipTurn);
        EXPECT_EQ(game().world().ship().flight.probe, probeAt);
        EXPECT_EQ(game().world().field().modelMatrices, meteorsAt);
        EXPECT_EQ(game().world().band().crossingMeteors.front()->translationMatrix, bandFrontAt);
        // The spheres turn by (speed - 0.1) x 5 radians per second of frame time.
        const float now = zAngle(game().world().livesIndicator().spin);
        EXPECT_NEAR(wrappedDifference(now, angle), (speed - 0.1f) * 5.0f * static_cast<float>(frameTime), 1e-4f);
        angle = now;
    }

    tap(Key::F6);
    step();
    const Vec3 moved = game().world().ship().translationMatrix.translation();
    EXPECT_NEAR(moved.x - shipAt.translation().x, 32.0 * frameTime, 1e-4) << "D held in the pause steers now";
    EXPECT_NEAR(moved.z - shipAt.translation().z, 40.0 * speed * frameTime, 1e-3);
}

// The free camera looks at the ship until a step flies without the chase
// camera or its keys move the point; it looks at the ship again from the
// next step flown with the chase, not from the moment F7 goes off.
TEST_F(Replay, FreeCameraLeavesTheShipOnlyWhenTheShipFliesOnWithoutIt)
{
    tap(Key::Space);
    for (int i = 0; i < 10; ++i) tap(Key::Up);
    for (int i = 0; i < 10; ++i) step();
    const auto ship = [this] { return game().world().shipPosition(); };
    EXPECT_EQ(game().freeLookAt(), ship());

    tap(Key::F6);  // paused: no step flies
    tap(Key::F7);
    step();
    const Vec3 left = ship();
    EXPECT_EQ(game().freeLookAt(), left) << "F7 alone leaves the camera on the ship";
    tap(Key::H);
    Vec3 nudged = left;
    addStep(nudged.x, 0.5);
    EXPECT_EQ(game().freeLookAt(), nudged);
    tap(Key::F7);
    step();
    tap(Key::F7);
    step();
    EXPECT_EQ(game().freeLookAt(), nudged) << "F7 off and on again with no step between keeps the point";

    tap(Key::F6);
    for (int i = 0; i < 5; ++i) step();
    EXPECT_LT(ship().z, left.z) << "the ship flies on";
    EXPECT_EQ(game().freeLookAt(), nudged) << "the free camera stays";
    tap(Key::F7);
    step();
    EXPECT_EQ(game().freeLookAt(), ship()) << "the chase takes the camera back to the ship";
}

// The running frame's projection follows the window the picture is drawn
// into; a window of the configured proportions draws the one it always did.
// The secret sequence asks the renderer for the duck in the view of the next
// running frame, paused or not: once for each sequence a frame takes, with the
// ids the game was handed. Nothing here reads a model: a game drawn by nobody.
TEST_F(Replay, TheSecretSequenceAsksForTheDuckInTheNextRunningView)
{
    GameLooks looks;
    looks.field = InstancedId{4};
    looks.duck = ReplacementId{2};
    game_ = std::make_unique<Gameplay>(looks);
    const auto typeSequence = [this] {
        for (Key key :
             {Key::Right, Key::Right, Key::Left, Key::Left, Key::Down, Key::Up, Key::Down, Key::Up, Key::X, Key::S})
            tap(key);
    };
    console::Capture console;
    tap(Key::Space);
    step();
    const InstancedItem& asked = game().frameView().instanced;
    EXPECT_EQ(asked.model, InstancedId{4});
    EXPECT_EQ(asked.replacement, ReplacementId{2});
    EXPECT_EQ(asked.replacementsAsked, 0u);

    typeSequence();
    EXPECT_EQ(game().frameView().instanced.replacementsAsked, 0u) << "asked in the next frame's view";
    step();
    EXPECT_EQ(game().frameView().instanced.replacementsAsked, 1u);
    step();
    EXPECT_EQ(game().frameView().instanced.replacementsAsked, 1u) << "one ask per sequence";

    tap(Key::F6);
    typeSequence();
    step();
    ASSERT_TRUE(game().switches().paused);
    EXPECT_EQ(game().frameView().instanced.replacementsAsked, 2u) << "a paused frame takes it too";
    EXPECT_EQ(game().frameView().instanced.model, InstancedId{4});
    EXPECT_EQ(countOf(console.text(), "KONAMI!\n"), 2u) << console.text();
}

TEST_F(Replay, RunningViewsProjectionFollowsTheWindowSize)
{
    tap(Key::Space);
    step();
    const Mat4 configured = game().frameView().projection;
    EXPECT_EQ(configured, cameraProjection());
    const PixelSize asked{800, 600};
    struct Case {
        PixelSize window;
        double stretch;
    };
    for (const Case& c :
         {Case{{1100, 600}, 1100.0 / 800.0}, Case{{640, 600}, 640.0 / 800.0}, Case{{1600, 1200}, 1.0}}) {
        SCOPED_TRACE(::testing::Message() << c.window.width << "x" << c.window.height);
        game().setWindowSize(c.window, asked);
        step();
        ASSERT_EQ(game().state(), GameState::Running);
        EXPECT_FLOAT_EQ(game().frameView().projection[0].x * static_cast<float>(c.stretch), configured[0].x);
        EXPECT_EQ(game().frameView().projection[1].y, configured[1].y);
    }
    EXPECT_EQ(game().frameView().projection, configured);
}

}  // namespace
