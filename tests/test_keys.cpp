// The key handler: every switch, the light and camera keys, the flight keys
// and the secret sequence, checked against the whole RenderModes record and
// the exact console lines.

#include "core/Console.h"
#include "app/KeyHandler.h"
#include "app/RenderModes.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct KeyEvent {
    int key;
    int action;
};

KeyEvent press(int key) { return {key, GLFW_PRESS}; }
KeyEvent repeat(int key) { return {key, GLFW_REPEAT}; }
KeyEvent release(int key) { return {key, GLFW_RELEASE}; }

// Floats agree to 4 units in the last place, so a value summed in double
// precision is told apart from one summed in float.
void expectSame(const char* field, float actual, float expected)
{
    EXPECT_FLOAT_EQ(actual, expected) << field;
}

void expectSame(const char* field, Vec3 actual, Vec3 expected)
{
    const std::string name = field;
    expectSame((name + ".x").c_str(), actual.x, expected.x);
    expectSame((name + ".y").c_str(), actual.y, expected.y);
    expectSame((name + ".z").c_str(), actual.z, expected.z);
}

void expectSameModes(const RenderModes& a, const RenderModes& e)
{
    EXPECT_EQ(a.gameStarted, e.gameStarted) << "gameStarted";
    EXPECT_EQ(a.paused, e.paused) << "paused";
    EXPECT_EQ(a.cameraMode, e.cameraMode) << "cameraMode";
    EXPECT_EQ(a.showFrameRate, e.showFrameRate) << "showFrameRate";
    EXPECT_EQ(a.wireframe, e.wireframe) << "wireframe";
    EXPECT_EQ(a.textureFilter, e.textureFilter) << "textureFilter";
    EXPECT_EQ(a.mipmapMode, e.mipmapMode) << "mipmapMode";
    EXPECT_EQ(a.cullingDisabled, e.cullingDisabled) << "cullingDisabled";
    EXPECT_EQ(a.transparencyDisabled, e.transparencyDisabled) << "transparencyDisabled";
    EXPECT_EQ(a.lightMode, e.lightMode) << "lightMode";
    EXPECT_EQ(a.normalMappingDisabled, e.normalMappingDisabled) << "normalMappingDisabled";
    EXPECT_EQ(a.duckSwapRequested, e.duckSwapRequested) << "duckSwapRequested";
    EXPECT_EQ(a.gameEnded, e.gameEnded) << "gameEnded";
    expectSame("lightShiftX", a.lightShiftX, e.lightShiftX);
    expectSame("forwardSpeed", a.forwardSpeed, e.forwardSpeed);
    expectSame("steerRight", a.steerRight, e.steerRight);
    expectSame("steerLeft", a.steerLeft, e.steerLeft);
    expectSame("steerUp", a.steerUp, e.steerUp);
    expectSame("steerDown", a.steerDown, e.steerDown);
    expectSame("cameraOffset", a.cameraOffset, e.cameraOffset);
    expectSame("cameraTarget", a.cameraTarget, e.cameraTarget);
}

using Change = std::function<void(RenderModes&)>;
const Change nothing = [](RenderModes&) {};

struct KeyCase {
    const char* name;
    Change before;  // applied to the default record before the keys
    std::vector<KeyEvent> keys;
    Change after;   // applied to the starting record to give the expected one
    std::string console;
    bool closeRequested = false;
};

