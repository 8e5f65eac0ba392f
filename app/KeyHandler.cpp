#include "app/KeyHandler.h"

#include "core/Console.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

const std::vector<int> KeyHandler::secretSequence = {
    GLFW_KEY_RIGHT, GLFW_KEY_RIGHT, GLFW_KEY_LEFT, GLFW_KEY_LEFT, GLFW_KEY_DOWN,
    GLFW_KEY_UP,    GLFW_KEY_DOWN,  GLFW_KEY_UP,   GLFW_KEY_X,    GLFW_KEY_S};

namespace {

// value + step, summed in double precision and stored back as float.
void addStep(float& value, double step)
{
    value = static_cast<float>(static_cast<double>(value) + step);
}

constexpr double lightStep = 0.1;     // model units per press of 1 or 2
constexpr double cameraStep = 0.5;    // model units per press or repeat
constexpr float steerInput = 0.8f;    // steering component while a key is held
constexpr double speedUpStep = 0.1;   // forwardSpeed per Up
constexpr double slowDownStep = 0.2;  // forwardSpeed per Down

}  // namespace

void KeyHandler::onKey(int key, int action)
{
    const bool press = action == GLFW_PRESS;
    const bool pressOrRepeat = press || action == GLFW_REPEAT;
    const bool release = action == GLFW_RELEASE;

    if (press) switches(key);

    if (modes_.lightMode && press) {
        if (key == GLFW_KEY_1) addStep(modes_.lightShiftX, lightStep);
        if (key == GLFW_KEY_2) addStep(modes_.lightShiftX, -lightStep);
    }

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
        float* steer = nullptr;
        switch (key) {
        case GLFW_KEY_W: steer = &modes_.steerUp.y; break;
        case GLFW_KEY_S: steer = &modes_.steerDown.y; break;
        case GLFW_KEY_A: steer = &modes_.steerLeft.x; break;
        case GLFW_KEY_D: steer = &modes_.steerRight.x; break;
        default: break;
        }
        if (steer) {
            if (press) {
                *steer = steerInput;
                return;
            }
            if (release) *steer = 0;
        } else if (key == GLFW_KEY_UP && pressOrRepeat) {
            if (modes_.forwardSpeed > topSpeed)
                addStep(modes_.forwardSpeed, -speedUpStep);
            else
                modes_.forwardSpeed = topSpeed;
        } else if (key == GLFW_KEY_DOWN && pressOrRepeat) {
            const float slower =
                static_cast<float>(static_cast<double>(modes_.forwardSpeed) + slowDownStep);
            modes_.forwardSpeed = slower < 0 ? slower : 0.0f;
        }
    }

    if (release) secretRelease(key);
}

namespace {

// A switch that one key turns on and off, with what the console says each way.
struct Toggle {
    int key;
    bool RenderModes::*field;
    const char* onLines[2];  // the second may be null
    const char* offLine;
};

const Toggle toggles[] = {
    {GLFW_KEY_F2, &RenderModes::showFrameRate, {"FRAMERATE MODE ON.", "F2 TO END FRAMERATE MODE."}, "FRAMERATE MODE OFF."},
    {GLFW_KEY_F3, &RenderModes::wireframe, {"WIREFRAME MODE ON.", "F3 TO END WIREFRAME MODE."}, "WIREFRAME MODE OFF."},
    {GLFW_KEY_F6, &RenderModes::paused, {"GAME PAUSED.", "F6 TO CONTINUE."}, "GAME CONTINUES."},
    {GLFW_KEY_F7, &RenderModes::cameraMode, {"CAMERA MODE ON.", "F7 TO END CAMERA MODE."}, "CAMERA MODE OFF."},
    {GLFW_KEY_F8, &RenderModes::cullingDisabled,
     {"VIEWFRUSTUM CULLING OFF.", "F8 TO ACTIVATE VIEWFRUSTRUM CULLING."}, "VIEWFRUSTUM CULLING ON."},
    {GLFW_KEY_F9, &RenderModes::transparencyDisabled, {"TRANSPARENCY OFF.", "F9 TO ACTIVATE TRANSPARENCY."},
     "TRANSPARENCY ON."},
    {GLFW_KEY_F10, &RenderModes::lightMode, {"LIGHT MODUS ON.", "F10 TO DEACTIVATE LIGHT MODUS."}, "LIGHT MODUS OFF."},
    {GLFW_KEY_F11, &RenderModes::normalMappingDisabled, {"NO NORMALMAPPING.", "F11 TO ACTIVATE NORMALMAPPING."},
     "WALLNORMALMAP NORMALMAPPING."},
};

// F4: linear <-> nearest texels on the walls and the floor.
void switchTextureFilter(RenderModes& modes)
{
    console::line("F4 CHANGE QUALITY");
    const bool linear = modes.textureFilter == TextureFilter::Linear;
    modes.textureFilter = linear ? TextureFilter::Nearest : TextureFilter::Linear;
    console::line(linear ? "QUALITY: NEAREST" : "QUALITY: LINEAR");
}

// F5: mipmapping off -> nearest -> linear -> off.
void switchMipmapping(RenderModes& modes)
{
    console::line("F5 CHANGE MIPMAPPING");
    switch (modes.mipmapMode) {
    case MipmapMode::Off: modes.mipmapMode = MipmapMode::Nearest; break;
    case MipmapMode::Nearest: modes.mipmapMode = MipmapMode::Linear; break;
    case MipmapMode::Linear: modes.mipmapMode = MipmapMode::Off; break;
    }
    console::line(modes.mipmapMode == MipmapMode::Nearest  ? "MIPMAP: NEAREST"
                  : modes.mipmapMode == MipmapMode::Linear ? "MIPMAP: LINEAR"
                                                           : "MIPMAP: OFF");
}

}  // namespace

void KeyHandler::switches(int key)
{
    for (const Toggle& t : toggles) {
        if (t.key != key) continue;
        bool& on = modes_.*t.field;
        on = !on;
        if (key == GLFW_KEY_F7 && !on) {
            // The eye returns behind the ship; the look-at point stays until
            // the next updating frame makes it follow the ship again.
            modes_.cameraOffset = RenderModes{}.cameraOffset;
        }
        if (on) {
            for (const char* line : t.onLines)
                if (line) console::line(line);
        } else {
            console::line(t.offLine);
        }
        return;
    }
    switch (key) {
    case GLFW_KEY_SPACE:
        modes_.gameStarted = true;
        console::line("GAME STARTS");
        break;
    case GLFW_KEY_ESCAPE:
        closeRequested_ = true;
        console::line("PRESSED ESC: CLOSE THIS WINDOW NOW.");
        break;
    case GLFW_KEY_F4: switchTextureFilter(modes_); break;
    case GLFW_KEY_F5: switchMipmapping(modes_); break;
    default: break;  // F1, F12 and every other key switch nothing
    }
}

void KeyHandler::secretRelease(int key)
{
    lastReleasedKey_ = key;
    recordedKeys_.push_back(key);
    const std::size_t n = recordedKeys_.size();

    bool matches = true;
    for (std::size_t i = 0; i < n; ++i)
        if (recordedKeys_[i] != secretSequence[i]) matches = false;

    if (matches) {
        if (n == secretSequence.size()) {
            console::line("KONAMI!");
            modes_.duckSwapRequested = true;
            recordedKeys_.clear();
        }
        return;
    }

    // A wrong key ends the entry, but a Right may be the start of a new one.
    recordedKeys_.clear();
    if (lastReleasedKey_ == secretSequence.front()) recordedKeys_.push_back(lastReleasedKey_);
}
