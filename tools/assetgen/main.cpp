// talvix_assetgen <run dir> [font.ttf]
// talvix_assetgen --icons <dir> <name> [<window icon source>]
//
// Writes every model and picture the game loads into <run dir>/Objects and
// <run dir>/Textures; with --icons, the desktop icon instead, and the
// window's icon as a C++ source for the game. The output
// depends on nothing but this code and the font, so two runs give the same
// bytes.
#include "core.h"
#include "core/AssetFiles.h"

#include <FreeImage.h>

#include <cstdio>
#include <filesystem>

#ifndef TALVIX_DEFAULT_FONT
#define TALVIX_DEFAULT_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif

namespace {

struct ModelFile {
    const char* name;
    const ag::Mesh* mesh;
    size_t budget;  // triangles the renderer can afford for this model
    const char* what;
};

// talvix_assetgen --icons <dir> <name> [<source>]: the desktop icon in the
// sizes desktops use, as <dir>/<N>x<N>/apps/<name>.png (the hicolor theme's
// layout); the sizes a window's title bar and task switcher show (up to 64)
// also into <source> when given.
int writeIcons(const std::string& dir, const std::string& name, const std::string& windowIconSource)
{
    FreeImage_Initialise(FALSE);
    ag::Models models;
    ag::buildModels(models);
    ag::Textures tex;
    ag::buildTextures(tex);
    const bool ok = ag::buildIcons(tex, models, dir, name, {32, 48, 64, 128, 256}, windowIconSource, 64);
    FreeImage_DeInitialise();
    if (!ok) std::fprintf(stderr, "talvix_assetgen: FAILED writing the icons into %s\n", dir.c_str());
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if ((argc == 4 || argc == 5) && std::string(argv[1]) == "--icons")
        return writeIcons(argv[2], argv[3], argc == 5 ? argv[4] : "");
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr,
                     "usage: %s <output dir> [font.ttf]\n       %s --icons <dir> <name> [<window icon source>]\n",
                     argv[0], argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    const std::string font = argc > 2 ? argv[2] : TALVIX_DEFAULT_FONT;
    const std::string objects = out + "/Objects", textures = out + "/Textures";
    std::error_code ec;
    std::filesystem::create_directories(objects, ec);
    std::filesystem::create_directories(textures, ec);
    if (!std::filesystem::is_directory(objects) || !std::filesystem::is_directory(textures)) {
        std::fprintf(stderr, "talvix_assetgen: cannot create %s\n", out.c_str());
        return 1;
    }

    FreeImage_Initialise(FALSE);
    bool ok = true;

    ag::Models models;
    ag::buildModels(models);
    // In the game the ship's origin sits just behind its exhausts: the lives
    // spheres turn 0.2 behind the origin and must be seen, and a meteor's hit
    // box reaches 4 units ahead of the origin, where the nose is. The screens
    // keep the ship centred.
    ag::Mesh shipInGame = models.ship;
    shipInGame.translate({0, 0, -2.0f});
    const ModelFile files[] = {
        {assetfiles::shipModel, &shipInGame, 1000, "player ship"},
        {assetfiles::meteorModel, &models.meteor, 100, "meteor"},
        {assetfiles::duckModel, &models.duck, 500, "rubber duck"},
        {assetfiles::livesSphereModel, &models.sphere, 128, "lives sphere"},
        {assetfiles::screenModel, &models.plane, 2, "screen quad"},
        {assetfiles::levelSidesModel, &models.sides, 200, "corridor walls"},
        {assetfiles::levelGroundModel, &models.ground, 200, "corridor floor"},
    };
    for (const ModelFile& f : files) {
        int mirrored = 0, badWinding = 0;
        ag::checkMesh(*f.mesh, mirrored, badWinding);
        size_t tris = f.mesh->triangleCount();
        if (tris > f.budget || mirrored || badWinding) {
            std::fprintf(stderr, "talvix_assetgen: %s: %zu triangles (budget %zu), %d mirrored, %d mis-wound\n", f.name,
                         tris, f.budget, mirrored, badWinding);
            ok = false;
        }
        ok &= ag::writeObj(*f.mesh, objects + "/" + f.name, f.what);
    }

    ag::Textures tex;
    ag::buildTextures(tex);
    const std::pair<const char*, const ag::Image*> jpegs[] = {
        {assetfiles::meteorTexture, &tex.meteor},
        {assetfiles::meteorNormals, &tex.meteorNrm},
        {assetfiles::levelTexture, &tex.floor11},
        {assetfiles::levelNormals, &tex.floor11Nrm},
        {assetfiles::shipTexture, &tex.ship},
        {assetfiles::shipNormals, &tex.shipNrm},
        {assetfiles::livesSphereTexture, &tex.floor07},
        {assetfiles::livesSphereNormals, &tex.floor07Nrm},
        {assetfiles::glowMap, &tex.glow},
    };
    for (auto& [name, img] : jpegs) ok &= ag::saveJpeg(*img, textures + "/" + name);
    ok &= ag::savePng32(tex.duck, textures + "/" + assetfiles::duckTexture);
    if (!ag::buildScreens(tex, models, font, textures)) {
        std::fprintf(stderr, "talvix_assetgen: could not draw the screens (font %s)\n", font.c_str());
        ok = false;
    }
    if (!ag::buildHudAtlas(tex, models, font, textures + "/" + assetfiles::hudAtlas)) {
        std::fprintf(stderr, "talvix_assetgen: could not draw the heads-up display's letters (font %s)\n",
                     font.c_str());
        ok = false;
    }
    // The game reads every file of its list: each must be here.
    for (const assetfiles::File& file : assetfiles::all) {
        const std::string path = out + "/" + assetfiles::folderName(file.folder) + "/" + file.name;
        if (!std::filesystem::is_regular_file(path)) {
            std::fprintf(stderr, "talvix_assetgen: %s is on the list of asset files but was not made\n", path.c_str());
            ok = false;
        }
    }

    FreeImage_DeInitialise();
    if (!ok) {
        std::fprintf(stderr, "talvix_assetgen: FAILED writing %s\n", out.c_str());
        return 1;
    }
    return 0;
}
