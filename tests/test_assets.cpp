// Checks the generated models and pictures the way the game uses them: run
// from the directory holding Objects/ and Textures/.
#include "core/AssetFiles.h"

#include <gtest/gtest.h>

#include <FreeImage.h>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The flags the game's model loader uses.
constexpr unsigned kImportFlags = aiProcess_CalcTangentSpace | aiProcess_JoinIdenticalVertices |
                                  aiProcess_MakeLeftHanded | aiProcess_Triangulate | aiProcess_OptimizeMeshes |
                                  aiProcess_FlipUVs | aiProcess_FlipWindingOrder;
// The combined flags are pinned to one fixed number, so adding, dropping or swapping a flag here
// fails the compile until that number is changed along with it.
static_assert(kImportFlags == 0x01A0000F, "importer flags drifted from the game's");

// A plain double vector used only by the checks in this file.
struct V3 {
    double x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Right-handed cross product: given two edges of a triangle it gives a normal whose length is
// twice the triangle's area, and it is used for face normals and signed volumes alike.
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double len(V3 a) { return std::sqrt(dot(a, a)); }

// A model as the game ends up with it: placed in the world, texture v
// flipped back after the importer's own flip.
struct WorldMesh {
    // pos, nrm, u and v are parallel arrays indexed by vertex, and tris holds three vertex indices
    // per triangle.
    std::vector<V3> pos, nrm;
    std::vector<double> u, v;
    std::vector<unsigned> tris;
    // The box starts inverted at plus and minus 1e30 so the first vertex sets both corners. A mesh
    // with no vertices keeps those extremes.
    V3 lo{1e30, 1e30, 1e30}, hi{-1e30, -1e30, -1e30};
};

// Reads only the first mesh of the file and appends to out without clearing it, so each call needs
// a fresh WorldMesh. It returns false with a message when there is no scene, no mesh, no normals
// or texture coordinates, or a face that is not a triangle; on a late failure out is left partly
// filled.
bool loadWorldMesh(const std::string& path, V3 offset, WorldMesh& out, std::string& error)
{
    // The importer owns the scene and frees it when it goes out of scope, so every value is copied
    // out before returning.
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, kImportFlags);
    if (!scene || scene->mNumMeshes == 0) {
        error = importer.GetErrorString();
        return false;
    }
    const aiMesh* m = scene->mMeshes[0];
    if (!m->HasNormals() || !m->HasTextureCoords(0)) {
        error = "missing normals or texture coordinates";
        return false;
    }
    for (unsigned i = 0; i < m->mNumVertices; ++i) {
        // Only positions take the offset; normals are directions and stay as read. A ground vertex
        // at y = -6 with the ground's offset of -12 lands at -18, the floor height its test
        // expects.
        V3 p = V3{m->mVertices[i].x, m->mVertices[i].y, m->mVertices[i].z} + offset;
        out.pos.push_back(p);
        out.nrm.push_back({m->mNormals[i].x, m->mNormals[i].y, m->mNormals[i].z});
        out.u.push_back(m->mTextureCoords[0][i].x);
        // An importer v of 0.25 is stored as 0.75.
        out.v.push_back(1.0 - m->mTextureCoords[0][i].y);
        out.lo = {std::min(out.lo.x, p.x), std::min(out.lo.y, p.y), std::min(out.lo.z, p.z)};
        out.hi = {std::max(out.hi.x, p.x), std::max(out.hi.y, p.y), std::max(out.hi.z, p.z)};
    }
    for (unsigned f = 0; f < m->mNumFaces; ++f) {
        // Points and lines are not made into triangles by the importer, and tris is read in groups
        // of three below, so any face without exactly three indices is rejected.
        if (m->mFaces[f].mNumIndices != 3) {
            error = "non-triangle face";
            return false;
        }
        for (int k = 0; k < 3; ++k) out.tris.push_back(m->mFaces[f].mIndices[k]);
    }
    return true;
}

