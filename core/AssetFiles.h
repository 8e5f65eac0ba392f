#pragma once
// Every model and picture the game reads, by what it is for: the one list of
// their file names. The asset generator (tools/assetgen) writes each of them
// and nothing else, the build (tools/CMakeLists.txt) reads the lines of
// TALVIX_ASSET_FILES as the generator's outputs and the files to install,
// the game loads them by these names, and tests/test_assets.cpp holds the
// generator's outputs to this list. An asset added or renamed is one line
// here (and the code that makes it and the code that uses it).
//
// Each line is  X(Folder, name, "file")  with Folder Objects (models) or
// Textures (pictures), the data folder's subfolder it is read from; the
// build reads exactly that form, one to a line.

// clang-format off
#define TALVIX_ASSET_FILES(X)                                  \
    X(Objects, shipModel, "talvix.obj")                        \
    X(Objects, meteorModel, "meteor.obj")                      \
    X(Objects, duckModel, "duck.obj")                          \
    X(Objects, livesSphereModel, "sphere.obj")                 \
    X(Objects, screenModel, "plane.obj")                       \
    X(Objects, levelSidesModel, "level1_sides_3.obj")          \
    X(Objects, levelGroundModel, "level1_ground_2.obj")        \
    X(Textures, meteorTexture, "meteor.jpg")                   \
    X(Textures, meteorNormals, "meteor_NRM.jpg")               \
    X(Textures, levelTexture, "floor_11.jpg")                  \
    X(Textures, levelNormals, "floor_11_NRM.jpg")              \
    X(Textures, shipTexture, "talvix2.jpg")                    \
    X(Textures, shipNormals, "talvix2_NRM.jpg")                \
    X(Textures, livesSphereTexture, "floor_07.jpg")            \
    X(Textures, livesSphereNormals, "floor_07_NRM.jpg")        \
    X(Textures, glowMap, "glowMap.jpg")                        \
    X(Textures, duckTexture, "duck.png")                       \
    X(Textures, startScreen, "startScreen.jpg")                \
    X(Textures, plainStartScreen, "startScreen_noText.jpg")    \
    X(Textures, wonScreen, "win.jpg")                          \
    X(Textures, lostScreen, "loose.jpg")                       \
    X(Textures, hudAtlas, "hudAtlas.png")
// clang-format on

namespace assetfiles {

// The data folder's subfolder a file is read from.
enum class Folder { Objects, Textures };

struct File {
    Folder folder;
    const char* name;
};

// One constant per file: assetfiles::shipModel is "talvix.obj".
#define TALVIX_ASSET_NAME(folder, name, file) inline constexpr const char* name = (file);
TALVIX_ASSET_FILES(TALVIX_ASSET_NAME)
#undef TALVIX_ASSET_NAME

// Every file, in the order of the list.
#define TALVIX_ASSET_ENTRY(folder, name, file) File{Folder::folder, (file)},
inline constexpr File all[] = {TALVIX_ASSET_FILES(TALVIX_ASSET_ENTRY)};
#undef TALVIX_ASSET_ENTRY

inline constexpr const char* folderName(Folder folder) { return folder == Folder::Objects ? "Objects" : "Textures"; }

}  // namespace assetfiles
