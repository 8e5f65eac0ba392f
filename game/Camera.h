#pragma once
// The chase camera behind and above the ship, and the free camera.

#include "config/GameSettings.h"
#include "core/Math.h"

// Perspective with a field of view of 45 radians (not degrees: tan(22.5) is
// the half-angle tangent), near 0.1, far 1000, and the aspect 16:9 times
// `stretch`. At the configured window size the stretch is 1: the 16:9 view
// drawn into whatever proportions the player configured (an 800 x 600 window
// shows it squeezed). Another window size keeps that look: see aspectStretch.
Mat4 cameraProjection(double stretch = 1.0);

// How much wider, in proportion, the window drawn now is than the configured
// one: (window width / height) / (configured width / height), exactly 1 when
// the proportions agree. A wider window then sees more to the sides with the
// shapes as at the configured size; a full-screen picture on a screen of
// other proportions than the configured size shows the scene in its true
// proportions there as well as the configured window did.
double aspectStretch(PixelSize window, PixelSize configured);

// The chase camera looks at shipPosition from shipPosition + offset; the free
// camera (cameraMode) and the ended game look at freeLookAt instead. Up is +y;
// looking straight down or up, the top of the picture is ahead (-z). An eye
// on its look-at point (an offset of zero length) sees nothing new: the
// result is lastView, as it is for any view that would not be finite.
Mat4 cameraView(bool cameraMode, bool gameEnded, Vec3 offset, Vec3 freeLookAt, Vec3 shipPosition, const Mat4& lastView);

// The sun's shadow camera: an orthographic box over the corridor, 44 wide and
// from 4 behind to 180 ahead of where it looks.
Mat4 lightProjection();
// Its view: straight down from 60 above onto the track at z, ahead is up.
Mat4 lightViewAt(float z);
