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

// One call into the GL driver's shader compiler or linker, in seconds of
// processor time: a size limit bounds neither its depth nor its time (a few
// hundred bytes of doubling macros or functions expand 65,536-fold). Our
// slowest compile or link takes 10 ms with a cold shader cache (Mesa
// llvmpipe, 2 shared cores, load 6); 10 s is a thousand times that, room for
// a sanitizer build on a far slower machine, and still short enough for a
// player who waits.
constexpr int compileSeconds = 10;

// A model file (.obj, and any file it names): our largest, talvix.obj, is 54 KB
// with 732 faces; 256 KiB is nearly five times that. Not more, because the
// importer's vertex joining compares every pair of corners at one position:
// a hostile file of this size whose 25,000 corners all meet at one point
// already takes about 5 s to import (1 MiB would take over a minute). This
// also bounds what the band, which holds the meteor model 40 times, can cost.
constexpr std::size_t modelBytes = std::size_t{256} << 10;

// One line of a model file: our longest is 37 bytes; 4 KiB holds a face of
// about 200 corners. The importer's cost grows with the square of a line.
// A line ends at '\n' or '\r', as it does for the importer (a model saved
// with classic Mac line ends has no '\n' at all).
constexpr std::size_t modelLineBytes = std::size_t{4} << 10;

// Lines of one model file (and of each material file it names) that start
// an object, a group or a material, or name a material library: lines whose
// first letter is o or g, and usemtl, mtllib and newmtl lines. Ours have none:
// each is one mesh without materials. Each such line can start a mesh and a
// material of the importer's own, and it finds a material by walking all of
// them: a 256 KiB meteor.obj of 16,000 "usemtl mN" / "f 1 2 3" pairs took
// 449 MB and 1.1 s to import (642 MB at the game's peak). 64 is room for a
// model made of many parts, each with its own material; a model of 64 parts
// imports in milliseconds.
constexpr std::size_t modelPartLines = 64;

// Triangles of one model, by what drawing it costs. A meteor model (meteor.obj,
// and duck.obj that replaces it) is drawn for each of the 640 meteors of the
// field, and meteor.obj for each of the 40 of the band, in every pass: ours
// have 80 and 452 triangles. 1024 is more than twice the duck, whose field
// (290,000 triangles a pass) is the heaviest picture the game draws; a 9,274-
// triangle meteor.obj made every frame 14 to 28 times slower.
constexpr std::size_t meteorModelTriangles = 1024;
// Every other model is drawn once (the ship, the level's walls and ground, the
// screens) or four times (the lives spheres): ours have at most 732 (the ship).
// 8192 is ten times that; the four spheres at this limit are 33,000 triangles
// a pass, fewer than our meteor field's 51,200.
constexpr std::size_t objectModelTriangles = 8192;

// An image file: our largest, startScreen.jpg, is 170 KB; 16 MiB is about
// 100 times that and holds an uncompressed 2048 x 2048 picture.
constexpr std::size_t imageBytes = std::size_t{16} << 20;

// Width and height of one image, as its header declares them: our largest
// images are 1024 pixels wide (the ship's maps, the screens). 2048 is twice
// that, four times its pixels: 16 MB decoded at 32 bits a pixel. Checked
// before decoding, beside GL's largest texture side.
constexpr int textureSide = 2048;

// Pixels of all textures held at once, as their headers declare them: ours
// are 7,602,176 (nine of 512 x 512, four of 1024 x 768, two of 1024 x 1024).
// 2^24 is more than twice that; GL keeps about 90 MB for it with the mipmaps.
// Fourteen 530-byte BMPs declaring 4096 x 4096 each took the game to 2.3 GB.
// A texture that would go over it is refused before it is decoded.
constexpr std::uint64_t texturePixels = std::uint64_t{1} << 24;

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
