#pragma once
// Turns key events into switches, the player's input and console lines. It
// writes only its own two records: the switches, and the input, whose
// requests (speed, the free camera, the lamps, start, the duck) the game
// takes (takeRequests). It is called as a plain function,
// so a test can script whole games without a window.

#include "game/Key.h"
#include "game/PlayerInput.h"
#include "game/Switches.h"

#include <array>
#include <vector>

class KeyHandler {
public:
    void onKey(Key key, KeyAction action);

    const Switches& switches() const { return switches_; }
    const PlayerInput& input() const { return input_; }
    // The requests made since the last call, which the handler then forgets;
    // the held steering keys stay as they are.
    PlayerInput takeRequests();

    // Escape was pressed: the window should close before the next frame.
    bool closeRequested() const { return closeRequested_; }

    // The ten-key secret: Right Right Left Left Down Up Down Up X S.
    static const std::array<Key, 10> secretSequence;
    const std::vector<Key>& recordedKeys() const { return recordedKeys_; }

private:
    void switchFor(Key key);
    void secretRelease(Key key);

    Switches switches_;
    PlayerInput input_;
    bool closeRequested_ = false;
    std::vector<Key> recordedKeys_;  // never longer than ten
    Key lastReleasedKey_ = Key::Other;
};