const std::vector<KeyCase>& keyCases()
{
    static const std::vector<KeyCase> cases = {
        // Switches: one press each way, from the other state.
        {"Space starts", nothing, {press(GLFW_KEY_SPACE)}, [](RenderModes& m) { m.gameStarted = true; },
         "GAME STARTS\n"},
        {"Escape closes", nothing, {press(GLFW_KEY_ESCAPE)}, nothing,
         "PRESSED ESC: CLOSE THIS WINDOW NOW.\n", true},
        {"F6 pauses", nothing, {press(GLFW_KEY_F6)}, [](RenderModes& m) { m.paused = true; },
         "GAME PAUSED.\nF6 TO CONTINUE.\n"},
        {"F6 continues", [](RenderModes& m) { m.paused = true; }, {press(GLFW_KEY_F6)},
         [](RenderModes& m) { m.paused = false; }, "GAME CONTINUES.\n"},
        {"F7 camera on", nothing, {press(GLFW_KEY_F7)}, [](RenderModes& m) { m.cameraMode = true; },
         "CAMERA MODE ON.\nF7 TO END CAMERA MODE.\n"},
        {"F7 camera off resets the offset, not the target",
         [](RenderModes& m) {
             m.cameraMode = true;
             m.cameraOffset = {3, -1, 2};
             m.cameraTarget = {5, 6, 7};
         },
         {press(GLFW_KEY_F7)},
         [](RenderModes& m) {
             m.cameraMode = false;
             m.cameraOffset = {0, 4.5f, 10};
         },
         "CAMERA MODE OFF.\n"},
        {"F2 frame rate on", nothing, {press(GLFW_KEY_F2)}, [](RenderModes& m) { m.showFrameRate = true; },
         "FRAMERATE MODE ON.\nF2 TO END FRAMERATE MODE.\n"},
        {"F2 frame rate off", [](RenderModes& m) { m.showFrameRate = true; }, {press(GLFW_KEY_F2)},
         [](RenderModes& m) { m.showFrameRate = false; }, "FRAMERATE MODE OFF.\n"},
        {"F3 wireframe on", nothing, {press(GLFW_KEY_F3)}, [](RenderModes& m) { m.wireframe = true; },
         "WIREFRAME MODE ON.\nF3 TO END WIREFRAME MODE.\n"},
        {"F3 wireframe off", [](RenderModes& m) { m.wireframe = true; }, {press(GLFW_KEY_F3)},
         [](RenderModes& m) { m.wireframe = false; }, "WIREFRAME MODE OFF.\n"},
        {"F4 linear to nearest", nothing, {press(GLFW_KEY_F4)}, [](RenderModes& m) { m.textureFilter = TextureFilter::Nearest; },
         "F4 CHANGE QUALITY\nQUALITY: NEAREST\n"},
        {"F4 nearest to linear", [](RenderModes& m) { m.textureFilter = TextureFilter::Nearest; }, {press(GLFW_KEY_F4)},
         [](RenderModes& m) { m.textureFilter = TextureFilter::Linear; }, "F4 CHANGE QUALITY\nQUALITY: LINEAR\n"},
        {"F5 linear to off", nothing, {press(GLFW_KEY_F5)}, [](RenderModes& m) { m.mipmapMode = MipmapMode::Off; },
         "F5 CHANGE MIPMAPPING\nMIPMAP: OFF\n"},
        {"F5 off to nearest", [](RenderModes& m) { m.mipmapMode = MipmapMode::Off; }, {press(GLFW_KEY_F5)},
         [](RenderModes& m) { m.mipmapMode = MipmapMode::Nearest; }, "F5 CHANGE MIPMAPPING\nMIPMAP: NEAREST\n"},
        {"F5 nearest to linear", [](RenderModes& m) { m.mipmapMode = MipmapMode::Nearest; }, {press(GLFW_KEY_F5)},
         [](RenderModes& m) { m.mipmapMode = MipmapMode::Linear; }, "F5 CHANGE MIPMAPPING\nMIPMAP: LINEAR\n"},
        {"F8 culling off", nothing, {press(GLFW_KEY_F8)}, [](RenderModes& m) { m.cullingDisabled = true; },
         "VIEWFRUSTUM CULLING OFF.\nF8 TO ACTIVATE VIEWFRUSTRUM CULLING.\n"},
        {"F8 culling on", [](RenderModes& m) { m.cullingDisabled = true; }, {press(GLFW_KEY_F8)},
         [](RenderModes& m) { m.cullingDisabled = false; }, "VIEWFRUSTUM CULLING ON.\n"},
        {"F9 transparency off", nothing, {press(GLFW_KEY_F9)},
         [](RenderModes& m) { m.transparencyDisabled = true; },
         "TRANSPARENCY OFF.\nF9 TO ACTIVATE TRANSPARENCY.\n"},
        {"F9 transparency on", [](RenderModes& m) { m.transparencyDisabled = true; }, {press(GLFW_KEY_F9)},
         [](RenderModes& m) { m.transparencyDisabled = false; }, "TRANSPARENCY ON.\n"},
        {"F10 light mode on", nothing, {press(GLFW_KEY_F10)}, [](RenderModes& m) { m.lightMode = true; },
         "LIGHT MODUS ON.\nF10 TO DEACTIVATE LIGHT MODUS.\n"},
        {"F10 light mode off", [](RenderModes& m) { m.lightMode = true; }, {press(GLFW_KEY_F10)},
         [](RenderModes& m) { m.lightMode = false; }, "LIGHT MODUS OFF.\n"},
        {"F11 normal mapping off", nothing, {press(GLFW_KEY_F11)},
         [](RenderModes& m) { m.normalMappingDisabled = true; },
         "NO NORMALMAPPING.\nF11 TO ACTIVATE NORMALMAPPING.\n"},
        {"F11 normal mapping on", [](RenderModes& m) { m.normalMappingDisabled = true; },
         {press(GLFW_KEY_F11)}, [](RenderModes& m) { m.normalMappingDisabled = false; },
         "WALLNORMALMAP NORMALMAPPING.\n"},
        {"F1 and F12 do nothing", nothing, {press(GLFW_KEY_F1), press(GLFW_KEY_F12)}, nothing, ""},
        {"switches ignore repeat and release", nothing,
         {repeat(GLFW_KEY_F3), release(GLFW_KEY_F3), repeat(GLFW_KEY_SPACE), release(GLFW_KEY_ESCAPE)},
         nothing, ""},

        // Light shift: press only, light mode only, summed in double precision.
        {"light keys in light mode", [](RenderModes& m) { m.lightMode = true; },
         {press(GLFW_KEY_1), press(GLFW_KEY_1)}, [](RenderModes& m) { m.lightShiftX = 0.2f; }, ""},
        {"light shift back and forth keeps the double rounding",
         [](RenderModes& m) { m.lightMode = true; }, {press(GLFW_KEY_1), press(GLFW_KEY_2)},
         [](RenderModes& m) { m.lightShiftX = static_cast<float>(static_cast<double>(0.1f) - 0.1); }, ""},
        {"light keys ignore repeat", [](RenderModes& m) { m.lightMode = true; },
         {repeat(GLFW_KEY_1), release(GLFW_KEY_1)}, nothing, ""},
        {"light keys outside light mode", nothing, {press(GLFW_KEY_1), press(GLFW_KEY_2)}, nothing, ""},

        // Free camera: press and repeat move by 0.5.
        {"camera keys up", [](RenderModes& m) { m.cameraMode = true; },
         {press(GLFW_KEY_J), press(GLFW_KEY_I), repeat(GLFW_KEY_I), press(GLFW_KEY_O), press(GLFW_KEY_H),
          press(GLFW_KEY_T), repeat(GLFW_KEY_Y)},
         [](RenderModes& m) {
             m.cameraOffset = {0.5f, 5.5f, 10.5f};
             m.cameraTarget = {0.5f, 0.5f, 0.5f};
         },
         ""},
        {"camera keys down", [](RenderModes& m) { m.cameraMode = true; },
         {press(GLFW_KEY_L), repeat(GLFW_KEY_L), press(GLFW_KEY_K), press(GLFW_KEY_U), press(GLFW_KEY_F),
          press(GLFW_KEY_G), repeat(GLFW_KEY_R), release(GLFW_KEY_R)},
         [](RenderModes& m) {
             m.cameraOffset = {-1, 4, 9.5f};
             m.cameraTarget = {-0.5f, -0.5f, -0.5f};
         },
         ""},
        {"camera keys outside camera mode", nothing, {press(GLFW_KEY_J), press(GLFW_KEY_H)}, nothing, ""},

        // Flight keys.
        {"W A S D press", nothing,
         {press(GLFW_KEY_W), press(GLFW_KEY_A), press(GLFW_KEY_S), press(GLFW_KEY_D)},
         [](RenderModes& m) {
             m.steerUp = {0, 0.8f, 0};
             m.steerLeft = {0.8f, 0, 0};
             m.steerDown = {0, 0.8f, 0};
             m.steerRight = {0.8f, 0, 0};
         },
         ""},
        {"held W: repeat changes nothing, release clears", nothing,
         {press(GLFW_KEY_W), repeat(GLFW_KEY_W), repeat(GLFW_KEY_W), release(GLFW_KEY_W)}, nothing, ""},
        {"repeat alone does not steer", nothing, {repeat(GLFW_KEY_D)}, nothing, ""},
        {"steering writes one component only",
         [](RenderModes& m) { m.steerRight = {0.3f, 0.4f, 0.5f}; }, {press(GLFW_KEY_D)},
         [](RenderModes& m) { m.steerRight.x = 0.8f; }, ""},
        {"Up speeds up by 0.1 per press and repeat", nothing, {press(GLFW_KEY_UP), repeat(GLFW_KEY_UP)},
         [](RenderModes& m) { m.forwardSpeed = -0.2f; }, ""},
        {"Up just above the limit goes to -2.6 once", [](RenderModes& m) { m.forwardSpeed = -2.49f; },
         {press(GLFW_KEY_UP)}, [](RenderModes& m) { m.forwardSpeed = -2.59f; }, ""},
        {"Up beyond the limit snaps back to -2.5", [](RenderModes& m) { m.forwardSpeed = -2.45f; },
         {press(GLFW_KEY_UP), repeat(GLFW_KEY_UP), repeat(GLFW_KEY_UP)},
         [](RenderModes& m) { m.forwardSpeed = -2.5f; }, ""},
        {"Down slows by 0.2", [](RenderModes& m) { m.forwardSpeed = -1; },
         {press(GLFW_KEY_DOWN), repeat(GLFW_KEY_DOWN)}, [](RenderModes& m) { m.forwardSpeed = -0.6f; }, ""},
        {"Down stops at 0", [](RenderModes& m) { m.forwardSpeed = -0.1f; },
         {press(GLFW_KEY_DOWN), repeat(GLFW_KEY_DOWN)}, [](RenderModes& m) { m.forwardSpeed = 0; }, ""},
        {"pause alone keeps the flight keys", [](RenderModes& m) { m.paused = true; },
         {press(GLFW_KEY_W), press(GLFW_KEY_UP)},
         [](RenderModes& m) {
             m.steerUp.y = 0.8f;
             m.forwardSpeed = -0.1f;
         },
         ""},
        {"pause with camera skips the flight keys but not the camera",
         [](RenderModes& m) {
             m.paused = true;
             m.cameraMode = true;
             m.steerLeft.x = 0.8f;
         },
         {press(GLFW_KEY_W), press(GLFW_KEY_UP), press(GLFW_KEY_DOWN), release(GLFW_KEY_A), press(GLFW_KEY_J)},
         [](RenderModes& m) { m.cameraOffset.x = 0.5f; }, ""},
        {"camera without pause keeps the flight keys", [](RenderModes& m) { m.cameraMode = true; },
         {press(GLFW_KEY_S)}, [](RenderModes& m) { m.steerDown.y = 0.8f; }, ""},
    };
    return cases;
}

