#version 330 core
#extension GL_ARB_explicit_uniform_location : require
// Talvix: one fragment stage for every pass, selected by "pass".
//
// The game builds one program per pass with PASS_FIXED defined as the pass
// (the passes' names, PASS_SCENE and the others, are defined by the game from
// its table of passes, render/ShaderInterface.h):
// "pass" is then a constant, and the compiler drops every texture read and
// every sum that pass does not use. Without PASS_FIXED, "pass" is a uniform
// and one program serves every pass; as a SIMD rasteriser runs both sides of
// every branch, the stage reads each texture at one place only and lets every
// pass take what it needs from the shared values, and the glow filter's extra
// taps sit in a loop whose trip count is 1 outside the filter passes.

layout(location = 1) uniform sampler2D diffuseTexture;   // unit 0
layout(location = 2) uniform sampler2DShadow shadowMap;  // unit 1, depth compare
layout(location = 4) uniform sampler2D glowInput;        // unit 4: filter input / glow image
uniform sampler2D normalTexture;                         // unit 2
uniform sampler2D glowMap;                               // unit 12

#ifdef PASS_FIXED
const int pass = PASS_FIXED;
#else
uniform int pass;
#endif
uniform int isGlowing;
uniform int nonormals;
uniform int ViewPortWidth;
uniform int ViewPortHeight;
uniform vec4 lights[3];  // [0] the sun (w = 0, a direction), [1] and [2] side lamps (w = 1, points)

in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vTangent;
in vec2 vUv;
in vec4 vShadowCoord;
in vec4 vTint;
flat in vec3 vEye;

out vec4 fragShader;

const vec3 sunColour = vec3(1.0, 0.95, 0.88);
const vec3 lampColourLeft = vec3(0.45, 0.75, 1.0) * 1.6;
const vec3 lampColourRight = vec3(1.0, 0.55, 0.35) * 1.6;
const vec3 ambient = vec3(0.16, 0.17, 0.22);

// Gaussian weights of the glow filter, centre first, for 0..4 texels out.
const float glowWeights[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);

// The glow input around this fragment: the Gaussian along the pass's direction
// in the filter passes; elsewhere only the centre tap, unweighted (when
// scaling up, the centre tap is the scene's picture under this pixel).
vec3 glowTaps(bool filtering)
{
    vec2 size = vec2(float(ViewPortWidth), float(ViewPortHeight));
    vec2 direction = pass == PASS_GLOW_FILTER1 ? vec2(1.5, 0.0) : pass == PASS_GLOW_FILTER2 ? vec2(0.0, 1.5) : vec2(1.2, 1.2);
    vec2 texel = direction / size;
    vec2 uv0 = gl_FragCoord.xy / size;
    int taps = filtering ? 9 : 1;
    vec3 sum = vec3(0.0);
    int i = 0;
    do {  // tap 0 in the centre, then +1, -1, +2, -2 ... texels
        int k = (i + 1) / 2;
        float offset = (i % 2 == 1) ? float(k) : -float(k);
        float weight = filtering ? glowWeights[k] : 1.0;
        sum += texture(glowInput, uv0 + texel * offset).rgb * weight;
        ++i;
    } while (i < taps);
    return sum;
}

// The surface normal in world space with the normal map applied (unless it is
// switched off). A mesh whose model gives no tangent keeps its own normal.
vec3 shadingNormal(vec3 n, vec3 mapSample)
{
    vec3 t = vTangent;
    t = t - n * dot(n, t);
    float tLength2 = dot(t, t);
    t *= inversesqrt(max(tLength2, 1e-30));
    vec3 b = cross(n, t);
    vec3 m = mapSample * 2.0 - 1.0;
    vec3 mapped = t * m.x + b * m.y + n * m.z;
    float mappedLength2 = dot(mapped, mapped);
    // A texel that decodes to a normal facing into the surface is no normal
    // map at all (the duck wears its colours as both maps): keep the surface's own.
    bool usable = nonormals != 1 && tLength2 >= 1e-12 && m.z > 0.0 && mappedLength2 > 1e-8;
    return usable ? mapped * inversesqrt(mappedLength2) : n;
}

