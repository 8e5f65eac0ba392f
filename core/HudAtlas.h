#pragma once
// The heads-up display's picture of letters and icons, "hudAtlas.png": where
// each thing sits in it. The asset generator draws it to this layout and the
// renderer cuts it up by the same numbers. Places are in pixels from the
// picture's top left corner, as it is viewed.

#include "core/AssetFiles.h"

namespace hudatlas {

constexpr const char* file = assetfiles::hudAtlas;
constexpr int width = 512, height = 512;

// The letters: one cell each for the characters from ' ' to '_' (digits,
// capitals and the common signs), row by row, twelve to a row. Every letter
// is centred in its cell, white with a dark rim, its baseline `baseline`
// pixels below the cell's top; it is set one `advance` after the letter before.
constexpr char firstChar = ' ', lastChar = '_';
constexpr int letterCount = lastChar - firstChar + 1;
constexpr int cellWidth = 40, cellHeight = 48, columns = 12;
constexpr int fontPixels = 32;  // the letters' size as the font is asked for them
constexpr int baseline = 36;
constexpr int advance = 25;  // pixels at the atlas's size: about a capital's width in the screens' font

// One life: the ship seen from above, nose up.
constexpr int lifeX = 0, lifeY = 320, lifeSize = 64;
// A block of opaque white for the display's bars and flashes; sample its middle.
constexpr int solidX = 96, solidY = 320, solidSize = 32;

struct Cell {
    int x, y, w, h;
};

// The life's square as a cell.
constexpr Cell lifeCell{lifeX, lifeY, lifeSize, lifeSize};

// The cell of a character; none (w = 0) for one outside the set.
constexpr Cell letter(char c)
{
    if (c < firstChar || c > lastChar) return {0, 0, 0, 0};
    const int n = c - firstChar;
    return {(n % columns) * cellWidth, (n / columns) * cellHeight, cellWidth, cellHeight};
}

static_assert(letter(lastChar).y + cellHeight <= lifeY, "the letters end above the icons");
static_assert(columns * cellWidth <= width && lifeY + lifeSize <= height, "everything inside the picture");

}  // namespace hudatlas