TEST(KeyHandler, KeySequencesChangeModesAndPrint)
{
    for (const KeyCase& c : keyCases()) {
        SCOPED_TRACE(c.name);
        RenderModes modes;
        c.before(modes);
        RenderModes expected = modes;
        c.after(expected);

        KeyHandler handler(modes);
        console::Capture capture;
        for (const KeyEvent& e : c.keys) handler.onKey(e.key, e.action);

        expectSameModes(modes, expected);
        EXPECT_EQ(capture.text(), c.console);
        EXPECT_EQ(handler.closeRequested(), c.closeRequested);
    }
}

// The secret sequence is fed by releases only.
class SecretSequence : public ::testing::Test {
protected:
    void releaseAll(const std::vector<int>& keys)
    {
        for (int key : keys) handler.onKey(key, GLFW_RELEASE);
    }

    RenderModes modes;
    KeyHandler handler{modes};
    console::Capture capture;
};

TEST_F(SecretSequence, IsRightRightLeftLeftDownUpDownUpXS)
{
    EXPECT_EQ(KeyHandler::secretSequence,
              (std::vector<int>{262, 262, 263, 263, 264, 265, 264, 265, 88, 83}));
}

TEST_F(SecretSequence, CompletedTwiceSwapsTwice)
{
    releaseAll(KeyHandler::secretSequence);
    EXPECT_EQ(capture.text(), "KONAMI!\n");
    EXPECT_TRUE(modes.duckSwapRequested);
    EXPECT_TRUE(handler.recordedKeys().empty());

    modes.duckSwapRequested = false;  // the frame loop answers it
    releaseAll(KeyHandler::secretSequence);
    EXPECT_EQ(capture.text(), "KONAMI!\nKONAMI!\n");
    EXPECT_TRUE(modes.duckSwapRequested);
}

