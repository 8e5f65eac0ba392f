#pragma once
// The run-time switches the function keys flip, with the free camera's eye.
// Only the key handler writes them; the game and its frame read them.

#include "core/Math.h"
#include "render/FrameView.h"

struct Switches {
    // Where the eye sits relative to what it looks at; F7 off puts it back here.
    static constexpr Vec3 defaultCameraOffset{0, 4.5f, 10};

    bool paused = false;         // F6: the game's steps stop, the picture goes on
    bool cameraMode = false;     // F7: the free camera
    bool showFrameRate = false;  // F2: the console's frame-rate report
    bool cullingDisabled = false;  // F8: every meteor drawn, not the window around the ship
    bool lightMode = false;      // F10: keys 1 and 2 move the side lamps
    RenderSwitches render;       // F3, F4, F5, F9, F11: how a frame is drawn
    Vec3 cameraOffset = defaultCameraOffset;  // moved by the free camera's keys
};
