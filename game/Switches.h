#pragma once
// The run-time switches the function keys flip. Only the key handler writes
// them; the game and its frame read them.

#include "core/FrameView.h"

#include <tuple>

struct Switches {
    bool paused = false;           // F6: the game's steps stop, the picture goes on
    bool cameraMode = false;       // F7: the free camera
    bool showFrameRate = false;    // F2: the console's frame-rate report
    bool cullingDisabled = false;  // F8: every meteor drawn, not the window around the ship
    bool lightMode = false;        // F10: keys 1 and 2 move the side lamps
    RenderSwitches render;         // F3, F4, F5, F9, F11: how a frame is drawn
};

// Every field of the switches, in order, for comparing them whole: a field
// added to the record and not named here stops the build.
inline auto fieldsOf(const Switches& s)
{
    const auto& [paused, cameraMode, showFrameRate, cullingDisabled, lightMode, render] = s;
    return std::tie(paused, cameraMode, showFrameRate, cullingDisabled, lightMode, render);
}
inline bool operator==(const Switches& a, const Switches& b) { return fieldsOf(a) == fieldsOf(b); }
inline bool operator!=(const Switches& a, const Switches& b) { return !(a == b); }