TEST_F(SecretSequence, PressesAloneRecordNothing)
{
    for (int key : KeyHandler::secretSequence) handler.onKey(key, GLFW_PRESS);
    EXPECT_TRUE(handler.recordedKeys().empty());
    EXPECT_FALSE(modes.duckSwapRequested);
}

TEST_F(SecretSequence, ThirdRightRestartsWithOneRight)
{
    releaseAll({GLFW_KEY_RIGHT, GLFW_KEY_RIGHT, GLFW_KEY_RIGHT});
    EXPECT_EQ(handler.recordedKeys(), std::vector<int>{GLFW_KEY_RIGHT});

    releaseAll({GLFW_KEY_LEFT, GLFW_KEY_LEFT, GLFW_KEY_DOWN, GLFW_KEY_UP, GLFW_KEY_DOWN, GLFW_KEY_UP,
                GLFW_KEY_X, GLFW_KEY_S});
    EXPECT_FALSE(modes.duckSwapRequested);
    EXPECT_EQ(capture.text(), "");
}

TEST_F(SecretSequence, WrongKeyEmptiesTheList)
{
    releaseAll({GLFW_KEY_RIGHT, GLFW_KEY_RIGHT, GLFW_KEY_LEFT, GLFW_KEY_F3});
    EXPECT_TRUE(handler.recordedKeys().empty());
    releaseAll(KeyHandler::secretSequence);
    EXPECT_EQ(capture.text(), "KONAMI!\n");
}

TEST_F(SecretSequence, FinalSStopsSteeringAndCompletes)
{
    const std::vector<int>& keys = KeyHandler::secretSequence;
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        handler.onKey(keys[i], GLFW_PRESS);
        handler.onKey(keys[i], GLFW_RELEASE);
    }
    handler.onKey(GLFW_KEY_S, GLFW_PRESS);
    EXPECT_EQ(modes.steerDown.y, 0.8f);
    EXPECT_FALSE(modes.duckSwapRequested);

    handler.onKey(GLFW_KEY_S, GLFW_RELEASE);
    EXPECT_EQ(modes.steerDown.y, 0.0f);
    EXPECT_TRUE(modes.duckSwapRequested);
    EXPECT_EQ(capture.text(), "KONAMI!\n");
}

}  // namespace
