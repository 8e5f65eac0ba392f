#pragma once
// The largest input the game agrees to read, in one place. Every file and
// every size taken from outside is checked against these before it costs
// memory or time; whatever is over a limit takes the failure path its loader
// already has. Each limit is one of our own assets with ample room above it.

#include <cstddef>
#include <cstdint>

namespace limits {

// config.cfg: ours is 57 bytes, four short lines; 64 KiB is a thousand times that.
constexpr std::size_t configBytes = std::size_t{64} << 10;

// Each GLSL source: our larger one, blinphong.frag, is 6.5 KB; 1 MiB is 150 times that.
constexpr std::size_t shaderBytes = std::size_t{1} << 20;

// A model file (.obj, and any file it names): our largest, talvix.obj, is 54 KB
// with 732 faces; 256 KiB is nearly five times that. Not more, because the
// importer's vertex joining compares every pair of corners at one position:
// a hostile file of this size whose 25,000 corners all meet at one point
// already takes about 5 s to import (1 MiB would take over a minute). This
// also bounds what the band, which holds the meteor model 40 times, can cost.
constexpr std::size_t modelBytes = std::size_t{256} << 10;

// One line of a model file: our longest is 37 bytes; 4 KiB holds a face of
// about 200 corners. The importer's cost grows with the square of a line.
constexpr std::size_t modelLineBytes = std::size_t{4} << 10;

// An image file: our largest, startScreen.jpg, is 170 KB; 16 MiB is about
// 100 times that and holds an uncompressed 2048 x 2048 picture.
constexpr std::size_t imageBytes = std::size_t{16} << 20;

// Pixels of one image, as its header declares them: our largest images are
// 1024 x 1024 (the ship's maps); 4096 x 4096 is 16 times that, 64 MB decoded
// at 32 bits a pixel. Checked before decoding, beside GL's largest texture side.
constexpr std::uint64_t imagePixels = std::uint64_t{4096} * 4096;

// Scans of one JPEG: ours are baseline pictures of one scan, and a progressive
// JPEG has about ten. Each scan costs the decoder a pass over every pixel: a
// 200 KB file of 3,000 scans at 4096 x 4096 took 165 s to decode. At 32 the
// worst within the pixel budget is about 2 s.
constexpr std::size_t jpegScans = 32;

// Window width and height from config.cfg: the largest texture and render
// buffer side GL 3.3 drivers give (Mesa's llvmpipe included), well inside the
// 32767 of X. Our default is 800 x 600. A size up to this that a render target
// cannot take is refused by the target ("FB error"), not here.
constexpr int windowSide = 16384;

}  // namespace limits
