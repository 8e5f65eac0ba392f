#version 330 core
#extension GL_ARB_explicit_uniform_location : require
// Talvix: one fragment stage for every pass, selected by "pass".

layout(location = 1) uniform sampler2D diffuseTexture;   // unit 0
layout(location = 2) uniform sampler2DShadow shadowMap;  // unit 1, depth compare
layout(location = 4) uniform sampler2D glowInput;        // unit 4: filter input / glow image
uniform sampler2D normalTexture;                         // unit 2
uniform sampler2D glowMap;                               // unit 12

uniform int pass;
uniform int isGlowing;
uniform int nonormals;
uniform int ViewPortWidth;
uniform int ViewPortHeight;
uniform vec4 lights[3];  // [0] the sun (w = 0, a direction), [1] and [2] side lamps (w = 1, points)

in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vTangent;
in vec2 vUv;
in vec4 vLightClip;
in vec3 vEye;

out vec4 fragShader;

const vec3 sunColour = vec3(1.0, 0.95, 0.88);
const vec3 lampColourLeft = vec3(0.45, 0.75, 1.0);
const vec3 lampColourRight = vec3(1.0, 0.55, 0.35);
const vec3 ambient = vec3(0.16, 0.17, 0.22);

vec2 screenUv()
{
    return gl_FragCoord.xy / vec2(float(ViewPortWidth), float(ViewPortHeight));
}

// Separable Gaussian over the reduced glow targets: horizontal, vertical, then
// a wider diagonal spread so the glow ends soft and round.
vec3 glowFilter(vec2 direction)
{
    const float weights[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
    vec2 texel = direction / vec2(float(ViewPortWidth), float(ViewPortHeight));
    vec2 uv0 = screenUv();
    vec3 sum = texture(glowInput, uv0).rgb * weights[0];
    for (int i = 1; i < 5; ++i) {
        sum += texture(glowInput, uv0 + texel * float(i)).rgb * weights[i];
        sum += texture(glowInput, uv0 - texel * float(i)).rgb * weights[i];
    }
    return sum;
}

// The surface normal in world space, with the normal map applied when it is on.
// Meshes without a tangent stream get their tangent frame from screen-space
// derivatives of position and texture coordinates.
vec3 shadingNormal()
{
    vec3 n = normalize(vNormal);
    if (nonormals == 1) return n;

    vec3 t = vTangent;
    if (dot(t, t) < 1e-8) {
        vec3 dp1 = dFdx(vWorldPos);
        vec3 dp2 = dFdy(vWorldPos);
        vec2 duv1 = dFdx(vUv);
        vec2 duv2 = dFdy(vUv);
        vec3 dp2perp = cross(dp2, n);
        vec3 dp1perp = cross(n, dp1);
        t = dp2perp * duv1.x + dp1perp * duv2.x;
        if (dot(t, t) < 1e-12) return n;
    }
    t = t - n * dot(n, t);
    if (dot(t, t) < 1e-12) return n;
    t = normalize(t);
    vec3 b = cross(n, t);
    vec3 m = texture(normalTexture, vUv).rgb * 2.0 - 1.0;
    // A texel that decodes to a normal facing into the surface is no normal
    // map at all (the duck wears its colours as both maps): keep the surface's own.
    if (m.z <= 0.0) return n;
    vec3 mapped = t * m.x + b * m.y + n * m.z;
    return dot(mapped, mapped) > 1e-8 ? normalize(mapped) : n;
}

// 1 lit, 0 in shadow: four compare lookups around the point, each filtered by the hardware.
float sunVisibility(vec3 n, vec3 l)
{
    vec3 p = vLightClip.xyz / vLightClip.w * 0.5 + 0.5;
    if (p.z >= 1.0) return 1.0;
    float bias = 0.0008 + 0.0015 * (1.0 - clamp(dot(n, l), 0.0, 1.0));
    vec2 texel = 1.0 / vec2(textureSize(shadowMap, 0));
    float lit = 0.0;
    lit += texture(shadowMap, vec3(p.xy + vec2(-0.5, -0.5) * texel, p.z - bias));
    lit += texture(shadowMap, vec3(p.xy + vec2(0.5, -0.5) * texel, p.z - bias));
    lit += texture(shadowMap, vec3(p.xy + vec2(-0.5, 0.5) * texel, p.z - bias));
    lit += texture(shadowMap, vec3(p.xy + vec2(0.5, 0.5) * texel, p.z - bias));
    return lit * 0.25;
}

vec3 blinnPhong(vec3 n, vec3 v, vec3 l, vec3 colour, float shininess, float specular)
{
    float diffuse = max(dot(n, l), 0.0);
    vec3 h = normalize(l + v);
    float highlight = diffuse > 0.0 ? pow(max(dot(n, h), 0.0), shininess) * specular : 0.0;
    return colour * (diffuse + highlight);
}

vec3 litColour(vec3 base, float shininess, float specular)
{
    vec3 n = shadingNormal();
    vec3 v = normalize(vEye - vWorldPos);
    // Shading sees the face turned towards the viewer.
    if (dot(normalize(vNormal), v) < 0.0) n = -n;

    vec3 sunDir = normalize(lights[0].xyz);
    vec3 light = ambient;
    light += blinnPhong(n, v, sunDir, sunColour, shininess, specular) * sunVisibility(n, sunDir);

    for (int i = 1; i < 3; ++i) {
        vec3 toLamp = lights[i].xyz - vWorldPos;
        float dist = length(toLamp);
        float attenuation = 1.0 / (1.0 + 0.02 * dist + 0.0009 * dist * dist);
        vec3 colour = (i == 1 ? lampColourLeft : lampColourRight) * 1.6;
        light += blinnPhong(n, v, toLamp / max(dist, 1e-4), colour, shininess, specular) * attenuation;
    }
    return base * light;
}

void main()
{
    if (pass == 0) {  // depth only
        fragShader = vec4(1.0);
        return;
    }
    if (pass == 2) {  // glow source: the walls' strips, black where anything else covers them
        fragShader = isGlowing == 1 ? vec4(texture(glowMap, vUv).rgb, 1.0) : vec4(0.0, 0.0, 0.0, 1.0);
        return;
    }
    if (pass == 3) { fragShader = vec4(glowFilter(vec2(1.5, 0.0)), 1.0); return; }
    if (pass == 4) { fragShader = vec4(glowFilter(vec2(0.0, 1.5)), 1.0); return; }
    if (pass == 5) { fragShader = vec4(glowFilter(vec2(1.2, 1.2)) * 1.15, 1.0); return; }
    if (pass == 6) {  // a whole-window picture
        fragShader = vec4(texture(diffuseTexture, vUv).rgb, 1.0);
        return;
    }

    vec4 base = texture(diffuseTexture, vUv);
    if (pass == 7 || pass == 8) {  // lives spheres: glassy energy, see-through unless switched off
        vec3 v = normalize(vEye - vWorldPos);
        float rim = 1.0 - abs(dot(normalize(vNormal), v));
        vec3 colour = litColour(base.rgb, 48.0, 1.2) + vec3(0.35, 0.8, 1.0) * rim * rim;
        fragShader = vec4(colour, pass == 7 ? 0.45 + 0.5 * rim : 1.0);
        return;
    }

    vec3 colour = litColour(base.rgb, 32.0, 0.35);
    colour += texture(glowInput, screenUv()).rgb * 1.6;
    fragShader = vec4(colour, 1.0);
}
