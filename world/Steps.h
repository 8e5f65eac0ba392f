#pragma once
// How much game time a frame advances, and how that time is cut into the
// steps the world's rules take. Plain computations, no GL.

// The longest step the game's rules take, in seconds: a longer frame is cut
// into subSteps(frameTime) equal steps.
constexpr double maxStep = 1.0 / 60.0;
int subSteps(double frameTime);

// The most game time one frame advances, in seconds. A longer frame is a
// stall (a suspend, a stopped process, a stuck driver): flown in full it
// would be steps the player never saw and could not steer (a 5-s stall at
// speed lost every life before the next picture, hours of suspend froze the
// game for tens of seconds). The rest of such a frame is dropped, as while
// paused. A quarter second is 15 steps, 25 units at top speed, about the
// gap between two rows of meteors: the game still keeps real time at 4
// frames a second and only slows below that.
constexpr double maxFrameAdvance = 0.25;
// The game time a frame of frameTime seconds advances: frameTime up to
// maxFrameAdvance; none for a frame that is not a positive time (NaN too).
double gameTimeOf(double frameTime);
