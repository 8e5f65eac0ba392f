// The autopilot's planner against a plain statement of the same search: per
// cell, per move and per box, as the pilot was first written. The planner
// the game's tools use lays each box onto the lattice once a step and works
// out only the cells a path can reach; whatever it does to be quick, its
// decisions must be the plain search's, bit for bit, or the pilot flies
// differently (and a benchmark's flights with it).

#include "game/Gameplay.h"
#include "scene/ShipFlight.h"
#include "tools/autopilot/Autopilot.h"
#include "tools/autopilot/FlightKeys.h"
#include "world/Collision.h"
#include "world/MeteorField.h"
#include "world/Steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

namespace {

// The flight bounds and the hit box are the game's own.
constexpr float minX = FlightBounds::minX, maxX = FlightBounds::maxX;
constexpr float minY = FlightBounds::minY, maxY = FlightBounds::maxY;
constexpr float reachX = HitBox::reachX, reachY = HitBox::reachY;
constexpr float reachNear = HitBox::reachNear, reachFar = HitBox::reachFar;

// The pilot's taste, as the planner has it: a change there is made here too.
constexpr float boundGap = 1e-3f;       // never plan a step onto a bound: the game would stop it
constexpr float minLatticeStep = 0.4f;  // finer frames are planned several at a time
constexpr float comfort = 1.5f;         // lateral clearance below which a position costs extra
constexpr float comfortDepth = 2.0f;    // how far along z a box makes its neighbourhood costly
constexpr float dangerWeight = 1.0f;
constexpr float centreWeight = 0.05f;
constexpr float moveWeight = 0.02f;
constexpr float corridorMidY = (minY + maxY) / 2;

// Probe positions that a meteor's box (grown by the margins) holds.
struct Box {
    float x0, x1, y0, y1, z0, z1;
};

// One planned step: one frame, or several alike when the frames are short.
// The game tests hits after each of its steps, a frame's sub-steps included.
struct Slice {
    float zNear, zFar;  // z of the slice's first and last tested position; zNear >= zFar
    float lateral;      // how far its earlier tested positions lie beside its last one
    float zStart;       // z where the slice starts
    float zPerSubStep;  // z travelled per sub-step (one frame a slice: traced move by move)
};

// What a position at a step leads to: how many steps the best path survives, and its cost.
struct Value {
    int depth = -1;
    float cost = 0;
};

bool better(const Value& a, const Value& b) { return a.depth > b.depth || (a.depth == b.depth && a.cost < b.cost); }

// A first move: its path's value, and whether a longer frame than planned
// would still carry the ship clear along it.
struct FirstMove {
    Value value;
    bool clearIfLonger = true;
};

bool better(const FirstMove& a, const FirstMove& b)
{
    if (a.value.depth != b.value.depth) return a.value.depth > b.value.depth;
    if (a.clearIfLonger != b.clearIfLonger) return a.clearIfLonger;
    return a.value.cost < b.value.cost;
}

float gapOutside(float v, float lo, float hi) { return std::max({0.0f, lo - v, v - hi}); }

bool holds(const Box& b, float x, float y, float z)
{
    return b.x0 <= x && x <= b.x1 && b.y0 <= y && y <= b.y1 && b.z0 <= z && z <= b.z1;
}

// Whether a frame's move from (x, y) to (x2, y2) meets a box at one of the
// game's sub-steps, each tested where the ship is then: the keys are held for
// the whole frame, so the ship goes in a straight line, subSteps equal moves.
bool moveMeets(const std::vector<const Box*>& boxes, const Slice& s, int subSteps, float x, float y, float x2, float y2)
{
    for (int m = 1; m <= subSteps; ++m) {
        const bool last = m == subSteps;
        const float f = static_cast<float>(m) / static_cast<float>(subSteps);
        const float px = last ? x2 : x + (x2 - x) * f;
        const float py = last ? y2 : y + (y2 - y) * f;
        const float pz = s.zStart + s.zPerSubStep * static_cast<float>(m);
        for (const Box* b : boxes)
            if (holds(*b, px, py, pz)) return true;
    }
    return false;
}

// First and last lattice index i with origin + i x step strictly inside (lo, hi).
void latticeRange(float origin, float step, float lo, float hi, int& first, int& last)
{
    first = static_cast<int>(std::floor((lo + boundGap - origin) / step)) + 1;
    last = static_cast<int>(std::ceil((hi - boundGap - origin) / step)) - 1;
}

// forwardSpeed after the decision's tap, by the game's own rule: Up is the
// Faster tap, Down the Slower one.
float speedAfter(float forwardSpeed, FlightDecision::Tap tap)
{
    if (tap == FlightDecision::Tap::None) return forwardSpeed;
    return speedAfterTap(forwardSpeed, tap == FlightDecision::Tap::Up ? SpeedTap::Faster : SpeedTap::Slower);
}

// The plain search.
FlightDecision plainDecide(const Autopilot& pilot, Vec3 position, const std::vector<Vec3>& centres, float forwardSpeed,
                           double frameTime)
{
    FlightDecision decision;
    decision.tap = pilot.speedTap(forwardSpeed);

    // The game time a frame advances, cut into the game's own steps.
    const double gameTime = gameTimeOf(frameTime);
    const float t = static_cast<float>(gameTime);
    const float frameStep = steerInput * moveRate * t;  // lateral move of one frame
    if (!(frameStep > 0)) return decision;
    const int subSteps = ::subSteps(gameTime);  // hit tests per frame
    const float subStep = frameStep / static_cast<float>(subSteps);

    // Frames per planned step, so that the lattice stays coarse enough to search.
    const int framesPerStep = std::max(1, static_cast<int>(std::ceil(minLatticeStep / frameStep)));
    const float step = frameStep * static_cast<float>(framesPerStep);
    // A frame of several sub-steps is planned move by move, each of its
    // positions tested; otherwise a step is judged by where it ends, within
    // the reach of its earlier positions.
    const bool traced = framesPerStep == 1 && subSteps > 1;

    // Where each planned step ends along z, with the speed keys the pilot will tap.
    std::vector<Slice> slices;
    float speed = speedAfter(forwardSpeed, decision.tap);
    float z = position.z;
    const int maxSteps = std::max(1, pilot.options().maxFrames / framesPerStep);
    while (static_cast<int>(slices.size()) < maxSteps && position.z - z < pilot.options().horizon) {
        Slice slice{};
        slice.zStart = z;
        for (int f = 0; f < framesPerStep; ++f) {
            if (f > 0 || !slices.empty()) speed = speedAfter(speed, pilot.speedTap(speed));
            if (f == 0) {
                slice.zPerSubStep = speed * moveRate * t / static_cast<float>(subSteps);
                slice.zNear = z + slice.zPerSubStep;
            }
            z += speed * moveRate * t;
        }
        slice.zFar = z;
        slice.lateral = frameStep * static_cast<float>(framesPerStep) - subStep;
        slices.push_back(slice);
    }
    const int steps = static_cast<int>(slices.size());

    // Boxes of the meteors in play near the planned stretch.
    const float lateralMargin = pilot.options().lateralMargin;
    const float depthMargin = pilot.options().depthMargin;
    std::vector<Box> boxes;
    for (const Vec3& c : centres) {
        if (c == parkingPoint) continue;  // out of play
        const Box b{c.x - reachX - lateralMargin, c.x + reachX + lateralMargin, c.y - reachY - lateralMargin,
                    c.y + reachY + lateralMargin, c.z - reachFar - depthMargin, c.z + reachNear + depthMargin};
        if (b.z1 + comfortDepth < z || b.z0 - comfortDepth > position.z) continue;
        boxes.push_back(b);
    }

    // The lattice of positions the ship can reach, around where it starts.
    int ix0, ix1, iy0, iy1;
    latticeRange(position.x, step, minX, maxX, ix0, ix1);
    latticeRange(position.y, step, minY, maxY, iy0, iy1);
    if (ix0 > ix1 || iy0 > iy1) return decision;
    const int nx = ix1 - ix0 + 1;
    const int ny = iy1 - iy0 + 1;
    const auto cell = [nx](int i, int k) {
        return static_cast<std::size_t>(k) * static_cast<std::size_t>(nx) + static_cast<std::size_t>(i);
    };

    // The boxes near each step (they make a position costly) and those its
    // tested positions can meet.
    std::vector<std::vector<const Box*>> nearOf(static_cast<std::size_t>(steps)), blockingOf(nearOf.size());
    for (std::size_t j = 0; j < slices.size(); ++j) {
        const Slice& s = slices[j];
        for (const Box& b : boxes) {
            if (b.z1 + comfortDepth < s.zFar || b.z0 - comfortDepth > s.zNear) continue;
            nearOf[j].push_back(&b);
            if (!(b.z1 < s.zFar || b.z0 > s.zNear)) blockingOf[j].push_back(&b);
        }
    }
    const auto xAt = [&](int i) { return position.x + static_cast<float>(ix0 + i) * step; };
    const auto yAt = [&](int k) { return position.y + static_cast<float>(iy0 + k) * step; };
    // What moving from (x, y) into cell (i2, k2) in step j (from 1) leads to.
    const auto moveInto = [&](const std::vector<Value>& next, int j, float x, float y, int i2, int k2) {
        const std::size_t slice = static_cast<std::size_t>(j - 1);
        if (traced && moveMeets(blockingOf[slice], slices[slice], subSteps, x, y, xAt(i2), yAt(k2)))
            return Value{j - 1, 0};
        return next[cell(i2, k2)];
    };

    // Backward over the steps: the best a position at step j can still do.
    // Without tracing, a position a step cannot end in is worth that step's
    // depth; with it, a move is, whatever its end.
    std::vector<Value> next(static_cast<std::size_t>(nx * ny)), current(next.size());
    for (int j = steps; j >= 1; --j) {
        const Slice& s = slices[static_cast<std::size_t>(j - 1)];
        const std::vector<const Box*>& near = nearOf[static_cast<std::size_t>(j - 1)];
        const std::vector<const Box*>& blocking = blockingOf[static_cast<std::size_t>(j - 1)];
        for (int k = 0; k < ny; ++k) {
            const float y = yAt(k);
            for (int i = 0; i < nx; ++i) {
                const float x = xAt(i);
                Value& v = current[cell(i, k)];

                bool free = true;
                for (std::size_t n = 0; !traced && free && n < blocking.size(); ++n) {
                    const Box* b = blocking[n];
                    free = !(gapOutside(x, b->x0, b->x1) <= s.lateral && gapOutside(y, b->y0, b->y1) <= s.lateral);
                }
                if (!free) {
                    v = Value{j - 1, 0};
                    continue;
                }

                float penalty =
                    centreWeight * (std::fabs(x) / maxX + std::fabs(y - corridorMidY) / (maxY - corridorMidY));
                for (const Box* b : near) {
                    const float gap = std::max(gapOutside(x, b->x0, b->x1), gapOutside(y, b->y0, b->y1));
                    if (gap < comfort) penalty += dangerWeight * (comfort - gap) / comfort;
                }

                if (j == steps) {
                    v = Value{steps, penalty};
                    continue;
                }
                Value best;
                for (int dk = -1; dk <= 1; ++dk) {
                    const int k2 = k + dk;
                    if (k2 < 0 || k2 >= ny) continue;
                    for (int di = -1; di <= 1; ++di) {
                        const int i2 = i + di;
                        if (i2 < 0 || i2 >= nx) continue;
                        Value candidate = moveInto(next, j + 1, x, y, i2, k2);
                        candidate.cost += moveWeight * static_cast<float>((di != 0) + (dk != 0));
                        if (better(candidate, best)) best = candidate;
                    }
                }
                v = Value{best.depth, best.cost + penalty};
            }
        }
        std::swap(current, next);
    }

    // Whether the ship, holding the keys of a move from where it starts,
    // stays clear for a whole frame of the longest game time, at the game's
    // steps: a slow frame can take longer than the one planned for.
    const auto clearIfLonger = [&](int di, int dk) {
        const float lateralPerSecond = steerInput * moveRate;
        const float zPerSecond = speedAfter(forwardSpeed, decision.tap) * moveRate;
        const int tests = ::subSteps(maxFrameAdvance);
        for (int m = 1; m <= tests; ++m) {
            const float at = static_cast<float>(maxFrameAdvance) * static_cast<float>(m) / static_cast<float>(tests);
            const float x = position.x + static_cast<float>(di) * lateralPerSecond * at;
            const float y = position.y + static_cast<float>(dk) * lateralPerSecond * at;
            const float z = position.z + zPerSecond * at;
            for (const Box& b : boxes)
                if (holds(b, x, y, z)) return false;
        }
        return true;
    };

    // The first move of the best path; staying put wins ties. A slow frame
    // also prefers a move that a longer frame would not end in a rock.
    const int si = std::clamp(-ix0, 0, nx - 1);
    const int sk = std::clamp(-iy0, 0, ny - 1);
    static const int order[9][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    FirstMove best;
    best.clearIfLonger = false;
    int bestDi = 0, bestDk = 0;
    for (const auto& d : order) {
        const int i = si + d[0], k = sk + d[1];
        if (i < 0 || i >= nx || k < 0 || k >= ny) continue;
        FirstMove candidate{moveInto(next, 1, position.x, position.y, i, k), traced && clearIfLonger(d[0], d[1])};
        candidate.value.cost += moveWeight * static_cast<float>((d[0] != 0) + (d[1] != 0));
        if (better(candidate, best)) {
            best = candidate;
            bestDi = d[0];
            bestDk = d[1];
        }
    }
    decision.holdA = bestDi < 0;
    decision.holdD = bestDi > 0;
    decision.holdS = bestDk < 0;
    decision.holdW = bestDk > 0;
    return decision;
}

bool same(const FlightDecision& a, const FlightDecision& b)
{
    return a.holdW == b.holdW && a.holdA == b.holdA && a.holdS == b.holdS && a.holdD == b.holdD && a.tap == b.tap;
}

// Along flights of the level (the pilot's own situations: rows of rocks,
// near misses, bounds) at frame times of one step, of two (1/60 s rounded to
// seven digits is two), and of several, up to a stall.
TEST(AutopilotPlanner, DecidesAsThePlainSearchAlongTheFlights)
{
    for (double seconds : {1.0 / 60, 0.0166667, 0.05, 0.3}) {
        SCOPED_TRACE(::testing::Message() << "frames of " << seconds << " s");
        Gameplay game;
        FlightKeys keys([&game](Key key, KeyAction action) { game.onKey(key, action); });
        game.onKey(Key::Space, KeyAction::Press);
        game.onKey(Key::Space, KeyAction::Release);
        const Autopilot pilot;
        int steering = 0;
        // Every frame of the slow flights; every 10th of the fast ones, whose plain search is slow.
        const int every = seconds < 0.02 ? 10 : 1;
        for (int frame = 0; frame < 400 && game.state() == GameState::Running; ++frame) {
            // Asked before the keys go: a speed tap changes the ship's speed at once.
            const Ship& ship = game.world().ship();
            const Vec3 at = ship.flight.probe;
            const bool checked = frame % every == 0;
            const FlightDecision plain =
                checked ? plainDecide(pilot, at, game.world().field().centres, ship.flight.forwardSpeed, seconds)
                        : FlightDecision{};
            const FlightDecision quick = flyWithAutopilot(game, pilot, keys, seconds);
            if (checked) {
                ASSERT_TRUE(same(quick, plain))
                    << "frame " << frame << ", ship at " << at.x << " " << at.y << " " << at.z;
            }
            steering += quick.holdW || quick.holdA || quick.holdS || quick.holdD;
            game.advance(seconds);
            game.endFrame({});
        }
        EXPECT_GT(steering, 10) << "the flight should dodge";
    }
}

// Anywhere in the corridor and on its bounds, with rocks of its own beside
// the level's, at any speed and frame time, with the pilot's taste changed.
TEST(AutopilotPlanner, DecidesAsThePlainSearchAnywhere)
{
    Gameplay game;
    const std::vector<Vec3> level = game.world().field().centres;
    std::mt19937 random(20240611);
    const auto uniform = [&random](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    int steering = 0;
    for (int n = 0; n < 300; ++n) {
        Autopilot::Options taste;
        if (n % 3 == 1) {
            taste.horizon = uniform(10, 160);
            taste.maxFrames = static_cast<int>(uniform(1, 120));
            taste.lateralMargin = uniform(0, 1);
            taste.depthMargin = uniform(0, 1);
        }
        const Autopilot pilot(taste);
        Vec3 at{uniform(-16, 16), uniform(-16, 9), uniform(-1600, -5)};
        if (n % 7 == 0) at.x = FlightBounds::maxX;
        if (n % 11 == 0) at.y = FlightBounds::minY;
        std::vector<Vec3> centres = level;
        for (int r = n % 2 ? 30 : 0; r > 0; --r)
            centres.push_back({uniform(-15, 15), uniform(-15, 8), at.z - uniform(0, 100)});
        const float speed = uniform(-2.6f, 0);
        // 0.1 ms to 2 s, evenly over the logarithm: lattices of every fineness.
        const double seconds = std::exp(uniform(std::log(1e-4f), std::log(2.0f)));
        const FlightDecision quick = pilot.decide(at, centres, speed, seconds);
        ASSERT_TRUE(same(quick, plainDecide(pilot, at, centres, speed, seconds)))
            << "case " << n << ": at " << at.x << " " << at.y << " " << at.z << ", speed " << speed << ", frames of "
            << seconds << " s";
        steering += quick.holdW || quick.holdA || quick.holdS || quick.holdD;
    }
    EXPECT_GT(steering, 50) << "the cases should make the pilot steer";
}

}  // namespace