// 1 lit, 0 in shadow: four compare lookups, each filtered by the hardware
// over its four nearest texels, on a rotated grid stretched along the track.
// The light's box is 44 units across and 184 along the track, so a texel is
// about five times longer along the track (the map's t) than across it: one
// lookup alone shows that as steps on the floor near the camera.
float sunVisibility(float nDotL)
{
    vec3 p = vShadowCoord.xyz / vShadowCoord.w;
    float bias = 0.0008 + 0.0015 * (1.0 - clamp(nDotL, 0.0, 1.0));
    float depth = p.z - bias;
    vec2 texel = 1.0 / vec2(textureSize(shadowMap, 0));
    float lit = texture(shadowMap, vec3(p.xy + vec2(-0.5, -1.5) * texel, depth))
              + texture(shadowMap, vec3(p.xy + vec2(1.0, -0.5) * texel, depth))
              + texture(shadowMap, vec3(p.xy + vec2(0.5, 1.5) * texel, depth))
              + texture(shadowMap, vec3(p.xy + vec2(-1.0, 0.5) * texel, depth));
    return p.z >= 1.0 ? 1.0 : 0.25 * lit;
}

// x to the power 32 (the scene) or 48 (the spheres), by squaring.
float shine(float x, bool spheres)
{
    float x2 = x * x;
    float x4 = x2 * x2;
    float x8 = x4 * x4;
    float x16 = x8 * x8;
    float x32 = x16 * x16;
    return spheres ? x32 * x16 : x32;
}

// Diffuse plus Blinn-Phong highlight of one light of the given colour.
vec3 blinnPhong(vec3 n, vec3 v, vec3 l, vec3 colour, bool spheres, float specular)
{
    float diffuse = max(dot(n, l), 0.0);
    vec3 h = normalize(l + v);
    float highlight = diffuse > 0.0 ? shine(max(dot(n, h), 0.0), spheres) * specular : 0.0;
    return colour * (diffuse + highlight);
}

void main()
{
    bool spheres = pass == PASS_INDICATOR_BLENDED || pass == PASS_INDICATOR_OPAQUE;
    bool filtering = pass == PASS_GLOW_FILTER1 || pass == PASS_GLOW_FILTER2 || pass == PASS_GLOW_FILTER3;

    // Every texture is read once, here.
    vec4 base = texture(diffuseTexture, vUv);
    vec3 mapSample = texture(normalTexture, vUv).rgb;
    vec3 glowSource = texture(glowMap, vUv).rgb;
    vec3 glow = glowTaps(filtering);

    // Lighting of the scene and the spheres.
    vec3 geometric = normalize(vNormal);
    vec3 v = normalize(vEye - vWorldPos);
    // Shading sees the face turned towards the viewer.
    float facing = dot(geometric, v);
    vec3 n = shadingNormal(geometric, mapSample);
    n = facing < 0.0 ? -n : n;

    float specular = spheres ? 1.2 : 0.35;
    vec3 sunDir = normalize(lights[0].xyz);
    vec3 light = ambient + blinnPhong(n, v, sunDir, sunColour, spheres, specular) * sunVisibility(dot(n, sunDir));
    for (int i = 1; i < 3; ++i) {
        vec3 toLamp = lights[i].xyz - vWorldPos;
        float dist = length(toLamp);
        float attenuation = 1.0 / (1.0 + 0.02 * dist + 0.0009 * dist * dist);
        vec3 colour = i == 1 ? lampColourLeft : lampColourRight;
        light += blinnPhong(n, v, toLamp / max(dist, 1e-4), colour, spheres, specular) * attenuation;
    }
    vec3 lit = base.rgb * light;

    // Glassy energy spheres: a rim that brightens towards the silhouette.
    float rim = 1.0 - abs(facing);
    vec3 sphereColour = lit + vec3(0.35, 0.8, 1.0) * rim * rim;

    vec4 colour = vec4(lit + glow * 1.6, 1.0);                                  // the scene
    if (pass == PASS_SHADOW_DEPTH) colour = vec4(1.0);                          // depth only
    if (pass == PASS_GLOW_SOURCE) colour = isGlowing == 1 ? vec4(glowSource, 1.0) : vec4(0.0, 0.0, 0.0, 1.0);
    if (filtering) colour = vec4(glow * (pass == PASS_GLOW_FILTER3 ? 1.15 : 1.0), 1.0);
    if (pass == PASS_SCREEN_IMAGE) colour = vec4(base.rgb, 1.0);                // a whole-window picture
    if (pass == PASS_UPSCALE) colour = vec4(glow, 1.0);                         // the scene's picture, filtered
    if (spheres) colour = vec4(sphereColour, pass == PASS_INDICATOR_BLENDED ? 0.45 + 0.5 * rim : 1.0);
    if (pass == PASS_HUD) colour = vTint * base;                                // a letter or icon, tinted
    fragShader = colour;
#ifdef FLAT_COLOUR
    // The benchmark's flat frame: one colour, so what is left is the cost of
    // rasterising the geometry.
    fragShader = vec4(0.5, 0.5, 0.5, 1.0);
#endif
}
