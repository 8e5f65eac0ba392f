// The heads-up display's layout trimmed to the atlas's ink: where the ink is
// found, and that the trimmed quads change exactly the pixels the whole
// cells would. No GL: plain arithmetic over made-up atlases.

#include "render/HudOverlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace a = hudatlas;

// An atlas of the right size with nothing in it, rows bottom-up as GL hands them back.
struct AtlasPixels {
    std::vector<std::uint8_t> rgba = std::vector<std::uint8_t>(static_cast<std::size_t>(a::width) * a::height * 4, 0);

    // Sets pixel (x, y from the picture's top) to `alpha`, white.
    void ink(int x, int y, std::uint8_t alpha = 255)
    {
        std::uint8_t* p =
            &rgba[(static_cast<std::size_t>(a::height - 1 - y) * a::width + static_cast<std::size_t>(x)) * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = alpha;
    }
    void inkBox(a::Cell box)
    {
        for (int y = box.y; y < box.y + box.h; ++y)
            for (int x = box.x; x < box.x + box.w; ++x) ink(x, y);
    }
};

const a::Cell& letterInk(const HudInk& ink, char c) { return ink.letters[static_cast<std::size_t>(c - a::firstChar)]; }

bool same(a::Cell p, a::Cell q) { return p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h; }

TEST(HudInk, IsTheBoxOfThePixelsWithAlpha)
{
    AtlasPixels atlas;
    const a::Cell cellA = a::letter('A');
    atlas.inkBox({cellA.x + 5, cellA.y + 9, 30, 31});
    const a::Cell cellLow = a::letter('_');
    atlas.ink(cellLow.x + 8, cellLow.y + cellLow.h - 1, 1);  // the faintest ink, in the cell's last row
    const a::Cell cellDot = a::letter('.');
    // Colour without alpha is no ink.
    atlas.ink(cellDot.x + 3, cellDot.y + 3, 0);
    atlas.inkBox({a::lifeX + 10, a::lifeY + 2, 44, 60});

    const HudInk ink = hudInkOf(atlas.rgba.data(), a::width, a::height);
    EXPECT_TRUE(same(letterInk(ink, 'A'), {cellA.x + 5, cellA.y + 9, 30, 31}));
    EXPECT_TRUE(same(letterInk(ink, '_'), {cellLow.x + 8, cellLow.y + cellLow.h - 1, 1, 1}));
    EXPECT_EQ(letterInk(ink, '.').w, 0) << "a cell without alpha draws nothing";
    EXPECT_EQ(letterInk(ink, 'B').w, 0);
    EXPECT_TRUE(same(ink.life, {a::lifeX + 10, a::lifeY + 2, 44, 60}));

    // A picture of another size (a replaced file) is laid out by whole cells.
    const std::pair<int, int> otherSizes[] = {{a::width / 2, a::height}, {a::width, a::height + 1}, {0, 0}};
    for (const auto& [w, h] : otherSizes) {
        const HudInk whole = hudInkOf(atlas.rgba.data(), w, h);
        EXPECT_TRUE(same(letterInk(whole, 'B'), a::letter('B'))) << w << "x" << h;
        EXPECT_TRUE(same(whole.life, a::lifeCell));
    }
}

// Every state the display shows something different in.
std::vector<HudView> views()
{
    HudView running;
    running.shown = true;
    running.lives = 3;
    running.maxLives = 4;
    running.progress = 0.4f;
    running.distanceLeft = 960;
    running.speed = 57;
    running.framesPerSecond = 61;
    HudView hit = running;
    hit.hitFlash = 0.6f;
    hit.lifeLostMark = 0.8f;
    hit.lifeLost = 3;
    hit.pressUp = true;
    hit.speed = 0;
    HudView paused = running;
    paused.paused = true;
    return {running, hit, paused};
}

// Where a quad's screen point samples the atlas, in atlas pixels from its top left.
struct Mapping {
    float u0, v0, du, dv;  // at the quad's first corner, and per screen unit
    float atX(float x) const { return (u0 + (x - xs) * du) * a::width; }
    float atY(float y) const { return (1 - (v0 + (y - ys) * dv)) * a::height; }
    float xs, ys;
};

Mapping mappingOf(const HudVertex* q)
{
    // q[0] top left, q[2] bottom right (as layoutHud writes them).
    return {q[0].u, q[0].v, (q[2].u - q[0].u) / (q[2].x - q[0].x), (q[2].v - q[0].v) / (q[2].y - q[0].y),
            q[0].x, q[0].y};
}

// The trimmed quads lie inside the whole cells' quads, sample the atlas
// exactly where they would, and cover the ink with a texel of margin: the
// linear filter then reads no ink outside them, so the pixels they leave
// out are the ones the whole cells left unchanged.
TEST(HudLayout, TrimmedQuadsChangeWhatWholeCellsChange)
{
    // Ink somewhere in every cell, at places that differ from cell to cell.
    AtlasPixels atlas;
    for (int n = 1; n < a::letterCount; ++n) {
        const a::Cell cell = a::letter(static_cast<char>(a::firstChar + n));
        atlas.inkBox({cell.x + n % 7, cell.y + 4 + n % 11, 12 + n % 17, 20 + n % 9});
    }
    atlas.inkBox({a::lifeX + 6, a::lifeY + 1, 50, 61});
    const HudInk ink = hudInkOf(atlas.rgba.data(), a::width, a::height);

    for (const PixelSize window : {PixelSize{800, 600}, PixelSize{1920, 1080}, PixelSize{400, 300}}) {
        for (const HudView& view : views()) {
            SCOPED_TRACE(std::to_string(window.width) + "x" + std::to_string(window.height));
            std::vector<HudVertex> whole, trimmed;
            layoutHud(view, window, HudInk::wholeCells(), whole);
            layoutHud(view, window, ink, trimmed);
            ASSERT_EQ(whole.size(), trimmed.size()) << "one quad for one, every cell having ink";
            ASSERT_FALSE(whole.empty());
            std::size_t smaller = 0;
            for (std::size_t i = 0; i < whole.size(); i += 6) {
                const HudVertex* w = &whole[i];
                const HudVertex* t = &trimmed[i];
                const Mapping mw = mappingOf(w), mt = mappingOf(t);
                constexpr float eps = 1e-3f;
                // Inside the whole quad (clip space: x right, y up).
                EXPECT_GE(t[0].x, w[0].x - 1e-5f);
                EXPECT_LE(t[2].x, w[2].x + 1e-5f);
                EXPECT_LE(t[0].y, w[0].y + 1e-5f);
                EXPECT_GE(t[2].y, w[2].y - 1e-5f);
                // The same place in the atlas at both corners of the trimmed quad.
                for (const HudVertex* corner : {&t[0], &t[2]}) {
                    EXPECT_NEAR(mw.atX(corner->x), mt.atX(corner->x), eps * a::width);
                    EXPECT_NEAR(mw.atY(corner->y), mt.atY(corner->y), eps * a::height);
                }
                // A solid block (the bars, the flash) stays whole.
                if (w[0].u == w[2].u) {
                    EXPECT_EQ(t[0].x, w[0].x);
                    EXPECT_EQ(t[2].x, w[2].x);
                    continue;
                }
                // Which cell: the one the whole quad covers.
                const float cellX = w[0].u * a::width, cellY = (1 - w[0].v) * a::height;
                a::Cell box{};
                if (cellY >= static_cast<float>(a::lifeY) - 0.5f) {
                    box = ink.life;
                } else {
                    const int n = static_cast<int>(std::lround(cellY)) / a::cellHeight * a::columns +
                                  static_cast<int>(std::lround(cellX)) / a::cellWidth;
                    box = ink.letters[static_cast<std::size_t>(n)];
                }
                // The ink and a texel around it, inside the cell, are covered.
                const float left = std::max(cellX, static_cast<float>(box.x) - 1);
                const float top = std::max(cellY, static_cast<float>(box.y) - 1);
                EXPECT_LE(t[0].u * a::width, left + 0.01f);
                EXPECT_LE((1 - t[0].v) * a::height, top + 0.01f);
                EXPECT_GE(t[2].u * a::width, std::min(cellX + static_cast<float>(w[2].u - w[0].u) * a::width,
                                                      static_cast<float>(box.x + box.w) + 1) -
                                                 0.01f);
                EXPECT_GE((1 - t[2].v) * a::height,
                          std::min((1 - w[2].v) * a::height, static_cast<float>(box.y + box.h) + 1) - 0.01f);
                smaller += (t[2].x - t[0].x) * (t[0].y - t[2].y) < 0.9f * (w[2].x - w[0].x) * (w[0].y - w[2].y);
            }
            EXPECT_GT(smaller, whole.size() / 6 / 2) << "most letters and icons drawn over less than their cells";
        }
    }
}

// A letter with no ink in the atlas (a blank cell) is not drawn at all; the
// whole cells draw every letter.
TEST(HudLayout, LettersWithoutInkAreLeftOut)
{
    HudView view = views()[0];
    std::vector<HudVertex> whole, trimmed;
    const HudInk empty = hudInkOf(AtlasPixels{}.rgba.data(), a::width, a::height);
    layoutHud(view, {800, 600}, HudInk::wholeCells(), whole);
    layoutHud(view, {800, 600}, empty, trimmed);
    ASSERT_LT(trimmed.size(), whole.size());
    ASSERT_FALSE(trimmed.empty());
    for (const HudVertex& v : trimmed) EXPECT_EQ(v.u, trimmed[0].u) << "only the solid blocks of the bar are left";
}

}  // namespace
