#include "tools/autopilot/Autopilot.h"

#include "world/Collision.h"
#include "world/MeteorField.h"
#include "world/Steps.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// The flight bounds and the hit box are the game's own.
constexpr float minX = FlightBounds::minX, maxX = FlightBounds::maxX;
constexpr float minY = FlightBounds::minY, maxY = FlightBounds::maxY;
constexpr float reachX = HitBox::reachX, reachY = HitBox::reachY;
constexpr float reachNear = HitBox::reachNear, reachFar = HitBox::reachFar;

// The pilot's own taste.
constexpr float boundGap = 1e-3f;        // never plan a step onto a bound: the game would stop it
constexpr float speedTolerance = 0.05f;  // forwardSpeed this close to the target is on target
constexpr float minLatticeStep = 0.4f;   // finer frames are planned several at a time
constexpr float comfort = 1.5f;          // lateral clearance below which a position costs extra
constexpr float comfortDepth = 2.0f;     // how far along z a box makes its neighbourhood costly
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

// What a position at a step leads to: how many steps the best path survives,
// and its cost (never negative).
struct Value {
    int depth = -1;
    float cost = 0;
};

// A Value as one number, the better the smaller: deeper first, then cheaper.
// The depth counted down is the high half, the cost's bits the low half (a
// float that is not negative orders as its bits do). The search compares
// millions of them a decision.
using Rank = std::uint64_t;

Rank rankOf(Value v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v.cost, sizeof bits);
    return static_cast<Rank>(static_cast<std::uint32_t>(0x7fffffff - v.depth)) << 32 | bits;
}

Value valueOf(Rank r)
{
    const auto bits = static_cast<std::uint32_t>(r);
    Value v;
    v.depth = 0x7fffffff - static_cast<int>(static_cast<std::uint32_t>(r >> 32));
    std::memcpy(&v.cost, &bits, sizeof bits);
    return v;
}

// The rank with `cost` added to the value's cost; the depth stays.
Rank plusCost(Rank r, float cost)
{
    auto bits = static_cast<std::uint32_t>(r);
    float sum;
    std::memcpy(&sum, &bits, sizeof sum);
    sum += cost;
    std::memcpy(&bits, &sum, sizeof bits);
    return (r & ~Rank{0xffffffff}) | bits;
}

// Worse than any position of a path: what lies off the lattice.
const Rank offLattice = rankOf(Value{});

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

// Where a frame's move from a to b is at sub-step m of subSteps: the keys are
// held for the whole frame, so the ship goes in a straight line, subSteps
// equal moves, and ends on b.
float along(float a, float b, int m, int subSteps)
{
    if (m == subSteps) return b;
    const float f = static_cast<float>(m) / static_cast<float>(subSteps);
    return a + (b - a) * f;
}

