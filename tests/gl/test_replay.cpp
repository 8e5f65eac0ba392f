// Whole games replayed on the real Game up to a frame whose picture (or GL
// model) they check: the frames before it are played without drawing, as the
// rules' replays are (tests/test_replay.cpp), and only the frames looked at
// are drawn, in a small window so software rendering keeps up.

#include "GlContext.h"
#include "replay/ReplayTrace.h"

#include "app/Game.h"
#include "core/AssetFiles.h"
#include "core/Console.h"
#include "render/ModelImport.h"
#include "render/Renderer.h"
#include "tools/autopilot/Autopilot.h"
#include "tools/autopilot/FlightKeys.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace replay;

// The share of a picture's pixels (RGBA) that are not black.
double litShare(const std::vector<unsigned char>& rgba)
{
    std::size_t lit = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) lit += rgba[i] != 0 || rgba[i + 1] != 0 || rgba[i + 2] != 0;
    return rgba.empty() ? 0.0 : static_cast<double>(lit) / (static_cast<double>(rgba.size()) / 4.0);
}

class Replay : public GlTest {
protected:
    // One run folder for the suite: the game's data, linked, and a 160x120 config
    // (multisampled software rendering costs by the pixel).
    static void SetUpTestSuite()
    {
        runFolder_ = testgl::makeTempDir("replay");
        for (const char* name : {"blinphong.vert", "blinphong.frag", "Objects", "Textures"})
            fs::create_symlink(fs::path(TALVIX_RUN_DIR) / name, fs::path(runFolder_) / name);
        std::ofstream(fs::path(runFolder_) / "config.cfg")
            << "Breite:160\nHoehe:120\nBildwiederholrate:60\nVollbild:false\n";
    }
    static void TearDownTestSuite()
    {
        std::error_code ignored;
        fs::remove_all(runFolder_, ignored);
    }

    void SetUp() override
    {
        GlTest::SetUp();
        if (HasFatalFailure()) return;
        workingDir_ = std::make_unique<testgl::ScopedWorkingDir>(runFolder_);
        ASSERT_EQ(settings().width, 160) << "the replay's own config.cfg was not read";
        game_ = std::make_unique<Game>(settings());
        keys_ = std::make_unique<FlightKeys>([this](Key key, KeyAction action) { game_->onKey(key, action); });
        started_ = std::chrono::steady_clock::now();
    }

    void TearDown() override
    {
        if (game_) {
            EXPECT_EQ(testgl::drainErrors(), 0) << "GL errors during the replay";
            std::printf("[ replay   ] %d frames in %.1f s\n", frames_,
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count());
        }
        keys_.reset();
        game_.reset();
        workingDir_.reset();
        EXPECT_EQ(testgl::drainErrors(), 0) << "GL errors releasing the game";

        testgl::resetState();  // the tests that follow expect a fresh context
    }

    Game& game() { return *game_; }
    // The model the field is drawn with now, as the renderer holds it (after a running frame).
    const MeshData& fieldModel()
    {
        return game().renderer().looks().instancedOf(game().frameView().instanced.model)->mesh.mesh().data();
    }
    static GameSettings settings() { return readGameSettings("config.cfg"); }

    // A new game in place of the fixture's, started, with no key held.
    void newGame()
    {
        keys_.reset();
        game_ = std::make_unique<Game>(settings());
        keys_ = std::make_unique<FlightKeys>([this](Key key, KeyAction action) { game_->onKey(key, action); });
        tap(Key::Space);
    }

    // One frame drawn and read back before the swap: RGBA, rows bottom-up.
    std::vector<unsigned char> stepAndLook(double seconds = frameTime)
    {
        game_->frame(seconds);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        std::vector<unsigned char> picture =
            testgl::readPixels(0, 0, game_->renderer().settings().width, game_->renderer().settings().height);
        glfwSwapBuffers(testgl::window());
        game_->endFrame();
        ++frames_;
        return picture;
    }

    // Flies straight on at top speed in frames of `seconds` until the game is
    // no longer running; returns the meteors parked, in the order they were hit.
    std::vector<int> straightFlight(double seconds, int maxFrames)
    {
        return straightFlight(seconds, maxFrames, [this](double s) { step(s); });
    }
    // The same, each frame played by `frame`.
    std::vector<int> straightFlight(double seconds, int maxFrames, const std::function<void(double)>& frame)
    {
        return replay::straightFlight(game(), *keys_, frame, seconds, maxFrames);
    }

    void tap(Key key)
    {
        game_->onKey(key, KeyAction::Press);
        game_->onKey(key, KeyAction::Release);
    }

    // One frame played and not drawn: the game's half of it, and its end.
    void step(double seconds = frameTime)
    {
        game_->advance(seconds);
        game_->endFrame();
        ++frames_;
    }

    static std::string runFolder_;
    std::unique_ptr<testgl::ScopedWorkingDir> workingDir_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<FlightKeys> keys_;
    std::chrono::steady_clock::time_point started_;
    int frames_ = 0;
};

