// The key log the benchmark records a flight's keys in and replays them from,
// so that two builds fly the same frames: its text, what it refuses, and a
// recorded autopilot flight replayed into a new game, frame for frame.

#include "replay/ReplayTrace.h"

#include "game/Gameplay.h"
#include "tools/autopilot/Autopilot.h"
#include "tools/autopilot/FlightKeys.h"
#include "tools/autopilot/KeyLog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Writes a log, parses its text back and requires the same step and events, for three steps that
// binary floating point cannot hold exactly. The step is compared with ==, so the text must carry
// enough digits for the parsed double to equal the written one, even for a step as small as 1e-9.
TEST(KeyLog, TextReadsBackAsTheSameLog)
{
    for (double step : {1.0 / 60, 0.1, 1e-9}) {
        KeyLog log(step);
        log.add(0, Key::Space, KeyAction::Press);
        log.add(0, Key::Space, KeyAction::Release);
        log.add(41, Key::D, KeyAction::Press);
        // Several events may share a frame, and a repeat is logged like a press or a release.
        log.add(41, Key::F12, KeyAction::Repeat);
        // A frame far beyond the game's length still round-trips, and Num0 is written by its name
        // "0", as the text below shows.
        log.add(1000000, Key::Num0, KeyAction::Release);
        std::string error;
        const auto read = KeyLog::parse(log.text(), error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(read->step(), step) << "the step to the last bit";
        EXPECT_EQ(read->events(), log.events());
        // Only the 1/60 step's text is compared in full: header, a step written with enough digits
        // to read back exactly, then one "FRAME KEY ACTION" line per event in the order added.
        if (step == 1.0 / 60) {
            EXPECT_EQ(log.text(),
                      "talvix key log 1\nstep 0.016666666666666666\n0 Space press\n0 Space release\n"
                      "41 D press\n41 F12 repeat\n1000000 0 release\n");
        }
    }
    // Every key by its own name: a name table out of step with the keys
    // would replay other keys than were recorded.
    for (int k = static_cast<int>(Key::Space); k <= static_cast<int>(Key::Z); ++k)
        EXPECT_EQ(keyNamed(keyName(static_cast<Key>(k))), static_cast<Key>(k)) << keyName(static_cast<Key>(k));
    // Keys built by functionKey, digitKey and letterKey carry the same names as the enumerators:
    // F6, 7 and W.
    EXPECT_STREQ(keyName(Key::Escape), "Escape");
    EXPECT_STREQ(keyName(functionKey(6)), "F6");
    EXPECT_STREQ(keyName(digitKey(7)), "7");
    EXPECT_STREQ(keyName(letterKey('W')), "W");
}

TEST(KeyLog, TextThatIsNotALogIsRefusedByItsLine)
{
    const std::string top = "talvix key log 1\nstep 0.0166\n";
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "line 1: not a key log (it is empty)"},
        {"talvix key log 2\nstep 0.1\n", "line 1: not a key log"},
        {"talvix key log 1\n", "line 2: expected \"step SECONDS\""},
        {"talvix key log 1\nstep 0\n", "line 2: expected \"step SECONDS\""},
        {"talvix key log 1\nstep -0.1\n", "line 2: expected \"step SECONDS\""},
        {"talvix key log 1\nstep nan\n", "line 2: expected \"step SECONDS\""},
        {"talvix key log 1\nstep 0.1s\n", "line 2: expected \"step SECONDS\""},
        {top + "0 Space\n", "line 3: expected \"FRAME KEY ACTION\""},
        {top + "0 Space press\n\n", "line 4: expected \"FRAME KEY ACTION\""},
        {top + "0  Space press\n", "line 3: expected \"FRAME KEY ACTION\""},
        {top + "-1 Space press\n", "line 3: the frame \"-1\" is not a whole number of frames"},
        {top + "+1 Space press\n", "line 3: the frame \"+1\" is not"},
        {top + "1e3 Space press\n", "line 3: the frame \"1e3\" is not"},
        {top + "2147483648 Space press\n", "line 3: the frame \"2147483648\" is not"},
        {top + "5 W press\n4 W release\n", "line 4: frame 4 comes after frame 5"},
        {top + "0 space press\n", "line 3: no key is named \"space\""},
        {top + "0 Other press\n", "line 3: no key is named \"Other\""},
        {top + "0 F13 press\n", "line 3: no key is named \"F13\""},
        {top + "0 W hold\n", "line 3: the action \"hold\" is not press, repeat or release"},
        {top + "0 W press\r\n", "line 3: the action \"press\r\" is not"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(KeyLog::parse(c.text, error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "for \"" << c.text << "\": " << error;
    }
}

// Events fall at frames 0, 3 and 7. send is called once per frame up to 8 and must pass on exactly
// the events due, so the sent list equals the log.
TEST(KeyReplay, SendsEachEventWhenItsFrameComes)
{
    KeyLog log(0.01);
    log.add(0, Key::Space, KeyAction::Press);
    log.add(0, Key::Space, KeyAction::Release);
    log.add(3, Key::W, KeyAction::Press);
    log.add(7, Key::W, KeyAction::Release);
    log.add(7, Key::Up, KeyAction::Press);
    KeyReplay replay(log);
    std::vector<KeyEvent> sent;
    for (int frame = 0; frame <= 8; ++frame)
        replay.send(frame, [&](Key key, KeyAction action) { sent.push_back({frame, key, action}); });
    EXPECT_EQ(sent, log.events()) << "each event at its own frame, in order, once";
    EXPECT_TRUE(replay.finished());

    // A replay asked late sends what is due at once, in order.
    KeyReplay late(log);
    std::vector<KeyEvent> caughtUp;
    late.send(5, [&](Key key, KeyAction action) { caughtUp.push_back({5, key, action}); });
    ASSERT_EQ(caughtUp.size(), 3u);
    EXPECT_EQ(caughtUp[2].key, Key::W);
    EXPECT_FALSE(late.finished());
}

// The autopilot's flight, its keys recorded by frame, written and read back,
// then replayed into a new game with no pilot: the same flight, frame for
// frame, dodges, taps and all.
TEST(KeyReplay, ARecordedAutopilotFlightReplaysFrameForFrame)
{
    // The log records the same step the game advances by, so the replay below can take its step
    // from the parsed log.
    const double step = replay::frameTime;
    const int frames = 400;
    KeyLog recorded(step);
    // One hash per recorded frame, the reference the replay must match.
    std::vector<std::uint64_t> flown;
    {
        Gameplay game;
        int frame = 0;
        // Logs each key at the current frame and passes it to the game. frame is captured by
        // reference, so each event is stamped with the loop's frame at the time it is sent.
        const auto record = [&](Key key, KeyAction action) {
            recorded.add(frame, key, action);
            game.onKey(key, action);
        };
        FlightKeys keys(record);
        const Autopilot pilot;
        // Order within a frame: advance, end the frame, hash, then keys. Keys sent at frame n act
        // from frame n+1's advance, and the replay below keeps the same order.
        for (; frame < frames; ++frame) {
            game.advance(step);
            game.endFrame({});
            flown.push_back(replay::frameHash(game));
            // Space is pressed and released at frame 0, and the autopilot steers only while the
            // game is Running.
            if (frame == 0) {
                record(Key::Space, KeyAction::Press);
                record(Key::Space, KeyAction::Release);
            } else if (game.state() == GameState::Running) {
                flyWithAutopilot(game, pilot, keys, step);
            }
        }
    }
    // The replay uses the log read back from text, so any loss in writing or parsing would show as
    // a diverging flight.
    std::string error;
    const auto log = KeyLog::parse(recorded.text(), error);
    ASSERT_TRUE(log) << error;
    EXPECT_GT(log->events().size(), 20u) << "the pilot should steer";

    Gameplay game;
    KeyReplay keys(*log);
    for (int frame = 0; frame < frames; ++frame) {
        game.advance(log->step());
        game.endFrame({});
        // ASSERT stops at the first frame whose hash differs. The hash is taken before this
        // frame's keys, as in the recording.
        ASSERT_EQ(replay::frameHash(game), flown[static_cast<std::size_t>(frame)])
            << "the flights part at frame " << frame;
        keys.send(frame, [&game](Key key, KeyAction action) { game.onKey(key, action); });
    }
    // The last event was sent by frame 399 at the latest.
    EXPECT_TRUE(keys.finished());
}

}  // namespace
