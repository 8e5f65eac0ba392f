/*
 * Turns GLFW key events into changes of the shared RenderModes. For each event, onKey runs these
 * stages in a fixed order: presses flip the function-key switches and print console lines; camera
 * and light keys nudge the eye, look-at point and lamp shift; steering and speed keys set the
 * ship's inputs; and every release feeds the secret-sequence matcher. A completed sequence only
 * raises duckSwapRequested and leaves the swap to the frame.
 */
#include "app/KeyHandler.h"

#include "core/Console.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

// Matched against releases, not presses, one key at a time; Up, Down and S keep acting as speed
// and steering keys while the sequence is entered.
const std::vector<int> KeyHandler::secretSequence = {
    GLFW_KEY_RIGHT, GLFW_KEY_RIGHT, GLFW_KEY_LEFT, GLFW_KEY_LEFT, GLFW_KEY_DOWN,
    GLFW_KEY_UP,    GLFW_KEY_DOWN,  GLFW_KEY_UP,   GLFW_KEY_X,    GLFW_KEY_S};

namespace {

// value + step, summed in double precision and stored back as float.
void addStep(float& value, double step)
{
    // The addition is done in double and rounded to float once, so each press adds the double step
    // to the stored value rather than a float-rounded step.
    value = static_cast<float>(static_cast<double>(value) + step);
}

constexpr double lightStep = 0.1;     // model units per press of 1 or 2
constexpr double cameraStep = 0.5;    // model units per press or repeat
// A press writes this value and a release writes 0; no other value is ever stored in a steering
// component.
constexpr float steerInput = 0.8f;    // steering component while a key is held
constexpr double speedUpStep = 0.1;   // forwardSpeed per Up
constexpr double slowDownStep = 0.2;  // forwardSpeed per Down

}  // namespace

void KeyHandler::onKey(int key, int action)
{
    // GLFW sends press, repeat and release; repeats count only for the free camera's keys and for
    // Up and Down.
    const bool press = action == GLFW_PRESS;
    const bool pressOrRepeat = press || action == GLFW_REPEAT;
    const bool release = action == GLFW_RELEASE;

    // Space and the function keys act on press only, so holding F6 pauses or resumes once, not on
    // every repeat.
    if (press) switches(key);

    // One step per press: 1 adds 0.1, 2 subtracts 0.1; repeats do nothing here.
    if (modes_.lightMode && press) {
        if (key == GLFW_KEY_1) addStep(modes_.lightShiftX, lightStep);
        if (key == GLFW_KEY_2) addStep(modes_.lightShiftX, -lightStep);
    }

    // J/L, I/K and O/U move the eye's offset on x, y and z, and H/F, T/G and Y/R move the look-at
    // point, by 0.5 per press or repeat.
    if (modes_.cameraMode && pressOrRepeat) {
        switch (key) {
        case GLFW_KEY_J: addStep(modes_.cameraOffset.x, cameraStep); break;
        case GLFW_KEY_L: addStep(modes_.cameraOffset.x, -cameraStep); break;
        case GLFW_KEY_I: addStep(modes_.cameraOffset.y, cameraStep); break;
        case GLFW_KEY_K: addStep(modes_.cameraOffset.y, -cameraStep); break;
        case GLFW_KEY_O: addStep(modes_.cameraOffset.z, cameraStep); break;
        case GLFW_KEY_U: addStep(modes_.cameraOffset.z, -cameraStep); break;
        case GLFW_KEY_H: addStep(modes_.cameraTarget.x, cameraStep); break;
        case GLFW_KEY_F: addStep(modes_.cameraTarget.x, -cameraStep); break;
        case GLFW_KEY_T: addStep(modes_.cameraTarget.y, cameraStep); break;
        case GLFW_KEY_G: addStep(modes_.cameraTarget.y, -cameraStep); break;
        case GLFW_KEY_Y: addStep(modes_.cameraTarget.z, cameraStep); break;
        case GLFW_KEY_R: addStep(modes_.cameraTarget.z, -cameraStep); break;
        default: break;
        }
    }

    // The free camera while paused keeps the ship's inputs untouched.
    if (!(modes_.cameraMode && modes_.paused)) {
        // Points at the one component a steering key drives, so press and release share the code
        // below.
        float* steer = nullptr;
        switch (key) {
        case GLFW_KEY_W: steer = &modes_.steerUp.y; break;
        case GLFW_KEY_S: steer = &modes_.steerDown.y; break;
        case GLFW_KEY_A: steer = &modes_.steerLeft.x; break;
        case GLFW_KEY_D: steer = &modes_.steerRight.x; break;
        default: break;
        }
        if (steer) {
            // A press sets the full input and returns, since nothing later in onKey acts on a
            // press.
            if (press) {
                *steer = steerInput;
                return;
            }
            // Repeats leave the held value as it is; only the release clears it.
            if (release) *steer = 0;
        } else if (key == GLFW_KEY_UP && pressOrRepeat) {
            // Up adds 0.1 towards -z while still slower than topSpeed, so it can pass it once:
            // from -2.45 it gives -2.55, which keeps forwardSpeed above -2.6; the next Up then
            // sets exactly -2.5.
            if (modes_.forwardSpeed > topSpeed)
                addStep(modes_.forwardSpeed, -speedUpStep);
            else
                modes_.forwardSpeed = topSpeed;
        } else if (key == GLFW_KEY_DOWN && pressOrRepeat) {
            // Down adds 0.2 and stops at 0, so the speed never turns positive: from -0.1 the sum
            // is 0.1, and 0 is stored.
            const float slower =
                static_cast<float>(static_cast<double>(modes_.forwardSpeed) + slowDownStep);
            modes_.forwardSpeed = slower < 0 ? slower : 0.0f;
        }
    }

    // Every release is recorded whatever the modes are, so the sequence can also be entered while
    // paused or in the free camera.
    if (release) secretRelease(key);
}