// Owns one FreeImage bitmap and unloads it once; copying is deleted so two owners can't free it.
// bmp stays null when the type is unknown or loading fails, so each test asserts it is non-null
// before calling w, h or rgb.
struct Bitmap {
    FIBITMAP* bmp = nullptr;
    explicit Bitmap(const std::string& path)
    {
        // The format is taken from the file's contents rather than from its name.
        FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(path.c_str(), 0);
        if (fif != FIF_UNKNOWN) bmp = FreeImage_Load(fif, path.c_str(), 0);
    }
    ~Bitmap()
    {
        if (bmp) FreeImage_Unload(bmp);
    }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    int w() const { return int(FreeImage_GetWidth(bmp)); }
    int h() const { return int(FreeImage_GetHeight(bmp)); }
    // r, g, b of a 24- or 32-bit image; y = 0 is the bottom row.
    void rgb(int x, int y, int c[3]) const
    {
        // Bytes per pixel are BPP / 8, so pixel 10 of a 32-bit row starts at byte 40. FI_RGBA_RED
        // and the others give each channel's byte position for the platform's byte order. x and y
        // are not range-checked.
        const BYTE* p = FreeImage_GetScanLine(bmp, y) + std::ptrdiff_t{x} * (FreeImage_GetBPP(bmp) / 8);
        c[0] = p[FI_RGBA_RED];
        c[1] = p[FI_RGBA_GREEN];
        c[2] = p[FI_RGBA_BLUE];
    }
};

// The game's list of asset files, as paths under the data folder
// ("Objects/talvix.obj"), or the names of one folder's files.
std::set<std::string> listedPaths()
{
    // A set lets the list be compared with other sets in any order, and duplicate entries
    // collapse.
    std::set<std::string> paths;
    for (const assetfiles::File& f : assetfiles::all)
        paths.insert(std::string(assetfiles::folderName(f.folder)) + "/" + f.name);
    return paths;
}

// Names without their folder, compared against each test's table of cases so that a file added to
// the game's list without a row fails.
std::set<std::string> listedNames(assetfiles::Folder folder)
{
    std::set<std::string> names;
    for (const assetfiles::File& f : assetfiles::all)
        if (f.folder == folder) names.insert(f.name);
    return names;
}

// Whole file as bytes. Binary mode avoids newline translation, and a file that can't be opened
// yields an empty string.
std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// The generator writes exactly the files of the game's list, and the same
// bytes on every run.
TEST(Assets, GeneratorWritesTheListedFilesAlikeTwice)
{
#ifndef TALVIX_ASSETGEN
    // Without the generator's path there is nothing to run, so the test is skipped rather than
    // failed.
    GTEST_SKIP() << "TALVIX_ASSETGEN (path of talvix_assetgen) not defined for this build";
#else
    // The process id in the folder name keeps concurrent test processes apart, and removing it
    // first clears anything left under the same name.
    fs::path base = fs::temp_directory_path() / ("talvix_assetgen_test_" + std::to_string(::getpid()));
    fs::remove_all(base);
    // Each run maps a path relative to its output folder to that file's bytes, so the two runs are
    // compared by name.
    std::map<std::string, std::string> runs[2];
    for (int r = 0; r < 2; ++r) {
        fs::path dir = base / std::to_string(r);
        // Both paths are quoted so that spaces in them survive the shell.
        std::string cmd = std::string("\"") + TALVIX_ASSETGEN + "\" \"" + dir.string() + "\"";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        // Relative paths take the form of listedPaths, folder then name.
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file()) runs[r][fs::relative(e.path(), dir).string()] = readFile(e.path());
    }
    fs::remove_all(base);
    std::set<std::string> written;
    for (const auto& file : runs[0]) written.insert(file.first);
    // Only the first run's names are compared with the list. The second run is tied to the first
    // by the size check and the lookups below.
    EXPECT_EQ(written, listedPaths()) << "the generator's outputs and the game's list of asset files differ";
    // Equal counts plus every first-run name being found in the second run mean both runs wrote
    // the same set of names.
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (const auto& [name, bytes] : runs[0]) {
        ASSERT_TRUE(runs[1].count(name)) << name;
        EXPECT_FALSE(bytes.empty()) << name;
        // Comparing with == inside EXPECT_TRUE reports only the name on failure, not both files'
        // bytes.
        EXPECT_TRUE(bytes == runs[1][name]) << name << " differs between two runs";
    }
#endif
}

// The build reads the list's lines for the generator's outputs and the
// files to install: it installs each listed file and no other model or
// picture.
TEST(Assets, TheBuildInstallsTheListedFiles)
{
    std::ifstream paths(TALVIX_INSTALL_PATHS);
    ASSERT_TRUE(paths) << TALVIX_INSTALL_PATHS;
    std::set<std::string> installed;
    for (std::string line; std::getline(paths, line);)
        for (const char* folder : {"/Objects/", "/Textures/"}) {
            const std::size_t at = line.find(folder);
            if (at != std::string::npos) installed.insert(line.substr(at + 1));
        }
    // Set equality means each listed file is installed and no other line lies under either folder.
    EXPECT_EQ(installed, listedPaths());
}

