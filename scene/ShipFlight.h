#pragma once
// The ship's flight model, apart from its mesh: banking and pitching within
// +-0.2 rad, levelling when no steering key is held, and movement at 40 x
// input per second inside x in [-15, 15] and y in [-15, 8]; its forward
// speed with the rules that change it (the speed keys' taps and the hits),
// and its lives.

#include "core/Math.h"
#include "scene/Pose.h"

// Where the ship may be: the corridor's free space, in world units.
struct FlightBounds {
    static constexpr float minX = -15.0f, maxX = 15.0f;
    static constexpr float minY = -15.0f, maxY = 8.0f;
};

// Units per second the ship moves per unit of input, sideways, up and down and forward.
constexpr float moveRate = 40.0f;
// A held steering key's input on its axis.
constexpr float steerInput = 0.8f;
// The forward speed the Faster tap reaches and holds (towards -z).
constexpr float topSpeed = -2.5f;

// One press or repeat of a speed key.
enum class SpeedTap { Faster, Slower };
// forwardSpeed after one tap, each sum taken in double precision: Faster
// takes 0.1 off while above topSpeed (so -2.6 once) and is topSpeed beyond
// it; Slower adds 0.2, stopping at 0.
float speedAfterTap(float forwardSpeed, SpeedTap tap);

// The forward speed after a hit: 0.5 slower, or standing still.
float speedAfterHit(float forwardSpeed);

// The steering keys held for a flight step.
struct FlightInputs {
    Vec3 steerRight, steerLeft, steerUp, steerDown;  // 0.8 on one component while held
};

// The ship's flight state. Where the ship is belongs to the Pose a step
// moves; the flight model keeps only what that pose does not tell.
struct ShipFlight {
    int lives = 4;           // hits the ship can still take
    float rollLeft = 0;      // radians, >= 0 while steering
    float rollRight = 0;     // <= 0
    float pitchUp = 0;       // >= 0
    float pitchDown = 0;     // <= 0
    float turnRate = 0.2f;   // attitude rate and limit
    float forwardSpeed = 0;  // never positive, above -2.6; negative flies towards -z
    // Where the last step reached for: the ship's place before it plus the
    // step's move, x and y held to a bound they reach (the ship itself then
    // stays where it was on that axis). The hit test, the finish line and the
    // band go by this point, not by the ship's place.
    Vec3 probe;
    // A step has been flown. The first step reaches from the origin, not from
    // where the ship was placed; every later one from the ship's place.
    bool flown = false;

    // One press or repeat of a speed key.
    void tapSpeed(SpeedTap tap) { forwardSpeed = speedAfterTap(forwardSpeed, tap); }
    // A meteor was hit: one life less, and slower.
    void takeHit();

    // One flight step of t seconds at forwardSpeed, turning and moving
    // `pose`, whose translation then stays inside the corridor's bounds.
    void updateFlight(Pose& pose, const FlightInputs& in, float t);
};