// Whether a frame's move from (x, y) to (x2, y2) meets a box at one of the
// game's sub-steps, each tested where the ship is then.
bool moveMeets(const std::vector<const Box*>& boxes, const Slice& s, int subSteps, float x, float y, float x2, float y2)
{
    for (int m = 1; m <= subSteps; ++m) {
        const float px = along(x, x2, m, subSteps);
        const float py = along(y, y2, m, subSteps);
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

// Cells [i0, i1] x [k0, k1] of the lattice.
struct CellRange {
    int i0, i1, k0, k1;
};

// The positions the ship can reach on nx x ny lattice points, with one cell
// of border all round that no path enters, so a cell's eight neighbours are
// always cells: per-cell tables are indexed by at(i, k), i in 0..nx-1, k in
// 0..ny-1.
struct Lattice {
    int nx, ny;
    std::vector<float> xs, ys;  // the points' x by column, y by row

    std::size_t at(int i, int k) const
    {
        return static_cast<std::size_t>(k + 1) * static_cast<std::size_t>(nx + 2) + static_cast<std::size_t>(i + 1);
    }
    std::size_t cells() const { return static_cast<std::size_t>(nx + 2) * static_cast<std::size_t>(ny + 2); }
    std::ptrdiff_t rowStride() const { return nx + 2; }
    float x(int i) const { return xs[static_cast<std::size_t>(i)]; }
    float y(int k) const { return ys[static_cast<std::size_t>(k)]; }
};

// The first and last index in [first, last] where `inside` holds, as lo > hi when none does.
template <class Inside>
void spanOf(int first, int last, Inside inside, int& lo, int& hi)
{
    lo = first;
    hi = last;
    while (lo <= last && !inside(lo)) ++lo;
    while (hi >= lo && !inside(hi)) --hi;
}

// Adds to each cell of the range what the near boxes cost a position there,
// box after box: nothing at comfort or more from the box on either axis.
// Each box reaches only the cells within comfort of it.
void addBoxPenalties(const std::vector<const Box*>& near, const Lattice& lattice, const CellRange& range,
                     std::vector<float>& penalty)
{
    for (const Box* b : near) {
        int i0, i1, k0, k1;
        spanOf(
            range.i0, range.i1, [&](int i) { return gapOutside(lattice.x(i), b->x0, b->x1) < comfort; }, i0, i1);
        spanOf(
            range.k0, range.k1, [&](int k) { return gapOutside(lattice.y(k), b->y0, b->y1) < comfort; }, k0, k1);
        for (int k = k0; k <= k1; ++k) {
            const float gy = gapOutside(lattice.y(k), b->y0, b->y1);
            for (int i = i0; i <= i1; ++i) {
                const float gap = std::max(gapOutside(lattice.x(i), b->x0, b->x1), gy);
                if (gap < comfort) penalty[lattice.at(i, k)] += dangerWeight * (comfort - gap) / comfort;
            }
        }
    }
}

// Gives the cells of the range that a step cannot end in, within the
// slice's lateral reach of a blocking box on both axes, the rank `stopped`.
void markBlockedCells(const std::vector<const Box*>& blocking, const Slice& s, const Lattice& lattice,
                      const CellRange& range, Rank stopped, std::vector<Rank>& ranks)
{
    for (const Box* b : blocking) {
        int i0, i1, k0, k1;
        spanOf(
            range.i0, range.i1, [&](int i) { return gapOutside(lattice.x(i), b->x0, b->x1) <= s.lateral; }, i0, i1);
        spanOf(
            range.k0, range.k1, [&](int k) { return gapOutside(lattice.y(k), b->y0, b->y1) <= s.lateral; }, k0, k1);
        for (int k = k0; k <= k1; ++k) {
            if (!(gapOutside(lattice.y(k), b->y0, b->y1) <= s.lateral)) continue;
            for (int i = i0; i <= i1; ++i)
                if (gapOutside(lattice.x(i), b->x0, b->x1) <= s.lateral) ranks[lattice.at(i, k)] = stopped;
        }
    }
}

// The bit of a move by (di, dk) cells, each in -1..1, in a cell's blocked moves.
constexpr std::uint16_t moveBit(int di, int dk) { return static_cast<std::uint16_t>(1u << ((dk + 1) * 3 + (di + 1))); }

// For every cell of the range, which of its nine moves through the slice
// meets a box at one of the game's sub-steps, as moveMeets would find: each
// sub-step's positions are worked out once per column and row and move, and
// each box is laid onto the cells whose column and row both fall inside it.
void markBlockedMoves(const std::vector<const Box*>& blocking, const Slice& s, int subSteps, const Lattice& lattice,
                      const CellRange& range, std::vector<std::uint16_t>& blockedMoves)
{
    for (int k = range.k0; k <= range.k1; ++k)
        for (int i = range.i0; i <= range.i1; ++i) blockedMoves[lattice.at(i, k)] = 0;
    if (blocking.empty()) return;

    // Where the moves from each column (row) by -1, 0, +1 are at a sub-step;
    // NaN where the move would leave the lattice, which no box holds.
    std::vector<float> px[3], py[3];
    std::vector<unsigned char> inX[3], inY[3];  // and whether the box at hand holds it
    for (auto& v : px) v.resize(lattice.xs.size());
    for (auto& v : py) v.resize(lattice.ys.size());
    for (auto& v : inX) v.resize(lattice.xs.size());
    for (auto& v : inY) v.resize(lattice.ys.size());
    for (int m = 1; m <= subSteps; ++m) {
        const float pz = s.zStart + s.zPerSubStep * static_cast<float>(m);
        for (int d = -1; d <= 1; ++d) {
            for (int i = range.i0; i <= range.i1; ++i)
                px[d + 1][static_cast<std::size_t>(i)] = i + d < 0 || i + d >= lattice.nx
                                                             ? std::nanf("")
                                                             : along(lattice.x(i), lattice.x(i + d), m, subSteps);
            for (int k = range.k0; k <= range.k1; ++k)
                py[d + 1][static_cast<std::size_t>(k)] = k + d < 0 || k + d >= lattice.ny
                                                             ? std::nanf("")
                                                             : along(lattice.y(k), lattice.y(k + d), m, subSteps);
        }
        for (const Box* b : blocking) {
            if (!(b->z0 <= pz && pz <= b->z1)) continue;
            // The columns (rows) whose move by d is inside the box at this sub-step, and their span.
            int i0[3], i1[3], k0[3], k1[3];
            for (int d = 0; d < 3; ++d) {
                std::vector<unsigned char>& xIn = inX[d];
                std::vector<unsigned char>& yIn = inY[d];
                for (int i = range.i0; i <= range.i1; ++i) {
                    const float x = px[d][static_cast<std::size_t>(i)];
                    xIn[static_cast<std::size_t>(i)] = b->x0 <= x && x <= b->x1;
                }
                for (int k = range.k0; k <= range.k1; ++k) {
                    const float y = py[d][static_cast<std::size_t>(k)];
                    yIn[static_cast<std::size_t>(k)] = b->y0 <= y && y <= b->y1;
                }
                spanOf(
                    range.i0, range.i1, [&](int i) { return xIn[static_cast<std::size_t>(i)] != 0; }, i0[d], i1[d]);
                spanOf(
                    range.k0, range.k1, [&](int k) { return yIn[static_cast<std::size_t>(k)] != 0; }, k0[d], k1[d]);
            }
            for (int dk = -1; dk <= 1; ++dk)
                for (int k = k0[dk + 1]; k <= k1[dk + 1]; ++k) {
                    if (!inY[dk + 1][static_cast<std::size_t>(k)]) continue;
                    for (int di = -1; di <= 1; ++di)
                        for (int i = i0[di + 1]; i <= i1[di + 1]; ++i)
                            if (inX[di + 1][static_cast<std::size_t>(i)])
                                blockedMoves[lattice.at(i, k)] |= moveBit(di, dk);
                }
        }
    }
}

}  // namespace

Autopilot::Autopilot() : Autopilot(Options{}) {}

Autopilot::Autopilot(const Options& options) : options_(options)
{
    options_.targetSpeed = std::clamp(options_.targetSpeed, topSpeed, 0.0f);
    options_.maxFrames = std::max(options_.maxFrames, 1);
}

FlightDecision::Tap Autopilot::speedTap(float forwardSpeed) const
{
    const float target = options_.targetSpeed;
    if (forwardSpeed > target + speedTolerance) return FlightDecision::Tap::Up;
    if (forwardSpeed < target - speedTolerance) {
        // Below top speed only happens once (-2.6); Up brings it straight back to -2.5.
        const bool targetIsTop = target - speedTolerance <= topSpeed;
        return targetIsTop && forwardSpeed <= topSpeed ? FlightDecision::Tap::Up : FlightDecision::Tap::Down;
    }
    return FlightDecision::Tap::None;
}

FlightDecision Autopilot::decide(Vec3 position, const std::vector<Vec3>& centres, float forwardSpeed,
                                 double frameTime) const
{
    FlightDecision decision;
    decision.tap = speedTap(forwardSpeed);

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
    const int maxSteps = std::max(1, options_.maxFrames / framesPerStep);
    while (static_cast<int>(slices.size()) < maxSteps && position.z - z < options_.horizon) {
        Slice slice{};
        slice.zStart = z;
        for (int f = 0; f < framesPerStep; ++f) {
            if (f > 0 || !slices.empty()) speed = speedAfter(speed, speedTap(speed));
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
    const float lateralMargin = options_.lateralMargin;
    const float depthMargin = options_.depthMargin;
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
    Lattice lattice{ix1 - ix0 + 1, iy1 - iy0 + 1, {}, {}};
    for (int i = 0; i < lattice.nx; ++i) lattice.xs.push_back(position.x + static_cast<float>(ix0 + i) * step);
    for (int k = 0; k < lattice.ny; ++k) lattice.ys.push_back(position.y + static_cast<float>(iy0 + k) * step);
    // The cell the ship starts from (the nearest one when it starts on a bound).
    const int si = std::clamp(-ix0, 0, lattice.nx - 1);
    const int sk = std::clamp(-iy0, 0, lattice.ny - 1);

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

    // What a position costs at any step: the pull towards the middle of the corridor.
    std::vector<float> centrePull(lattice.cells());
    for (int k = 0; k < lattice.ny; ++k)
        for (int i = 0; i < lattice.nx; ++i)
            centrePull[lattice.at(i, k)] =
                centreWeight *
                (std::fabs(lattice.x(i)) / maxX + std::fabs(lattice.y(k) - corridorMidY) / (maxY - corridorMidY));

    // Backward over the steps: the best a position at step j can still do.
    // Without tracing, a position a step cannot end in is worth that step's
    // depth; with it, a move is, whatever its end. A position at step j is at
    // most j cells from the start, so only those cells are worked out (their
    // neighbours are the next step's); and each box is laid onto the cells it
    // reaches, once a step, instead of being asked by every cell and move.
    std::vector<Rank> next(lattice.cells(), offLattice), current(next.size(), offLattice);
    std::vector<float> penalty(next.size());
    std::vector<std::uint16_t> blockedMoves(next.size());
    const std::ptrdiff_t row = lattice.rowStride();
    const float edgeMove = moveWeight * 1.0f, cornerMove = moveWeight * 2.0f;  // a move on one axis, on both
    for (int j = steps; j >= 1; --j) {
        const std::size_t slice = static_cast<std::size_t>(j - 1);
        const CellRange cone{std::max(0, si - j), std::min(lattice.nx - 1, si + j), std::max(0, sk - j),
                             std::min(lattice.ny - 1, sk + j)};
        const float* cost = centrePull.data();
        if (!nearOf[slice].empty()) {
            for (int k = cone.k0; k <= cone.k1; ++k)
                for (int i = cone.i0; i <= cone.i1; ++i) penalty[lattice.at(i, k)] = centrePull[lattice.at(i, k)];
            addBoxPenalties(nearOf[slice], lattice, cone, penalty);
            cost = penalty.data();
        }

        if (j == steps) {
            for (int k = cone.k0; k <= cone.k1; ++k)
                for (int i = cone.i0; i <= cone.i1; ++i)
                    current[lattice.at(i, k)] = rankOf(Value{steps, cost[lattice.at(i, k)]});
        } else {
            // The moves out of this step's cells go through the next slice.
            const bool movesMeet = traced && !blockingOf[slice + 1].empty();
            if (movesMeet)
                markBlockedMoves(blockingOf[slice + 1], slices[slice + 1], subSteps, lattice, cone, blockedMoves);
            const Rank stopped = rankOf(Value{j, 0});  // a move that meets a box in the next slice
            for (int k = cone.k0; k <= cone.k1; ++k) {
                for (int i = cone.i0; i <= cone.i1; ++i) {
                    // The best move staying put, along one axis, and along both.
                    const std::size_t c = lattice.at(i, k);
                    const Rank* n = next.data() + c;
                    Rank stay, edge, corner;
                    const std::uint16_t moves = movesMeet ? blockedMoves[c] : 0;
                    if (moves == 0) {
                        stay = n[0];
                        edge = std::min(std::min(n[-1], n[1]), std::min(n[-row], n[row]));
                        corner = std::min(std::min(n[-row - 1], n[-row + 1]), std::min(n[row - 1], n[row + 1]));
                    } else {
                        const auto to = [&](int di, int dk) {
                            return moves & moveBit(di, dk) ? stopped : n[dk * row + di];
                        };
                        stay = to(0, 0);
                        edge = std::min({to(-1, 0), to(1, 0), to(0, -1), to(0, 1)});
                        corner = std::min({to(-1, -1), to(1, -1), to(-1, 1), to(1, 1)});
                    }
                    const Rank best = std::min({stay, plusCost(edge, edgeMove), plusCost(corner, cornerMove)});
                    current[c] = plusCost(best, cost[c]);
                }
            }
        }
        // Untraced, a cell the step cannot end in is worth the step's depth, whatever would follow.
        if (!traced)
            markBlockedCells(blockingOf[slice], slices[slice], lattice, cone, rankOf(Value{j - 1, 0}), current);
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
    static const int order[9][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    FirstMove best;
    best.clearIfLonger = false;
    int bestDi = 0, bestDk = 0;
    for (const auto& d : order) {
        const int i = si + d[0], k = sk + d[1];
        if (i < 0 || i >= lattice.nx || k < 0 || k >= lattice.ny) continue;
        // The first move starts where the ship is, which need not be a lattice point.
        const bool meets =
            traced && moveMeets(blockingOf[0], slices[0], subSteps, position.x, position.y, lattice.x(i), lattice.y(k));
        FirstMove candidate{meets ? Value{0, 0} : valueOf(next[lattice.at(i, k)]), traced && clearIfLonger(d[0], d[1])};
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