TEST(Assets, PicturesLoadWithTheirFormatAndSize)
{
    struct Case {
        const char* file;
        FREE_IMAGE_FORMAT format;
        unsigned bpp, w, h;
    };
    // One row per picture: the type its contents must have, bits per pixel, and width and height
    // in pixels.
    const Case cases[] = {
        {assetfiles::meteorTexture, FIF_JPEG, 24, 512, 512},
        {assetfiles::meteorNormals, FIF_JPEG, 24, 512, 512},
        {assetfiles::levelTexture, FIF_JPEG, 24, 512, 512},
        {assetfiles::levelNormals, FIF_JPEG, 24, 512, 512},
        {assetfiles::glowMap, FIF_JPEG, 24, 512, 512},
        {assetfiles::livesSphereTexture, FIF_JPEG, 24, 512, 512},
        {assetfiles::livesSphereNormals, FIF_JPEG, 24, 512, 512},
        {assetfiles::shipTexture, FIF_JPEG, 24, 1024, 1024},
        {assetfiles::shipNormals, FIF_JPEG, 24, 1024, 1024},
        {assetfiles::duckTexture, FIF_PNG, 32, 512, 512},
        {assetfiles::hudAtlas, FIF_PNG, 32, 512, 512},
        {assetfiles::startScreen, FIF_JPEG, 24, 1024, 768},
        {assetfiles::plainStartScreen, FIF_JPEG, 24, 1024, 768},
        {assetfiles::wonScreen, FIF_JPEG, 24, 1024, 768},
        {assetfiles::lostScreen, FIF_JPEG, 24, 1024, 768},
    };
    std::set<std::string> checked;
    for (const Case& c : cases) checked.insert(c.file);
    EXPECT_EQ(checked, listedNames(assetfiles::Folder::Textures)) << "a row for each picture the game reads";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = std::string("Textures/") + c.file;
        // The type is read from the contents, so a PNG stored under a JPEG's name fails here.
        EXPECT_EQ(FreeImage_GetFileType(path.c_str(), 0), c.format);
        Bitmap b(path);
        ASSERT_NE(b.bmp, nullptr);
        EXPECT_EQ(FreeImage_GetBPP(b.bmp), c.bpp);
        EXPECT_EQ(unsigned(b.w()), c.w);
        EXPECT_EQ(unsigned(b.h()), c.h);
    }
}