// Runs once per press. Each toggle prints its new state and, when it turns on, the key that turns
// it off again.
void KeyHandler::switches(int key)
{
    switch (key) {
    case GLFW_KEY_SPACE:
        modes_.gameStarted = true;
        console::line("GAME STARTS");
        break;
    case GLFW_KEY_ESCAPE:
        // Only raises the flag; whoever polls closeRequested closes the window.
        closeRequested_ = true;
        console::line("PRESSED ESC: CLOSE THIS WINDOW NOW.");
        break;
    case GLFW_KEY_F6:
        modes_.paused = !modes_.paused;
        if (modes_.paused) {
            console::line("GAME PAUSED.");
            console::line("F6 TO CONTINUE.");
        } else {
            console::line("GAME CONTINUES.");
        }
        break;
    case GLFW_KEY_F7:
        modes_.cameraMode = !modes_.cameraMode;
        if (modes_.cameraMode) {
            console::line("CAMERA MODE ON.");
            console::line("F7 TO END CAMERA MODE.");
        } else {
            // The eye returns behind the ship; the look-at point stays until
            // the next updating frame makes it follow the ship again.
            modes_.cameraOffset = RenderModes{}.cameraOffset;
            console::line("CAMERA MODE OFF.");
        }
        break;
    case GLFW_KEY_F2:
        modes_.showFrameRate = !modes_.showFrameRate;
        if (modes_.showFrameRate) {
            console::line("FRAMERATE MODE ON.");
            console::line("F2 TO END FRAMERATE MODE.");
        } else {
            console::line("FRAMERATE MODE OFF.");
        }
        break;
    case GLFW_KEY_F3:
        modes_.wireframe = !modes_.wireframe;
        if (modes_.wireframe) {
            console::line("WIREFRAME MODE ON.");
            console::line("F3 TO END WIREFRAME MODE.");
        } else {
            console::line("WIREFRAME MODE OFF.");
        }
        break;
    case GLFW_KEY_F4:
        console::line("F4 CHANGE QUALITY");
        modes_.textureFilter = modes_.textureFilter == 0 ? 1 : 0;
        console::line(modes_.textureFilter == 1 ? "QUALITY: LINEAR" : "QUALITY: NEAREST");
        break;
    case GLFW_KEY_F5:
        console::line("F5 CHANGE MIPMAPPING");
        // off -> nearest -> linear -> off
        modes_.mipmapMode = modes_.mipmapMode == 0 ? 1 : modes_.mipmapMode == 1 ? 2 : 0;
        console::line(modes_.mipmapMode == 1   ? "MIPMAP: NEAREST"
                      : modes_.mipmapMode == 2 ? "MIPMAP: LINEAR"
                                               : "MIPMAP: OFF");
        break;
    case GLFW_KEY_F8:
        modes_.cullingDisabled = !modes_.cullingDisabled;
        if (modes_.cullingDisabled) {
            console::line("VIEWFRUSTUM CULLING OFF.");
            console::line("F8 TO ACTIVATE VIEWFRUSTRUM CULLING.");
        } else {
            console::line("VIEWFRUSTUM CULLING ON.");
        }
        break;
    case GLFW_KEY_F9:
        modes_.transparencyDisabled = !modes_.transparencyDisabled;
        if (modes_.transparencyDisabled) {
            console::line("TRANSPARENCY OFF.");
            console::line("F9 TO ACTIVATE TRANSPARENCY.");
        } else {
            console::line("TRANSPARENCY ON.");
        }
        break;
    case GLFW_KEY_F10:
        modes_.lightMode = !modes_.lightMode;
        if (modes_.lightMode) {
            console::line("LIGHT MODUS ON.");
            console::line("F10 TO DEACTIVATE LIGHT MODUS.");
        } else {
            console::line("LIGHT MODUS OFF.");
        }
        break;
    case GLFW_KEY_F11:
        modes_.normalMappingDisabled = !modes_.normalMappingDisabled;
        if (modes_.normalMappingDisabled) {
            console::line("NO NORMALMAPPING.");
            console::line("F11 TO ACTIVATE NORMALMAPPING.");
        } else {
            console::line("WALLNORMALMAP NORMALMAPPING.");
        }
        break;
    default:
        break;  // F1, F12 and every other key switch nothing
    }
}

void KeyHandler::secretRelease(int key)
{
    // The key is appended before the check, so the list grows by one per release until a full
    // match or a mismatch clears it.
    lastReleasedKey_ = key;
    recordedKeys_.push_back(key);
    const std::size_t n = recordedKeys_.size();

    bool matches = true;
    // Compares each recorded key with the same position of the sequence; the list never grows past
    // the sequence's ten keys, so the index stays in range.
    for (std::size_t i = 0; i < n; ++i)
        if (recordedKeys_[i] != secretSequence[i]) matches = false;

    if (matches) {
        // A correct prefix shorter than ten keys waits for the next release.
        if (n == secretSequence.size()) {
            console::line("KONAMI!");
            modes_.duckSwapRequested = true;
            recordedKeys_.clear();
        }
        return;
    }

    // A wrong key ends the entry, but a Right may be the start of a new one.
    recordedKeys_.clear();
    // Example: after Right Right Left Left, releasing Right mismatches because Down was expected;
    // the list is cleared and then holds just Right, as a fresh start.
    if (lastReleasedKey_ == secretSequence.front()) recordedKeys_.push_back(lastReleasedKey_);
}
