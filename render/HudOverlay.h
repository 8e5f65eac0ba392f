#pragma once
// The heads-up display: laid out from a HudView as quads of the atlas's
// letters and icons (core/HudAtlas.h) over the whole window, and drawn with
// the display's own pass in one draw. The layout is plain arithmetic
// (layoutHud); the overlay owns the one buffer and vertex array it is drawn from.

#include "config/GameSettings.h"
#include "core/FrameView.h"
#include "render/GlName.h"
#include "render/Texture.h"

#include <vector>

// One corner of a quad: clip-space place, atlas coordinates, colour (times the atlas's).
struct HudVertex {
    float x, y;
    float u, v;
    float r, g, b, a;
};

// The display's triangles for `hud` over a window of `window` pixels, into
// `out` (emptied first). Sizes follow the window's height, so it reads the
// same at 800 x 600 and maximised. Nothing when the display is not shown.
void layoutHud(const HudView& hud, PixelSize window, std::vector<HudVertex>& out);

class HudOverlay {
public:
    HudOverlay();
    HudOverlay(const HudOverlay&) = delete;
    HudOverlay& operator=(const HudOverlay&) = delete;

    // Lays `hud` out over `window` and draws it with the current program,
    // its atlas on the diffuse unit. Leaves no vertex array bound.
    void draw(const HudView& hud, PixelSize window, const Texture* atlas) const;

private:
    gl::Buffer vertices_;
    gl::VertexArray vertexArray_;
    mutable std::vector<HudVertex> scratch_;  // the last layout, kept so a frame allocates nothing
};