TEST(Assets, ModelsImportWithinBudgetWhereTheGamePlacesThem)
{
    enum class Facing { Closed, PlusZ, TowardsAxis, Up };
    struct Case {
        const char* file;
        V3 offset;
        // Upper bound only; a mesh with no triangles fails separately below.
        size_t maxTriangles;
        V3 lo, hi;      // expected world-space box ...
        double slack;   // ... to within this much on each side
        Facing facing;  // which way the outside of the surface looks
    };
    // Only the two corridor parts have an offset, and their expected boxes are in world space
    // after it. A sides z range of -1900 to 30 with the -1200 shift means the file's own z runs
    // from about -700 to 1230.
    const Case cases[] = {
        {assetfiles::shipModel, {}, 1000, {-1.5, -0.3, -4}, {1.5, 0.65, -0.1}, 0.3, Facing::Closed},
        {assetfiles::meteorModel, {}, 100, {-8, -8, -8}, {8, 8, 8}, 3, Facing::Closed},
        {assetfiles::duckModel, {}, 500, {-6, -6, -8.5}, {6, 7, 8.5}, 2.5, Facing::Closed},
        {assetfiles::livesSphereModel, {}, 128, {-10, -10, -10}, {10, 10, 10}, 0.8, Facing::Closed},
        {assetfiles::screenModel, {}, 2, {-1, -1, 0}, {1, 1, 0}, 1e-4, Facing::PlusZ},
        {assetfiles::levelSidesModel, {0, -17, -1200}, 200, {-22, -18, -1900}, {22, 8, 30}, 1.5, Facing::TowardsAxis},
        {assetfiles::levelGroundModel, {0, -12, -1200}, 200, {-22, -18, -1900}, {22, -18, 30}, 1.5, Facing::Up},
    };
    std::set<std::string> checked;
    for (const Case& c : cases) checked.insert(c.file);
    EXPECT_EQ(checked, listedNames(assetfiles::Folder::Objects)) << "a row for each model the game reads";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WorldMesh m;
        std::string err;
        ASSERT_TRUE(loadWorldMesh(std::string("Objects/") + c.file, c.offset, m, err)) << err;
        const size_t triangles = m.tris.size() / 3;
        EXPECT_GT(triangles, 0u);
        EXPECT_LE(triangles, c.maxTriangles);
        // Each side of the box must lie within slack of its expected value; the screen quad must
        // reach x = -1 and x = 1 to within 1e-4.
        EXPECT_NEAR(m.lo.x, c.lo.x, c.slack);
        EXPECT_NEAR(m.hi.x, c.hi.x, c.slack);
        EXPECT_NEAR(m.lo.y, c.lo.y, c.slack);
        EXPECT_NEAR(m.hi.y, c.hi.y, c.slack);
        EXPECT_NEAR(m.lo.z, c.lo.z, c.slack);
        EXPECT_NEAR(m.hi.z, c.hi.z, c.slack);

        double volume = 0;
        int miswound = 0, mirrored = 0, inward = 0;
        for (size_t t = 0; t < triangles; ++t) {
            // d stands for the third corner because c already names the case.
            unsigned a = m.tris[t * 3], b = m.tris[t * 3 + 1], d = m.tris[t * 3 + 2];
            // Counter-clockwise seen from outside, as the renderer culls.
            V3 n = cross(m.pos[b] - m.pos[a], m.pos[d] - m.pos[a]);
            // The face normal is checked against the sum of its three vertex normals: a face whose
            // winding gives +z while its stored normals point -z counts as miswound.
            if (dot(n, m.nrm[a] + m.nrm[b] + m.nrm[d]) <= 0) ++miswound;
            // Closed models: outward faces enclose a positive volume.
            volume += dot(m.pos[a], cross(m.pos[b], m.pos[d])) / 6;
            // The centroid is used only by the corridor check, to tell which wall a face belongs
            // to.
            V3 mid = (m.pos[a] + m.pos[b] + m.pos[d]) * (1.0 / 3);
            // PlusZ needs a positive normal z and Up a positive y. TowardsAxis needs x of the
            // normal opposite in sign to the centroid's x, so a wall at x = +22 must face -x; a
            // face centred on x = 0 always counts. Closed models take no per-face check here.
            if ((c.facing == Facing::PlusZ && n.z <= 0) || (c.facing == Facing::Up && n.y <= 0) ||
                (c.facing == Facing::TowardsAxis && n.x * mid.x >= 0))
                ++inward;
            // Texture frame: dP/du x dP/dv must lie along the face normal, or
            // the normal map shows up mirrored.
            double uvArea = (m.u[b] - m.u[a]) * (m.v[d] - m.v[a]) - (m.u[d] - m.u[a]) * (m.v[b] - m.v[a]);
            if (uvArea < 0) ++mirrored;
        }
        EXPECT_EQ(miswound, 0) << "triangles whose winding disagrees with their normals";
        EXPECT_EQ(mirrored, 0) << "triangles with a mirrored texture frame";
        EXPECT_EQ(inward, 0) << "faces looking the wrong way";
        if (c.facing == Facing::Closed) {
            V3 box = m.hi - m.lo;
            // A sphere of radius 10 has a box volume of 8000 and encloses about 4189, around 52
            // percent. Inward faces give a negative sum, and a nearly flat or hollow sum stays
            // under 5 percent.
            EXPECT_GT(volume, 0.05 * box.x * box.y * box.z) << "faces point inwards";
        }
    }
}

