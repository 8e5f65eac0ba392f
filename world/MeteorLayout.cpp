#include "world/MeteorLayout.h"

namespace {
constexpr int slotsPerRow = 9;
constexpr int rowPitch = 21;  // z distance from one row to the next
}  // namespace

MeteorLayout layMeteors(unsigned count, Random& rand)
{
    MeteorLayout layout;
    layout.centres.reserve(count);
    int row = 1;
    int slot = 0;
    for (unsigned i = 0; i < count; ++i) {
        if (slot > slotsPerRow - 1) {
            ++row;
            slot = 0;
        }
        const int r1 = rand();
        const int r2 = rand();
        const int r3 = rand();
        const int r4 = rand();
        // 0..35 across the corridor, centred by -17.5 and truncated towards 0: -17..17.
        const int across = 5 * (r1 % 7) + (7 * (r2 % 5)) / 5;
        const int x = static_cast<int>(static_cast<double>(across) - 17.5);
        const int y = 4 * (r3 % 6) - 14;
        const int z = (7 * (r4 % 8)) / 4 - rowPitch * row;
        layout.centres.push_back({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
        ++slot;
    }
    for (Vec3& rate : layout.spinRates) {
        const float a = static_cast<float>(rand() % 10) / 10.0f;
        const float b = static_cast<float>(rand() % 10) / 10.0f;
        const float c = static_cast<float>(rand() % 10) / 10.0f;
        rate = {c, b, a};  // the first number drawn spins about z
    }
    return layout;
}

// The window keeps the order of the list: meteors lie row by row, so z falls
// from one row to the next. The scan resumes at firstVisible and moves it up
// to the last meteor lying more than behindMargin behind referenceZ (that
// meteor is still drawn), and stops at the first meteor more than aheadRange
// ahead, which is not. firstVisible never goes back, so a meteor once left
// behind the window start is not drawn by the culled draw again.
//
// When the scan reaches the end of the list, the window runs to the end and
// holds the last meteor too. That also holds when firstVisible already is
// the last meteor: it stays in the window, so the final meteor of the level
// is drawn for as long as the ship can still run into it.
CullWindow scanWindow(const std::vector<Mat4>& modelMatrices, unsigned firstVisible, float referenceZ,
                      float behindMargin, float aheadRange)
{
    const unsigned size = static_cast<unsigned>(modelMatrices.size());
    CullWindow window{firstVisible, size};
    if (firstVisible >= size) return {firstVisible, firstVisible};  // nothing left to draw
    const float behind = referenceZ + behindMargin;
    const float ahead = referenceZ - aheadRange;
    for (unsigned i = window.firstVisible; i < size; ++i) {
        const float z = modelMatrices[i].at(14);
        if (z > behind) {
            window.firstVisible = i;
        } else if (z < ahead) {
            window.end = i;
            break;
        }
    }
    return window;
}
