#pragma once
// Turns key events into RenderModes changes and console lines. Key codes and
// actions are GLFW's tokens; the handler is called as a plain function so a
// test can script whole games without a window.

#include "app/RenderModes.h"

#include <vector>

class KeyHandler {
public:
    explicit KeyHandler(RenderModes& modes) : modes_(modes) {}

    void onKey(int key, int action);

    // Escape was pressed: the window should close before the next frame.
    bool closeRequested() const { return closeRequested_; }

    // The ten-key secret: Right Right Left Left Down Up Down Up X S.
    static const std::vector<int> secretSequence;
    // forwardSpeed at full speed: Up never takes the ship faster.
    static constexpr float topSpeed = -2.5f;
    const std::vector<int>& recordedKeys() const { return recordedKeys_; }

private:
    void switches(int key);
    void secretRelease(int key);

    RenderModes& modes_;
    bool closeRequested_ = false;
    std::vector<int> recordedKeys_;  // never longer than ten
    int lastReleasedKey_ = 0;
};