TEST(Assets, ModelDetails)
{
    WorldMesh ship, sphere, plane;
    std::string err;
    ASSERT_TRUE(loadWorldMesh(std::string("Objects/") + assetfiles::shipModel, {}, ship, err)) << err;
    ASSERT_TRUE(loadWorldMesh(std::string("Objects/") + assetfiles::livesSphereModel, {}, sphere, err)) << err;
    ASSERT_TRUE(loadWorldMesh(std::string("Objects/") + assetfiles::screenModel, {}, plane, err)) << err;

    // The ship's nose points at -z: narrow at the front, engines wide at the back.
    auto widthNear = [&](double z) {
        double lo = 1e30, hi = -1e30;
        for (const V3& p : ship.pos)
            if (std::fabs(p.z - z) < 0.3) {
                lo = std::min(lo, p.x);
                hi = std::max(hi, p.x);
            }
        return hi - lo;
    };
    // The front, at the lowest z, must be less than half as wide as the back.
    EXPECT_LT(widthNear(ship.lo.z), 0.5 * widthNear(ship.hi.z));
    // The lives spheres turn 0.1 to 0.3 units behind the ship's origin: the hull ends before them.
    EXPECT_LT(ship.hi.z, 0.1) << "the lives spheres would sit inside the hull";

    // Every vertex at radius 10 to within 1e-3, so the sphere is centred on the model's origin.
    for (const V3& p : sphere.pos) EXPECT_NEAR(len(p), 10.0, 1e-3);

    // Texture corners of the screen quad: (0,0) at (-1,-1), (1,1) at (1,1).
    for (size_t i = 0; i < plane.pos.size(); ++i) {
        // A vertex at the quad's centre (0,0) must have texture coordinates (0.5, 0.5).
        EXPECT_NEAR(plane.u[i], (plane.pos[i].x + 1) / 2, 1e-4);
        EXPECT_NEAR(plane.v[i], (plane.pos[i].y + 1) / 2, 1e-4);
    }
}

TEST(Assets, CorridorTexturesRepeatEvery20To40Units)
{
    const std::pair<const char*, V3> parts[] = {{assetfiles::levelSidesModel, {0, -17, -1200}},
                                                {assetfiles::levelGroundModel, {0, -12, -1200}}};
    for (const auto& [file, offset] : parts) {
        SCOPED_TRACE(file);
        WorldMesh m;
        std::string err;
        ASSERT_TRUE(loadWorldMesh(std::string("Objects/") + file, offset, m, err)) << err;
        for (size_t t = 0; t < m.tris.size() / 3; ++t) {
            unsigned a = m.tris[t * 3], b = m.tris[t * 3 + 1], c = m.tris[t * 3 + 2];
            V3 e1 = m.pos[b] - m.pos[a], e2 = m.pos[c] - m.pos[a];
            // Each edge equals dP/du times its change in u plus dP/dv times its change in v.
            // Solving that 2 by 2 system with det as the divisor gives dP/du and dP/dv, so det
            // must not be near zero.
            double du1 = m.u[b] - m.u[a], dv1 = m.v[b] - m.v[a], du2 = m.u[c] - m.u[a], dv2 = m.v[c] - m.v[a];
            double det = du1 * dv2 - du2 * dv1;
            ASSERT_GT(std::fabs(det), 1e-9);
            // World length of one repeat along u and along v.
            double perU = len((e1 * dv2 - e2 * dv1) * (1 / det)), perV = len((e2 * du1 - e1 * du2) * (1 / det));
            EXPECT_GE(perU, 20.0);
            EXPECT_LE(perU, 40.0);
            EXPECT_GE(perV, 20.0);
            EXPECT_LE(perV, 40.0);
        }
    }
}

TEST(Assets, NormalMapsHoldUnitNormalsFacingOut)
{
    for (const char* file : {assetfiles::meteorNormals, assetfiles::levelNormals, assetfiles::livesSphereNormals,
                             assetfiles::shipNormals}) {
        SCOPED_TRACE(file);
        Bitmap b(std::string("Textures/") + file);
        ASSERT_NE(b.bmp, nullptr);
        size_t n = 0, unit = 0, facing = 0;
        double sumZ = 0;
        for (int y = 0; y < b.h(); ++y)
            for (int x = 0; x < b.w(); ++x) {
                int c[3];
                b.rgb(x, y, c);
                // Each channel maps from 0 to 255 onto -1 to 1, so a flat normal stored as (128,
                // 128, 255) reads as about (0, 0, 1).
                V3 v{c[0] / 127.5 - 1, c[1] / 127.5 - 1, c[2] / 127.5 - 1};
                ++n;
                // A pixel counts as a unit normal when its length is within 0.08 of 1.
                if (std::fabs(len(v) - 1) < 0.08) ++unit;
                if (v.z > 0) ++facing;
                sumZ += v.z;
            }
        // At least 98 percent of pixels near unit length, 99.9 percent facing +z, and a mean z
        // above 0.85: mostly gentle bumps on a flat surface.
        EXPECT_GE(double(unit) / n, 0.98);
        EXPECT_GE(double(facing) / n, 0.999);
        EXPECT_GT(sumZ / n, 0.85);
    }
}

