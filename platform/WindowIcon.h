#pragma once
// The game's window icon: the desktop icon's pictures (the ship on its badge),
// drawn by the asset generator with the desktop icon and built into the game
// executable only (the source is generated into the build folder).

struct WindowIconImage {
    int width;  // pixels
    int height;
    const unsigned char* rgba;  // width * height pixels, 8-bit RGBA, not premultiplied, rows from the top
};

extern const WindowIconImage windowIconImages[];
extern const int windowIconImageCount;
