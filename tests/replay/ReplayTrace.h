#pragma once
// What the replays of whole games share: the frame they play, the hit box
// stated again so a replay checks the game against it, and the hash of
// everything a frame of play can change. The unit replays play with no
// renderer; the GL ones draw only the frames whose pictures they check.

#include "game/Gameplay.h"
#include "tools/autopilot/Autopilot.h"
#include "tools/autopilot/FlightKeys.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace replay {

// Frames of 1/60 s: each is one step of the game's rules, so what a frame
// shows is what the rules did. At top speed a frame moves the ship 1.7 units,
// less than the 5-unit depth of a hit box.
constexpr double frameTime = 1.0 / 60.0;
constexpr float finishLineZ = -1600.0f;

// Flies straight on at top speed, `step(seconds)` playing each frame, until
// the game is no longer running or after maxFrames frames; returns the meteors
// parked, in the order they were hit. The game is the rules alone or the
// rules with their renderer.
template <class PlayedGame, class Step>
std::vector<int> straightFlight(const PlayedGame& game, FlightKeys& keys, Step step, double seconds, int maxFrames)
{
    const Autopilot throttle;
    std::vector<int> hits;
    for (int frame = 0; frame < maxFrames && game.state() == GameState::Running; ++frame) {
        FlightDecision speedOnly;
        speedOnly.tap = throttle.speedTap(game.world().ship().flight.forwardSpeed);
        keys.apply(speedOnly);
        const std::vector<Vec3> before = game.world().field().centres;
        step(seconds);
        for (std::size_t i = 0; i < before.size(); ++i)
            if (game.world().field().centres[i] != before[i]) hits.push_back(static_cast<int>(i));
    }
    return hits;
}

// The hit box rule, stated again here so the replay checks the game against it.
inline bool inHitBox(Vec3 centre, Vec3 probe)
{
    return std::fabs(probe.x - centre.x) <= 5.0f && std::fabs(probe.y - centre.y) <= 2.0f &&
           centre.z - 1.0f <= probe.z && probe.z <= centre.z + 4.0f;
}

// Lowest index of a centre whose box holds the probe, or -1.
inline int firstInReach(const std::vector<Vec3>& centres, Vec3 probe)
{
    for (std::size_t i = 0; i < centres.size(); ++i)
        if (inHitBox(centres[i], probe)) return static_cast<int>(i);
    return -1;
}

inline std::size_t countOf(const std::string& text, const std::string& line)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

// FNV-1a over raw bytes.
struct TraceHash {
    std::uint64_t value = 1469598103934665603ull;
    void add(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
    }
    template <class T>
    void add(const T& v)
    {
        add(&v, sizeof v);
    }
};

// Everything a frame of play can change, folded into one number.
inline std::uint64_t frameHash(const Gameplay& game)
{
    TraceHash h;
    const World& world = game.world();
    const Ship& ship = world.ship();
    h.add(ship.flight.probe);
    h.add(ship.translationMatrix);
    h.add(ship.rotationMatrix);
    h.add(ship.flight.lives);
    h.add(ship.flight.forwardSpeed);
    h.add(game.freeLookAt());
    h.add(world.field().centres.data(), world.field().centres.size() * sizeof(Vec3));
    h.add(world.field().modelMatrices.data(), world.field().modelMatrices.size() * sizeof(Mat4));
    for (const auto& m : world.band().crossingMeteors) h.add(m->translationMatrix);
    h.add(world.livesIndicator().spin);
    return h.value;
}

}  // namespace replay