TEST(Assets, TiledTexturesWrapSeamlessly)
{
    // Across the wrap edge the picture must change no more than between
    // neighbouring columns/rows inside it.
    for (const char* file :
         {assetfiles::meteorTexture, assetfiles::meteorNormals, assetfiles::levelTexture, assetfiles::levelNormals,
          assetfiles::livesSphereTexture, assetfiles::livesSphereNormals, assetfiles::glowMap}) {
        SCOPED_TRACE(file);
        Bitmap b(std::string("Textures/") + file);
        ASSERT_NE(b.bmp, nullptr);
        // Sum of absolute channel differences between two pixels, from 0 to 765.
        auto diff = [&](int x0, int y0, int x1, int y1) {
            int a[3], c[3];
            b.rgb(x0, y0, a);
            b.rgb(x1, y1, c);
            return std::abs(a[0] - c[0]) + std::abs(a[1] - c[1]) + std::abs(a[2] - c[2]);
        };
        double inner = 0, edge = 0;
        for (int i = 0; i < b.h(); ++i) {
            // The last column of each row is compared with the first column of the same row, the
            // pair that meets when the picture repeats.
            edge += diff(b.w() - 1, i, 0, i);
            for (int x = 1; x < b.w(); ++x) inner += diff(x - 1, i, x, i);
        }
        for (int i = 0; i < b.w(); ++i) {
            // Likewise the last row against the first, column by column.
            edge += diff(i, b.h() - 1, i, 0);
            for (int y = 1; y < b.h(); ++y) inner += diff(i, y - 1, i, y);
        }
        // Means over all pairs: a 512 by 512 picture has 2 × 512 × 511 = 523264 inner pairs and
        // 1024 edge pairs.
        inner /= double(b.h()) * (b.w() - 1) + double(b.w()) * (b.h() - 1);
        edge /= double(b.w() + b.h());
        // The edge may differ at most twice as much as neighbouring pixels inside, plus 3, so a
        // picture with no inner change still allows edge differences up to 3.
        EXPECT_LE(edge, 2.0 * inner + 3.0);
    }
}

namespace {

// The near-white letters of a screen's bottom line: how many pixels, and
// the box around them (columns, and rows from the top of the picture).
struct LetterBand {
    // Near-white pixels counted over the whole band.
    std::size_t letters = 0;
    std::size_t central = 0;  // of them in the middle half of the width
    // left and top are reset by bottomLine before scanning, while right and bottom start at -1 so
    // the first letter pixel sets them.
    int left = 0, right = -1, top = 0, bottom = -1;
};

LetterBand bottomLine(const Bitmap& picture)
{
    // Rows 725 to 765 from the top of the 768-row pictures. Space there has a few stars.
    const int bandTop = 725, bandBottom = 765;
    LetterBand band;
    band.left = picture.w();
    band.top = bandBottom;
    for (int row = bandTop; row < bandBottom; ++row)
        for (int x = 0; x < picture.w(); ++x) {
            int c[3];
            picture.rgb(x, picture.h() - 1 - row, c);
            // Near-white means every channel is at least 200; a coloured pixel with one channel
            // below that is skipped.
            if (std::min({c[0], c[1], c[2]}) < 200) continue;
            ++band.letters;
            // The middle half of a 1024-wide picture is columns 256 to 767.
            if (x >= picture.w() / 4 && x < picture.w() * 3 / 4) ++band.central;
            band.left = std::min(band.left, x);
            band.right = std::max(band.right, x);
            band.top = std::min(band.top, row);
            band.bottom = std::max(band.bottom, row);
        }
    return band;
}

}  // namespace

