// The key handler: every switch, the light and camera keys, the flight keys
// and the secret sequence, checked against its whole switches and input
// records (compared whole, every field) and the exact console lines; the
// game's taking of the requests.

#include "core/Console.h"
#include "game/GameProgress.h"
#include "game/KeyHandler.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

// Failures print the records field by field, in the order they declare them
// (an enumerator as its bytes).
template <class Record>
void printFields(const Record& record, std::ostream* os)
{
    // fieldsOf(record) gives a tuple-like of the record's fields. std::apply spreads it into a
    // fold that prints each field with gtest's printer, so a field that has its own PrintTo is
    // printed that way.
    std::apply(
        [os](const auto&... field) {
            // Empty before the first field and ", " after it, so the output looks like "{true,
            // false}" with no leading separator.
            const char* gap = "";
            *os << "{";
            ((*os << gap << ::testing::PrintToString(field), gap = ", "), ...);
            *os << "}";
        },
        fieldsOf(record));
}
// gtest calls these PrintTo overloads to show values when an EXPECT_EQ on these types fails,
// instead of dumping their raw bytes.
void PrintTo(const Vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
void PrintTo(const RenderSwitches& s, std::ostream* os) { printFields(s, os); }
void PrintTo(const Switches& s, std::ostream* os) { printFields(s, os); }
void PrintTo(const CameraMove& m, std::ostream* os) { printFields(m, os); }
void PrintTo(const PlayerInput& in, std::ostream* os) { printFields(in, os); }

namespace {

// Pairs a key with an action, so that a sequence can be written as a list and fed to onKey one
// event at a time.
struct KeyEvent {
    Key key;
    KeyAction action;
};

KeyEvent press(Key key) { return {key, KeyAction::Press}; }
KeyEvent repeat(Key key) { return {key, KeyAction::Repeat}; }
KeyEvent release(Key key) { return {key, KeyAction::Release}; }

using Axis = CameraMove::Axis;
// A nudge of one axis by a signed amount, either of the eye or of the look-at target. eyeHome sets
// only the kind, and its other fields keep their defaults.
CameraMove eye(Axis axis, double by) { return {CameraMove::Kind::NudgeEye, axis, by}; }
CameraMove target(Axis axis, double by) { return {CameraMove::Kind::NudgeTarget, axis, by}; }
const CameraMove eyeHome{CameraMove::Kind::EyeHome};

// Floats agree to 4 units in the last place, so a value summed in double
// precision is told apart from one summed in float.
void expectSame(const char* field, float actual, float expected) { EXPECT_FLOAT_EQ(actual, expected) << field; }

// Compares each component under its own name, so a failure reads as, for example,
// "camera.offset.y".
void expectSame(const char* field, Vec3 actual, Vec3 expected)
{
    const std::string name = field;
    expectSame((name + ".x").c_str(), actual.x, expected.x);
    expectSame((name + ".y").c_str(), actual.y, expected.y);
    expectSame((name + ".z").c_str(), actual.z, expected.z);
}

// What the handler writes.
struct Written {
    // The handler's two records, as switches() and input() return them.
    Switches switches;
    PlayerInput input;
};

using Change = std::function<void(Written&)>;
// For cases whose keys must leave both records as the before keys left them.
const Change nothing = [](Written&) {};

// One scenario. before brings the handler into a state, keys are the events under test, and after
// edits the snapshot taken after before into the expected records.
struct KeyCase {
    const char* name;
    std::vector<KeyEvent> before;  // sent first; what they print is not checked
    std::vector<KeyEvent> keys;
    Change after;  // applied to the record as `before` left it, to give the expected one
    // The exact text the keys print, newlines included; an empty string means they print nothing.
    std::string console;
    bool closeRequested = false;
};

// Built once in a function-local static and shared by every run of the test below.
const std::vector<KeyCase>& keyCases()
{
    // clang-format off
    static const std::vector<KeyCase> cases = {
        // Switches: one press each way, from the other state.
        {"Space asks to start", {}, {press(Key::Space)}, [](Written& w) { w.input.start = true; }, "GAME STARTS\n"},
        {"Escape closes", {}, {press(Key::Escape)}, nothing, "PRESSED ESC: CLOSE THIS WINDOW NOW.\n", true},
        {"F6 pauses", {}, {press(Key::F6)}, [](Written& w) { w.switches.paused = true; },
         "GAME PAUSED.\nF6 TO CONTINUE.\n"},
        {"F6 continues", {press(Key::F6)}, {press(Key::F6)}, [](Written& w) { w.switches.paused = false; },
         "GAME CONTINUES.\n"},
        {"F7 camera on", {}, {press(Key::F7)}, [](Written& w) { w.switches.cameraMode = true; },
         "CAMERA MODE ON.\nF7 TO END CAMERA MODE.\n"},
        {"F7 camera off sends the eye home after the nudges",
         {press(Key::F7), press(Key::J), press(Key::K), press(Key::H)}, {press(Key::F7)},
         [](Written& w) {
             // Turning the camera off adds EyeHome after the J, K and H moves already in the
             // record, so those nudges stay queued ahead of it.
             w.switches.cameraMode = false;
             w.input.cameraMoves.push_back(eyeHome);
         },
         "CAMERA MODE OFF.\n"},
        {"F2 frame rate on", {}, {press(Key::F2)}, [](Written& w) { w.switches.showFrameRate = true; },
         "FRAMERATE MODE ON.\nF2 TO END FRAMERATE MODE.\n"},
        {"F2 frame rate off", {press(Key::F2)}, {press(Key::F2)}, [](Written& w) { w.switches.showFrameRate = false; },
         "FRAMERATE MODE OFF.\n"},
        {"F3 wireframe on", {}, {press(Key::F3)}, [](Written& w) { w.switches.render.wireframe = true; },
         "WIREFRAME MODE ON.\nF3 TO END WIREFRAME MODE.\n"},
        {"F3 wireframe off", {press(Key::F3)}, {press(Key::F3)}, [](Written& w) { w.switches.render.wireframe = false; },
         "WIREFRAME MODE OFF.\n"},
        {"F4 linear to nearest", {}, {press(Key::F4)},
         [](Written& w) { w.switches.render.textureFilter = TextureFilter::Nearest; },
         "F4 CHANGE QUALITY\nQUALITY: NEAREST\n"},
        {"F4 nearest to linear", {press(Key::F4)}, {press(Key::F4)},
         [](Written& w) { w.switches.render.textureFilter = TextureFilter::Linear; },
         "F4 CHANGE QUALITY\nQUALITY: LINEAR\n"},
        {"F5 linear to off", {}, {press(Key::F5)}, [](Written& w) { w.switches.render.mipmapMode = MipmapMode::Off; },
         "F5 CHANGE MIPMAPPING\nMIPMAP: OFF\n"},
        {"F5 off to nearest", {press(Key::F5)}, {press(Key::F5)},
         [](Written& w) { w.switches.render.mipmapMode = MipmapMode::Nearest; },
         "F5 CHANGE MIPMAPPING\nMIPMAP: NEAREST\n"},
        {"F5 nearest to linear", {press(Key::F5), press(Key::F5)}, {press(Key::F5)},
         [](Written& w) { w.switches.render.mipmapMode = MipmapMode::Linear; },
         "F5 CHANGE MIPMAPPING\nMIPMAP: LINEAR\n"},
        {"F8 culling off", {}, {press(Key::F8)}, [](Written& w) { w.switches.cullingDisabled = true; },
         "VIEWFRUSTUM CULLING OFF.\nF8 TO ACTIVATE VIEWFRUSTRUM CULLING.\n"},
        {"F8 culling on", {press(Key::F8)}, {press(Key::F8)}, [](Written& w) { w.switches.cullingDisabled = false; },
         "VIEWFRUSTUM CULLING ON.\n"},
        {"F9 transparency off", {}, {press(Key::F9)},
         [](Written& w) { w.switches.render.transparencyDisabled = true; },
         "TRANSPARENCY OFF.\nF9 TO ACTIVATE TRANSPARENCY.\n"},
        {"F9 transparency on", {press(Key::F9)}, {press(Key::F9)},
         [](Written& w) { w.switches.render.transparencyDisabled = false; }, "TRANSPARENCY ON.\n"},
        {"F10 light mode on", {}, {press(Key::F10)}, [](Written& w) { w.switches.lightMode = true; },
         "LIGHT MODUS ON.\nF10 TO DEACTIVATE LIGHT MODUS.\n"},
        {"F10 light mode off", {press(Key::F10)}, {press(Key::F10)}, [](Written& w) { w.switches.lightMode = false; },
         "LIGHT MODUS OFF.\n"},
        {"F11 normal mapping off", {}, {press(Key::F11)},
         [](Written& w) { w.switches.render.normalMappingDisabled = true; },
         "NO NORMALMAPPING.\nF11 TO ACTIVATE NORMALMAPPING.\n"},
        {"F11 normal mapping on", {press(Key::F11)}, {press(Key::F11)},
         [](Written& w) { w.switches.render.normalMappingDisabled = false; }, "WALLNORMALMAP NORMALMAPPING.\n"},
        {"F1, F12 and unnamed keys do nothing", {}, {press(Key::F1), press(Key::F12), press(Key::Other)}, nothing, ""},
        {"switches ignore repeat and release", {},
         {repeat(Key::F3), release(Key::F3), repeat(Key::Space), release(Key::Escape)}, nothing, ""},

        // Light shift: press only, light mode only, one step per press.
        {"light keys in light mode", {press(Key::F10)}, {press(Key::Num1), press(Key::Num2), press(Key::Num1)},
         [](Written& w) { w.input.lightShifts = {0.1, -0.1, 0.1}; }, ""},
        {"light keys ignore repeat", {press(Key::F10)}, {repeat(Key::Num1), release(Key::Num1)}, nothing, ""},
        {"light keys outside light mode", {}, {press(Key::Num1), press(Key::Num2)}, nothing, ""},

        // Free camera: press and repeat move by 0.5; the eye here, the target by the game.
        {"camera keys up", {press(Key::F7)},
         {press(Key::J), press(Key::I), repeat(Key::I), press(Key::O), press(Key::H), press(Key::T), repeat(Key::Y)},
         [](Written& w) {
             w.input.cameraMoves = {eye(Axis::X, 0.5),    eye(Axis::Y, 0.5),    eye(Axis::Y, 0.5), eye(Axis::Z, 0.5),
                                    target(Axis::X, 0.5), target(Axis::Y, 0.5), target(Axis::Z, 0.5)};
         },
         ""},
        {"camera keys down", {press(Key::F7)},
         {press(Key::L), repeat(Key::L), press(Key::K), press(Key::U), press(Key::F), press(Key::G), repeat(Key::R),
          release(Key::R)},
         [](Written& w) {
             // L, K, U and F, G, R are the negative counterparts. Release adds no move, so R's
             // release changes nothing.
             w.input.cameraMoves = {eye(Axis::X, -0.5),    eye(Axis::X, -0.5),    eye(Axis::Y, -0.5),
                                    eye(Axis::Z, -0.5),    target(Axis::X, -0.5), target(Axis::Y, -0.5),
                                    target(Axis::Z, -0.5)};
         },
         ""},
        {"camera keys outside camera mode", {}, {press(Key::J), press(Key::H)}, nothing, ""},

        // Flight keys.
        {"W A S D press", {}, {press(Key::W), press(Key::A), press(Key::S), press(Key::D)},
         [](Written& w) {
             // Each key sets its own field to 0.8: W and S on y, A and D on x. Nothing is summed
             // and no field is signed.
             w.input.steerUp = {0, 0.8f, 0};
             w.input.steerLeft = {0.8f, 0, 0};
             w.input.steerDown = {0, 0.8f, 0};
             w.input.steerRight = {0.8f, 0, 0};
         },
         ""},
        {"held W: repeat changes nothing, release clears", {},
         {press(Key::W), repeat(Key::W), repeat(Key::W), release(Key::W)}, nothing, ""},
        {"repeat alone does not steer", {}, {repeat(Key::D)}, nothing, ""},
        {"Up and Down tap on press and repeat, in order", {},
         {press(Key::Up), repeat(Key::Up), release(Key::Up), press(Key::Down), repeat(Key::Down), press(Key::Up)},
         [](Written& w) {
             // Press and repeat each tap, while release does not. Up, its repeat, Down, its
             // repeat, then Up give Faster, Faster, Slower, Slower, Faster.
             w.input.speedTaps = {SpeedTap::Faster, SpeedTap::Faster, SpeedTap::Slower, SpeedTap::Slower,
                                  SpeedTap::Faster};
         },
         ""},
        {"pause alone keeps the flight keys", {press(Key::F6)}, {press(Key::W), press(Key::Up)},
         [](Written& w) {
             // Pause on its own still lets W steer and Up tap.
             w.input.steerUp.y = 0.8f;
             w.input.speedTaps = {SpeedTap::Faster};
         },
         ""},
        {"pause with camera skips the flight keys but not the camera",
         {press(Key::F6), press(Key::F7), press(Key::A)},
         {press(Key::W), press(Key::Up), press(Key::Down), release(Key::A), press(Key::J)},
         [](Written& w) { w.input.cameraMoves.push_back(eye(Axis::X, 0.5)); }, ""},
        {"camera without pause keeps the flight keys", {press(Key::F7)}, {press(Key::S)},
         [](Written& w) { w.input.steerDown.y = 0.8f; }, ""},
    };
    // clang-format on
    return cases;
}

// A new handler per case. The expected records are the handler's own state after the before keys,
// edited by after, so each case states only what its keys change.
TEST(KeyHandler, KeySequencesChangeSwitchesAndInputAndPrint)
{
    for (const KeyCase& c : keyCases()) {
        SCOPED_TRACE(c.name);
        KeyHandler handler;
        {
            // Swallows the before keys' output. Only lines printed while capture below is alive
            // are compared.
            console::Capture before;
            for (const KeyEvent& e : c.before) handler.onKey(e.key, e.action);
        }
        Written expected{handler.switches(), handler.input()};
        c.after(expected);

        console::Capture capture;
        for (const KeyEvent& e : c.keys) handler.onKey(e.key, e.action);

        // Whole records: a field added to either is compared too.
        EXPECT_EQ(handler.switches(), expected.switches);
        // Compared whole through operator==, so an unexpected change in any field fails the case.
        EXPECT_EQ(handler.input(), expected.input);
        EXPECT_EQ(capture.text(), c.console);
        // Only the Escape case expects a close request.
        EXPECT_EQ(handler.closeRequested(), c.closeRequested);
    }
}

// takeRequests hands over and clears the one-shot requests (start, taps, light shifts, camera
// moves) but leaves the steering of keys still held.
TEST(KeyHandler, TakingTheRequestsLeavesTheHeldKeys)
{
    KeyHandler handler;
    console::Capture quiet;
    // Space asks to start, D steers right, Up taps once, F10 then Num2 shifts the light by -0.1,
    // and F7 then T queues one target nudge.
    for (const KeyEvent& e : {press(Key::Space), press(Key::D), press(Key::Up), press(Key::F10), press(Key::Num2),
                              press(Key::F7), press(Key::T)})
        handler.onKey(e.key, e.action);

    const PlayerInput taken = handler.takeRequests();
    EXPECT_TRUE(taken.start);
    EXPECT_EQ(taken.speedTaps, std::vector<SpeedTap>{SpeedTap::Faster});
    EXPECT_EQ(taken.lightShifts, std::vector<double>{-0.1});
    EXPECT_EQ(taken.cameraMoves.size(), 1u);
    EXPECT_EQ(taken.steerRight.x, 0.8f);

    // A reference to the handler's record after the take: the requests are gone, while D's
    // steering remains.
    const PlayerInput& left = handler.input();
    EXPECT_FALSE(left.start);
    EXPECT_TRUE(left.speedTaps.empty());
    EXPECT_TRUE(left.lightShifts.empty());
    EXPECT_TRUE(left.cameraMoves.empty());
    EXPECT_EQ(left.steerRight.x, 0.8f) << "D is still held";
}

// The game's side: the requests change its own state and its world's, one
// step at a time.
TEST(GameProgress, RequestsApplyInOrder)
{
    {
        // The taps reach the ship in the order made (the rule itself: test_flight).
        using S = SpeedTap;
        // From a new world's ship, four taps in the order Faster, Faster, Slower, Faster must
        // leave a forward speed of -0.1f.
        GameProgress progress;
        World world;
        PlayerInput asked;
        asked.speedTaps = {S::Faster, S::Faster, S::Slower, S::Faster};
        applyRequests(progress, world, asked);
        expectSame("forwardSpeed", world.ship().flight.forwardSpeed, -0.1f);
    }

    GameProgress progress;
    // Target nudges move the camera's own look-at point, so one is set here to move.
    progress.camera.ownLookAt = Vec3{5, 6, 7};
    World world;
    const Vec4 lampBefore = world.lights()[2];
    PlayerInput asked;
    asked.start = true;
    asked.duckSwap = true;
    // The two target X nudges of +0.5 take x from 5 to 6, and the target Z nudge of -0.5 takes z
    // from 7 to 6.5, giving {6, 6, 6.5}. The eye Y nudge of 1.5 adds to the offset.
    asked.cameraMoves = {target(Axis::X, 0.5), eye(Axis::Y, 1.5), target(Axis::Z, -0.5), target(Axis::X, 0.5)};
    asked.lightShifts = {0.1, -0.1};
    applyRequests(progress, world, asked);
    EXPECT_TRUE(progress.started);
    EXPECT_TRUE(progress.duckSwapPending);
    expectSame("camera look-at", *progress.camera.ownLookAt, {6, 6, 6.5f});
    expectSame("camera.offset", progress.camera.offset, FreeCamera::defaultOffset + Vec3{0, 1.5f, 0});
    // Each step summed in double precision and stored as float: back and
    // forth is not 0. The lamps take it in the next step.
    world.step(1.0 / 60.0, {});
    // The shift is held as a float: 0.1 becomes 0.1f, and 0.1f widened to double minus 0.1 is not
    // zero. The lamp's x moves by that small remainder after one world step.
    EXPECT_EQ(world.lights()[2].x, lampBefore.x + static_cast<float>(static_cast<double>(0.1f) - 0.1));

    // The eye goes home; the look-at point keeps its nudges.
    asked = PlayerInput{};
    // EyeHome resets the offset to its default and discards the X nudge before it. The target Y
    // nudge of -1 still moves the look-at y from 6 to 5.
    asked.cameraMoves = {eye(Axis::X, 0.5), eyeHome, target(Axis::Y, -1.0)};
    applyRequests(progress, world, asked);
    expectSame("camera.offset", progress.camera.offset, FreeCamera::defaultOffset);
    expectSame("camera look-at", *progress.camera.ownLookAt, {6, 5, 6.5f});
}

// The secret sequence is fed by releases only.
class SecretSequence : public ::testing::Test {
protected:
    // Sends each key as a Release only. The initializer_list overload is needed because a braced
    // list cannot deduce the template's Keys.
    template <class Keys>
    void releaseAll(const Keys& keys)
    {
        for (Key key : keys) handler.onKey(key, KeyAction::Release);
    }
    void releaseAll(std::initializer_list<Key> keys) { releaseAll<std::initializer_list<Key>>(keys); }

    // A new handler and capture for each test; the capture lasts the whole test.
    KeyHandler handler;
    console::Capture capture;
};

// Completing the sequence prints one line, queues a duck swap and empties the recorded keys. After
// the game takes the swap, a second completion queues it again.
TEST_F(SecretSequence, CompletedTwiceSwapsTwice)
{
    releaseAll(KeyHandler::secretSequence);
    EXPECT_EQ(capture.text(), "KONAMI!\n");
    EXPECT_TRUE(handler.input().duckSwap);
    EXPECT_TRUE(handler.recordedKeys().empty());

    EXPECT_TRUE(handler.takeRequests().duckSwap);  // the game takes it
    EXPECT_FALSE(handler.input().duckSwap);
    releaseAll(KeyHandler::secretSequence);
    EXPECT_EQ(capture.text(), "KONAMI!\nKONAMI!\n");
    EXPECT_TRUE(handler.input().duckSwap);
}

// Presses alone never feed the sequence; only releases do.
TEST_F(SecretSequence, PressesAloneRecordNothing)
{
    for (Key key : KeyHandler::secretSequence) handler.onKey(key, KeyAction::Press);
    EXPECT_TRUE(handler.recordedKeys().empty());
    EXPECT_FALSE(handler.input().duckSwap);
}

// The third Right does not fit the sequence, but it starts a new attempt, so one Right stays
// recorded. With only that one Right, the remaining keys do not complete the sequence: nothing is
// printed and no swap is queued.
TEST_F(SecretSequence, ThirdRightRestartsWithOneRight)
{
    releaseAll({Key::Right, Key::Right, Key::Right});
    EXPECT_EQ(handler.recordedKeys(), std::vector<Key>{Key::Right});

    releaseAll({Key::Left, Key::Left, Key::Down, Key::Up, Key::Down, Key::Up, Key::X, Key::S});
    EXPECT_FALSE(handler.input().duckSwap);
    EXPECT_EQ(capture.text(), "");
}

TEST_F(SecretSequence, WrongKeyEmptiesTheList)
{
    // A key that does not fit, here F3, empties the list rather than restarting it.
    releaseAll({Key::Right, Key::Right, Key::Left, Key::F3});
    EXPECT_TRUE(handler.recordedKeys().empty());
    releaseAll({Key::Right, Key::Other});
    EXPECT_TRUE(handler.recordedKeys().empty()) << "a key without a name is a wrong key too";
    // After the wrong keys, a full sequence still completes.
    releaseAll(KeyHandler::secretSequence);
    EXPECT_EQ(capture.text(), "KONAMI!\n");
}

// The loop presses and releases every key but the sequence's last, which the test takes to be S.
// S's press only steers down; its release stops the steering and completes the sequence in the
// same call.
TEST_F(SecretSequence, FinalSStopsSteeringAndCompletes)
{
    const auto& keys = KeyHandler::secretSequence;
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        handler.onKey(keys[i], KeyAction::Press);
        handler.onKey(keys[i], KeyAction::Release);
    }
    handler.onKey(Key::S, KeyAction::Press);
    EXPECT_EQ(handler.input().steerDown.y, 0.8f);
    EXPECT_FALSE(handler.input().duckSwap);

    handler.onKey(Key::S, KeyAction::Release);
    EXPECT_EQ(handler.input().steerDown.y, 0.0f);
    EXPECT_TRUE(handler.input().duckSwap);
    EXPECT_EQ(capture.text(), "KONAMI!\n");
}

}  // namespace