std::string Replay::runFolder_;

// At slow frames the autopilot still flies the level through, and however
// long the frames, the won screen comes once 3 s of game time have passed
// since the ship crossed the line, and no later than a frame and a step after
// that. With wireframe on (switched on at the line), the won screen still
// shows its picture.
TEST_F(Replay, AutopilotWinsAtSlowFramesAndTheWonScreenWaitsThreeSecondsOfPlay)
{
    const double longestAdvance = 0.25;  // the most game time a frame advances
    for (double seconds : {0.05, 0.1, 0.2, 0.5, 1.0}) {
        SCOPED_TRACE(::testing::Message() << "frames of " << seconds << " s");
        newGame();
        console::Capture console;
        const Autopilot pilot;
        const double advance = std::min(seconds, longestAdvance);
        double sinceCrossing = -1;  // game time since the probe crossed z -1600, once it has
        int frame = 0;
        for (; frame < 2000 && game().state() == GameState::Running; ++frame) {
            flyWithAutopilot(game().gameplay(), pilot, *keys_, seconds);
            const float zBefore = game().world().ship().flight.probe.z;
            const int livesBefore = game().world().ship().flight.lives;
            step(seconds);
            const float zAfter = game().world().ship().flight.probe.z;
            if (sinceCrossing >= 0) {
                sinceCrossing += advance;
            } else if (zAfter <= finishLineZ) {
                // The ship flew at one speed through the frame: no hit slowed it.
                ASSERT_EQ(game().world().ship().flight.lives, livesBefore);
                sinceCrossing = advance * (finishLineZ - zAfter) / (zBefore - zAfter);
                tap(Key::F3);
            }
            if (game().state() == GameState::Won) {
                EXPECT_GE(sinceCrossing, 3.0 - 1e-4) << "won too early, frame " << frame;
                EXPECT_LE(sinceCrossing, 3.0 + advance + 1.0 / 60.0 + 1e-4) << "won too late, frame " << frame;
            }
        }
        ASSERT_EQ(game().state(), GameState::Won)
            << "lives " << game().world().ship().flight.lives << ", z " << game().world().ship().flight.probe.z
            << " after " << frame << " frames";
        EXPECT_EQ(countOf(console.text(), "GAME END! Congratulations!\n"), 1u);
        std::printf("[ replay   ] frames of %.2f s: won after %d frames, %d lives left\n", seconds, frame,
                    game().world().ship().flight.lives);

        ASSERT_TRUE(game().switches().render.wireframe);
        const std::vector<unsigned char> wireframe = stepAndLook(seconds);
        tap(Key::F3);
        EXPECT_NE(console.text().find("WIREFRAME MODE OFF.\n"), std::string::npos);
        const std::vector<unsigned char> filled = stepAndLook(seconds);
        EXPECT_TRUE(wireframe == filled) << "the won screen drawn in lines";
        EXPECT_GT(litShare(filled), 0.5) << "the won screen should show its picture";
    }
}

// F3 in flight, then the lost screen: drawn as its picture, not in lines.
TEST_F(Replay, LostScreenShowsItsPictureWithWireframeOn)
{
    tap(Key::Space);
    tap(Key::F3);
    straightFlight(frameTime, 1500);
    ASSERT_EQ(game().state(), GameState::Lost);
    ASSERT_TRUE(game().switches().render.wireframe);
    const std::vector<unsigned char> wireframe = stepAndLook();
    tap(Key::F3);
    const std::vector<unsigned char> filled = stepAndLook();
    EXPECT_TRUE(wireframe == filled) << "the lost screen drawn in lines";
    EXPECT_GT(litShare(filled), 0.5) << "the lost screen should show its picture";
}

// The frame-rate line counts what the window shows. A still screen is drawn
// once and then left in the window by the player's loop: that kept picture is
// each of its frames' one draw, on the start screen (nothing else drawn yet)
// and on the lost screen (beside the meteors of the last running frame).
TEST_F(Replay, FrameRateLineCountsTheKeptPictureOfAStillScreen)
{
    // The player's loop: a picture already in the window is not drawn again.
    const auto playerFrame = [this](double seconds) {
        game_->frameIfChanged(seconds);
        game_->endFrame();
    };
    console::Capture console;
    // Four frames of a quarter second: one report point, whatever the frames before.
    const auto oneReport = [&]() {
        tap(Key::F2);
        console.clear();
        for (int i = 0; i < 4; ++i) playerFrame(0.25);
        std::string lines = console.text();
        tap(Key::F2);
        return lines;
    };

    EXPECT_EQ(oneReport(), "4 FPS | Current Frametime: 250 | Objectcount: 1\n");

    tap(Key::Space);
    int lastMeteors = -1;  // meteors the last running frame drew
    straightFlight(frameTime, 1500, [&](double seconds) {
        // Played without drawing until the last life, then drawn as the player sees it.
        if (game().world().ship().flight.lives > 1) return step(seconds);
        const bool running = game().state() == GameState::Running;
        playerFrame(seconds);
        if (running) lastMeteors = game().frameStats().meteorsDrawnCount;
    });
    ASSERT_EQ(game().state(), GameState::Lost);
    ASSERT_GT(lastMeteors, 0) << "the last running frame drew no meteor";
    playerFrame(0.25);  // the lost screen drawn: from here on it is kept
    const std::string report = oneReport();
    EXPECT_NE(report.find("| Objectcount: " + std::to_string(lastMeteors + 1) + "\n"), std::string::npos) << report;
}

