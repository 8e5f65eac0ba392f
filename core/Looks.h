#pragma once
// What the game's objects and screens are drawn with, as small ids the
// renderer hands out when the game registers its models and images at
// start-up through a LookRegistry. The rules hold and copy the ids and never
// look inside; the empty id (0) draws nothing, and a game drawn by nobody
// (the headless tests') holds only empty ones. No GL here.

#include <cstdint>
#include <string>

enum class MeshId : std::uint32_t {};         // a model's triangles, drawn once per item
enum class TextureId : std::uint32_t {};      // an image
enum class InstancedId : std::uint32_t {};    // a model with its two images, drawn once per instance
enum class ReplacementId : std::uint32_t {};  // a model with its images that may take an instanced one's place

// What a model is drawn as, which bounds its triangles.
enum class ModelRole {
    Meteor,  // drawn for every meteor of the field or the band: limits::meteorModelTriangles
    Object,  // drawn once or a few times: limits::objectModelTriangles
};

// The minifying filter a texture is made with.
enum class MinFilter { Nearest, Linear, Mipmap };

// Where the game registers what it draws, once, at start-up. Asking twice
// for the same file (and scale, or filter) gives the same id. A file that
// cannot be read is reported when it is registered and its id draws nothing.
class LookRegistry {
public:
    virtual ~LookRegistry() = default;

    // Objects/<file> at `scale` (model units), shared by every object drawn with it.
    virtual MeshId mesh(const std::string& file, float scale, ModelRole role = ModelRole::Object) = 0;
    // Textures/<file> made with that minifying filter.
    virtual TextureId texture(const std::string& file, MinFilter minFilter = MinFilter::Mipmap) = 0;
    // Objects/<file> at `scale`, drawn once per instance (held to the meteor
    // budget), with these images.
    virtual InstancedId instancedModel(const std::string& file, float scale, TextureId diffuse,
                                       TextureId normalMap) = 0;
    // Objects/<file> at `scale` with these images, for an instanced model's
    // place: not read now, but each time a frame asks for it
    // (InstancedItem::replacementsAsked).
    virtual ReplacementId replacement(const std::string& file, float scale, TextureId diffuse, TextureId normalMap) = 0;
};
