#include "render/HudOverlay.h"

#include "core/HudAtlas.h"
#include "render/Gl.h"
#include "render/ShaderInterface.h"
#include "render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

struct Colour {
    float r, g, b, a;
};

constexpr Colour white{1, 1, 1, 1};
constexpr Colour red{1.0f, 0.22f, 0.12f, 1};
constexpr Colour cyan{0.35f, 0.85f, 1.0f, 1};
constexpr Colour amber{1.0f, 0.82f, 0.3f, 1};

Colour faded(Colour c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

enum class Align { Left, Centre, Right };

// Places quads in window pixels (origin top left, y down) and writes them in clip space.
class Layout {
public:
    Layout(PixelSize window, const HudInk& ink, std::vector<HudVertex>& out) :
        w_(static_cast<float>(window.width)),
        h_(static_cast<float>(window.height)),
        ink_(ink),
        out_(out)
    {
        // The display's unit: a pixel at 600 lines, more on a taller window.
        unit = std::max(0.75f, h_ / 600.0f);
    }

    float unit;
    float dx = 0, dy = 0;  // the shake, added to everything placed after it is set

    float width() const { return w_; }
    float height() const { return h_; }

    // A rectangle of one colour (the atlas's solid block).
    void box(float x, float y, float bw, float bh, Colour c)
    {
        const float u = (hudatlas::solidX + hudatlas::solidSize * 0.5f) / hudatlas::width;
        const float v = 1.0f - (hudatlas::solidY + hudatlas::solidSize * 0.5f) / hudatlas::height;
        quad(x, y, bw, bh, u, v, u, v, c);
    }

    // A cell of the atlas stretched over a rectangle, drawn only where its
    // ink is: the ink's box and its soft edge, the rest of the cell left out
    // (nothing at all for a cell with no ink).
    void picture(float x, float y, float pw, float ph, hudatlas::Cell cell, hudatlas::Cell ink, Colour c)
    {
        if (ink.w <= 0 || ink.h <= 0) return;
        const float sx = pw / static_cast<float>(cell.w), sy = ph / static_cast<float>(cell.h);
        // The atlas is filtered linearly, without mipmaps: a pixel reads the
        // texels either side of where it samples, so one texel around the ink
        // holds every pixel the letter can change.
        constexpr float pad = 1;
        const float x0 = std::max(static_cast<float>(cell.x), static_cast<float>(ink.x) - pad);
        const float x1 = std::min(static_cast<float>(cell.x + cell.w), static_cast<float>(ink.x + ink.w) + pad);
        const float y0 = std::max(static_cast<float>(cell.y), static_cast<float>(ink.y) - pad);
        const float y1 = std::min(static_cast<float>(cell.y + cell.h), static_cast<float>(ink.y + ink.h) + pad);
        const float u0 = x0 / hudatlas::width, u1 = x1 / hudatlas::width;
        const float vTop = 1.0f - y0 / hudatlas::height, vBottom = 1.0f - y1 / hudatlas::height;
        quad(x + (x0 - static_cast<float>(cell.x)) * sx, y + (y0 - static_cast<float>(cell.y)) * sy, (x1 - x0) * sx,
             (y1 - y0) * sy, u0, vTop, u1, vBottom, c);
    }

    // One life's icon over a square.
    void life(float x, float y, float size, Colour c) { picture(x, y, size, size, hudatlas::lifeCell, ink_.life, c); }

    // A line of text whose letters are `size` display units high (a capital
    // is about half that), its cells' top at y; x is its left end, middle or
    // right end as `align` says.
    void text(const std::string& line, float x, float y, float size, Colour c, Align align = Align::Left)
    {
        const float scale = size * unit / hudatlas::cellHeight;
        const float step = hudatlas::advance * scale;
        const float lineWidth = step * static_cast<float>(line.size());
        float left = align == Align::Left ? x : align == Align::Centre ? x - lineWidth * 0.5f : x - lineWidth;
        const float cellW = hudatlas::cellWidth * scale, cellH = hudatlas::cellHeight * scale;
        for (char ch : line) {
            const hudatlas::Cell cell = hudatlas::letter(ch);
            if (ch != ' ' && cell.w > 0)
                picture(left + (step - cellW) * 0.5f, y, cellW, cellH, cell,
                        ink_.letters[static_cast<std::size_t>(ch - hudatlas::firstChar)], c);
            left += step;
        }
    }

private:
    void quad(float x, float y, float qw, float qh, float u0, float vTop, float u1, float vBottom, Colour c)
    {
        x += dx;
        y += dy;
        const float left = x / w_ * 2 - 1, right = (x + qw) / w_ * 2 - 1;
        const float top = 1 - y / h_ * 2, bottom = 1 - (y + qh) / h_ * 2;
        const HudVertex tl{left, top, u0, vTop, c.r, c.g, c.b, c.a};
        const HudVertex bl{left, bottom, u0, vBottom, c.r, c.g, c.b, c.a};
        const HudVertex br{right, bottom, u1, vBottom, c.r, c.g, c.b, c.a};
        const HudVertex tr{right, top, u1, vTop, c.r, c.g, c.b, c.a};
        // Counter-clockwise, as the culled faces ask.
        out_.insert(out_.end(), {tl, bl, br, tl, br, tr});
    }

    float w_, h_;
    const HudInk& ink_;
    std::vector<HudVertex>& out_;
};

// The box of the pixels with any alpha inside `cell`; w = 0 when none has.
hudatlas::Cell inkIn(const std::uint8_t* rgba, int width, int height, hudatlas::Cell cell)
{
    int left = cell.x + cell.w, right = cell.x - 1, top = cell.y + cell.h, bottom = cell.y - 1;
    for (int y = cell.y; y < cell.y + cell.h; ++y) {
        const std::uint8_t* row = rgba + static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) * 4;
        for (int x = cell.x; x < cell.x + cell.w; ++x) {
            if (row[static_cast<std::size_t>(x) * 4 + 3] == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < left) return {cell.x, cell.y, 0, 0};
    return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

HudInk HudInk::wholeCells()
{
    HudInk ink;
    for (int n = 0; n < hudatlas::letterCount; ++n)
        ink.letters[static_cast<std::size_t>(n)] = hudatlas::letter(static_cast<char>(hudatlas::firstChar + n));
    ink.life = hudatlas::lifeCell;
    return ink;
}

HudInk hudInkOf(const std::uint8_t* rgba, int width, int height)
{
    if (!rgba || width != hudatlas::width || height != hudatlas::height) return HudInk::wholeCells();
    HudInk ink;
    for (int n = 0; n < hudatlas::letterCount; ++n)
        ink.letters[static_cast<std::size_t>(n)] =
            inkIn(rgba, width, height, hudatlas::letter(static_cast<char>(hudatlas::firstChar + n)));
    ink.life = inkIn(rgba, width, height, hudatlas::lifeCell);
    return ink;
}

void layoutHud(const HudView& hud, PixelSize window, const HudInk& ink, std::vector<HudVertex>& out)
{
    out.clear();
    if (!hud.shown || window.width <= 0 || window.height <= 0) return;
    Layout l(window, ink, out);
    const float u = l.unit, margin = 16 * u;

    // A hit: the window's edges flash red and everything on the display shakes.
    if (hud.hitFlash > 0) {
        const float edge = 36 * u;
        const Colour flash = faded(red, 0.7f * hud.hitFlash);
        l.box(0, 0, l.width(), l.height(), faded(red, 0.22f * hud.hitFlash));
        l.box(0, 0, l.width(), edge, flash);
        l.box(0, l.height() - edge, l.width(), edge, flash);
        l.box(0, edge, edge, l.height() - 2 * edge, flash);
        l.box(l.width() - edge, edge, edge, l.height() - 2 * edge, flash);
        const float swing = 9 * u * hud.hitFlash;
        l.dx = std::round(swing * std::sin(hud.hitFlash * 40.0f));
        l.dy = std::round(swing * 0.6f * std::cos(hud.hitFlash * 31.0f));
    }

    // Paused: the picture dimmed under the word.
    if (hud.paused) {
        l.box(0, 0, l.width(), l.height(), {0, 0, 0, 0.35f});
        l.text("PAUSED", l.width() * 0.5f, l.height() * 0.5f - 44 * u, 64, white, Align::Centre);
        l.text("F6 TO CONTINUE", l.width() * 0.5f, l.height() * 0.5f + 16 * u, 26, white, Align::Centre);
    }

    // The lives, top left: the ships still flying, the lost ones as ghosts,
    // the one just lost in red.
    const float icon = 40 * u, gap = 6 * u;
    for (int k = 0; k < hud.maxLives; ++k) {
        Colour c = faded(white, 0.22f);
        if (k < hud.lives) c = white;
        if (k == hud.lifeLost && hud.lifeLostMark > 0) c = faded(red, 0.45f + 0.55f * hud.lifeLostMark);
        l.life(margin + static_cast<float>(k) * (icon + gap), margin, icon, c);
    }
    if (hud.lifeLostMark > 0)
        l.text("-1 LIFE", margin, margin + icon + 4 * u, 28, faded(red, std::min(1.0f, hud.lifeLostMark * 4)));

    // The way to the finish line, top middle: a bar and the distance.
    const float barWidth = std::min(340 * u, l.width() * 0.4f), barHeight = 10 * u;
    const float barX = (l.width() - barWidth) * 0.5f, barY = margin + 6 * u;
    l.box(barX - 2 * u, barY - 2 * u, barWidth + 4 * u, barHeight + 4 * u, faded(cyan, 0.6f));
    l.box(barX, barY, barWidth, barHeight, {0.02f, 0.04f, 0.08f, 0.85f});
    l.box(barX, barY, barWidth * std::clamp(hud.progress, 0.0f, 1.0f), barHeight, cyan);
    const std::string distance = hud.distanceLeft > 0 ? "FINISH IN " + std::to_string(hud.distanceLeft) : "FINISH!";
    l.text(distance, l.width() * 0.5f, barY + barHeight + 2 * u, 24, white, Align::Centre);

    // The speed, top right; the frame rate under it while the report is on.
    const float right = l.width() - margin;
    l.text("SPEED " + std::to_string(hud.speed), right, margin, 28, white, Align::Right);
    if (hud.framesPerSecond >= 0)
        l.text(std::to_string(hud.framesPerSecond) + " FPS", right, margin + 26 * u, 24, white, Align::Right);

    // Standing still: how to fly on.
    if (hud.pressUp && !hud.paused)
        l.text("PRESS UP TO FLY", l.width() * 0.5f, l.height() * 0.68f, 40, amber, Align::Centre);
}

namespace {

// Where the atlas's ink lies, read back from its texture once.
HudInk readInk(const Texture* atlas)
{
    if (!atlas || atlas->get() == 0 || atlas->width != hudatlas::width || atlas->height != hudatlas::height)
        return HudInk::wholeCells();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(hudatlas::width) * hudatlas::height * 4);
    glBindTexture(GL_TEXTURE_2D, atlas->get());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return hudInkOf(pixels.data(), hudatlas::width, hudatlas::height);
}

}  // namespace

HudOverlay::HudOverlay(const Texture* atlas) :
    ink_(readInk(atlas)),
    vertices_(gl::newBuffer()),
    vertexArray_(gl::newVertexArray())
{
    glBindVertexArray(vertexArray_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.get());
    const auto attribute = [](GLuint location, GLint components, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, sizeof(HudVertex),
                              reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset)));
    };
    attribute(stream::position, 2, offsetof(HudVertex, x));
    attribute(stream::uv, 2, offsetof(HudVertex, u));
    attribute(stream::tint, 4, offsetof(HudVertex, r));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void HudOverlay::draw(const HudView& hud, PixelSize window, const Texture* atlas) const
{
    layoutHud(hud, window, ink_, scratch_);
    if (scratch_.empty()) return;
    glActiveTexture(GL_TEXTURE0 + sampler::diffuseUnit);
    glBindTexture(GL_TEXTURE_2D, atlas ? atlas->get() : 0);
    gl::fillBuffer(GL_ARRAY_BUFFER, vertices_.get(), scratch_.data(), scratch_.size() * sizeof(HudVertex),
                   GL_STREAM_DRAW);
    glBindVertexArray(vertexArray_.get());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scratch_.size()));
    glBindVertexArray(0);
}