TEST(Assets, PictureContent)
{
    // Title screens: identical except for the "press space" line; both tell the keys.
    {
        Bitmap with(std::string("Textures/") + assetfiles::startScreen),
            without(std::string("Textures/") + assetfiles::plainStartScreen);
        ASSERT_NE(with.bmp, nullptr);
        ASSERT_NE(without.bmp, nullptr);
        // These are FreeImage rows counted from the bottom; only the span between them is checked.
        int lowRow = with.h(), highRow = -1;
        size_t changed = 0;
        for (int y = 0; y < with.h(); ++y)
            for (int x = 0; x < with.w(); ++x) {
                int a[3], c[3];
                with.rgb(x, y, a);
                without.rgb(x, y, c);
                // Any difference at all counts as changed.
                if (std::abs(a[0] - c[0]) + std::abs(a[1] - c[1]) + std::abs(a[2] - c[2]) > 0) {
                    ++changed;
                    lowRow = std::min(lowRow, y);
                    highRow = std::max(highRow, y);
                }
            }
        EXPECT_GT(changed, 2000u) << "the start line is missing";
        // The changed rows must span under an eighth of the height, 96 rows in a 768-row picture.
        EXPECT_LT(highRow - lowRow, with.h() / 8) << "the two title pictures differ outside one band";

        // The line of controls along the bottom, in both blink phases, across
        // most of the width.
        for (const Bitmap* picture : {&with, &without}) {
            SCOPED_TRACE(picture == &with ? assetfiles::startScreen : assetfiles::plainStartScreen);
            const int bandTop = 725, bandBottom = 765;  // rows from the top of the 768-row picture
            size_t letters = 0;
            int left = picture->w(), right = -1, top = bandBottom, bottom = -1;
            for (int row = bandTop; row < bandBottom; ++row)
                for (int x = 0; x < picture->w(); ++x) {
                    int c[3];
                    picture->rgb(x, picture->h() - 1 - row, c);
                    if (std::min({c[0], c[1], c[2]}) < 200) continue;
                    ++letters;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, row);
                    bottom = std::max(bottom, row);
                }
            EXPECT_GT(letters, 1500u) << "no line of controls";
            // The line must span more than 60 percent of the width, 614 columns of 1024.
            EXPECT_GT(right - left, picture->w() * 6 / 10) << "the controls line is short";
            // The letter height is scaled to a 600-row screen: 13 rows of 768 give 10 and pass,
            // while 12 give 9 and fail.
            EXPECT_GE((bottom - top) * 600 / picture->h(), 10) << "the controls line is too small to read";
        }
    }
    // The final screens say how to leave, in the same place: a shorter line
    // in the middle, readable at 800 x 600.
    for (const char* file : {assetfiles::wonScreen, assetfiles::lostScreen}) {
        SCOPED_TRACE(file);
        Bitmap picture(std::string("Textures/") + file);
        ASSERT_NE(picture.bmp, nullptr);
        const LetterBand line = bottomLine(picture);
        EXPECT_GT(line.central, 1000u) << "no line saying how to leave";
        // At least 90 percent of the bright pixels must lie in the middle half of the width.
        EXPECT_GT(line.central, line.letters * 9 / 10) << "the line is not in the middle";
        EXPECT_GE((line.bottom - line.top) * 600 / picture.h(), 10) << "the line is too small to read";
    }
    // Glow map: coloured light on black.
    {
        Bitmap b(std::string("Textures/") + assetfiles::glowMap);
        ASSERT_NE(b.bmp, nullptr);
        size_t dark = 0, lit = 0, n = size_t(b.w()) * b.h();
        for (int y = 0; y < b.h(); ++y)
            for (int x = 0; x < b.w(); ++x) {
                int c[3];
                b.rgb(x, y, c);
                // dark means the brightest channel is below 16; lit means bright and strongly
                // coloured, with a spread over 80, so no pixel is both.
                int hi = std::max({c[0], c[1], c[2]}), lo = std::min({c[0], c[1], c[2]});
                if (hi < 16) ++dark;
                if (hi > 200 && hi - lo > 80) ++lit;
            }
        EXPECT_GT(double(dark) / n, 0.6);
        EXPECT_GT(double(lit) / n, 0.01);
    }
    // The duck is mostly yellow.
    {
        Bitmap b(std::string("Textures/") + assetfiles::duckTexture);
        ASSERT_NE(b.bmp, nullptr);
        size_t yellow = 0, n = size_t(b.w()) * b.h();
        for (int y = 0; y < b.h(); ++y)
            for (int x = 0; x < b.w(); ++x) {
                int c[3];
                b.rgb(x, y, c);
                // Strong red and green with little blue: (230, 200, 50) counts and (230, 200, 120)
                // does not.
                if (c[0] > 200 && c[1] > 150 && c[2] < 100) ++yellow;
            }
        EXPECT_GT(double(yellow) / n, 0.5);
    }
}
