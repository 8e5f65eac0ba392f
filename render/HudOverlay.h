#pragma once
// The heads-up display: laid out from a HudView as quads of the atlas's
// letters and icons (core/HudAtlas.h) over the whole window, and drawn with
// the display's own pass in one draw. The layout is plain arithmetic
// (layoutHud); the overlay owns the one buffer and vertex array it is drawn from.

#include "config/GameSettings.h"
#include "core/FrameView.h"
#include "core/HudAtlas.h"
#include "render/GlName.h"
#include "render/Texture.h"

#include <array>
#include <cstdint>
#include <vector>

// One corner of a quad: clip-space place, atlas coordinates, colour (times the atlas's).
struct HudVertex {
    float x, y;
    float u, v;
    float r, g, b, a;
};

// Where the ink lies in the atlas: each letter's box and the life icon's, in
// pixels from the atlas's top left like hudatlas::Cell, so that a quad covers
// only the pixels it can change. A box with w = 0 holds no ink.
struct HudInk {
    std::array<hudatlas::Cell, hudatlas::letterCount> letters{};
    hudatlas::Cell life{};

    // Every cell whole: for an atlas whose pixels could not be read.
    static HudInk wholeCells();
};

// The ink of an atlas of `width` x `height` RGBA pixels, rows bottom-up as GL
// hands them back; whole cells when the picture is not the atlas's size.
HudInk hudInkOf(const std::uint8_t* rgba, int width, int height);

// The display's triangles for `hud` over a window of `window` pixels, into
// `out` (emptied first). Sizes follow the window's height, so it reads the
// same at 800 x 600 and maximised. Each letter and icon covers its ink and the
// soft edge the filtering gives it. Nothing when the display is not shown.
void layoutHud(const HudView& hud, PixelSize window, const HudInk& ink, std::vector<HudVertex>& out);

class HudOverlay {
public:
    // `atlas` is read back once for where its ink lies; none: whole cells.
    explicit HudOverlay(const Texture* atlas);
    HudOverlay(const HudOverlay&) = delete;
    HudOverlay& operator=(const HudOverlay&) = delete;

    // Lays `hud` out over `window` and draws it with the current program,
    // its atlas on the diffuse unit. Leaves no vertex array bound.
    void draw(const HudView& hud, PixelSize window, const Texture* atlas) const;

    const HudInk& ink() const { return ink_; }

private:
    HudInk ink_;
    gl::Buffer vertices_;
    gl::VertexArray vertexArray_;
    mutable std::vector<HudVertex> scratch_;  // the last layout, kept so a frame allocates nothing
};