TEST_F(Replay, SecretSequenceSwapsInTheDuckDuringPlay)
{
    const Autopilot pilot;
    console::Capture console;
    tap(Key::Space);
    for (int i = 0; i < 20; ++i) {
        flyWithAutopilot(game().gameplay(), pilot, *keys_, frameTime);
        step();
    }
    keys_->releaseAll();

    const std::vector<std::uint32_t> duckIndices =
        importMeshData(assetfiles::duckModel, fullImportFlags, MeteorField::modelScale, ModelRole::Meteor, true)
            .indices;
    ASSERT_FALSE(duckIndices.empty());
    const std::vector<std::uint32_t> meteorIndices = fieldModel().indices;
    ASSERT_NE(meteorIndices, duckIndices) << "the duck should not be the meteor model";
    const std::vector<Vec3> centres = game().world().field().centres;

    for (Key key :
         {Key::Right, Key::Right, Key::Left, Key::Left, Key::Down, Key::Up, Key::Down, Key::Up, Key::X, Key::S})
        tap(key);
    EXPECT_EQ(countOf(console.text(), "KONAMI!\n"), 1u) << console.text();
    EXPECT_EQ(fieldModel().indices, meteorIndices) << "the swap waits for the next running frame";

    step();
    EXPECT_FALSE(game().progress().duckSwapPending);
    EXPECT_EQ(fieldModel().indices, meteorIndices) << "the renderer reads the duck when it draws the frame";
    game().draw();
    EXPECT_EQ(fieldModel().indices, duckIndices);
    EXPECT_EQ(testgl::drainErrors(), 0) << "GL errors in the frame of the swap";

    // Play goes on among the ducks, at the meteors' places.
    for (int i = 0; i < 20; ++i) {
        flyWithAutopilot(game().gameplay(), pilot, *keys_, frameTime);
        step();
        ASSERT_EQ(game().state(), GameState::Running);
    }
    for (std::size_t i = 0; i < centres.size(); ++i) {
        if (game().world().field().centres[i].y > 100) continue;  // hit on the way
        EXPECT_EQ(game().world().field().centres[i], centres[i]) << "meteor " << i;
    }
    EXPECT_EQ(fieldModel().indices, duckIndices);
    EXPECT_EQ(countOf(console.text(), "KONAMI!\n"), 1u);
}

// A game started paused (F6 before Space) shows the level it then plays: its
// first picture is the first running picture of a game started unpaused, both
// at no time since the start (so nothing has spun or moved), and once the
// pause ends it plays the frames a game started unpaused plays.
TEST_F(Replay, AGameStartedPausedShowsTheLevelItThenPlays)
{
    tap(Key::F6);
    tap(Key::Space);
    ASSERT_TRUE(game().switches().paused);
    const std::vector<unsigned char> paused = stepAndLook(0);
    ASSERT_EQ(game().state(), GameState::Running);
    std::unique_ptr<Game> pausedGame = std::move(game_);

    game_ = std::make_unique<Game>(settings());
    tap(Key::Space);
    const std::vector<unsigned char> running = stepAndLook(0);
    ASSERT_EQ(paused.size(), running.size());
    std::size_t differing = 0, unlikeFirst = 0;
    for (std::size_t i = 0; i < running.size(); i += 4) {
        differing += std::memcmp(&paused[i], &running[i], 3) != 0;
        unlikeFirst += std::memcmp(&running[i], &running[0], 3) != 0;
    }
    EXPECT_EQ(differing, 0u) << "pixels of the paused picture unlike the running one";
    EXPECT_GT(unlikeFirst, running.size() / 8) << "the running picture should show the level";

    // Unpaused, it plays as a fresh game started unpaused, under the same
    // keys. (The drawn game goes first: three games' textures are more than
    // the budget of all textures.)
    game_.reset();
    game_ = std::make_unique<Game>(settings());
    tap(Key::Space);
    std::unique_ptr<Game> runningGame = std::move(game_);
    game_ = std::move(pausedGame);
    tap(Key::F6);
    std::vector<std::uint64_t> trace[2];
    for (int g = 0; g < 2; ++g) {
        for (int i = 0; i < 30; ++i) {
            if (i % 3 == 0) tap(Key::Up);
            game_->onKey(Key::D, i < 10 ? KeyAction::Press : KeyAction::Release);
            step();
            trace[g].push_back(frameHash(game().gameplay()));
        }
        game_ = std::move(runningGame);
    }
    EXPECT_EQ(trace[0], trace[1]);
}

}  // namespace
