#version 330 core
#extension GL_ARB_explicit_uniform_location : require
// Talvix: one vertex stage for every pass:
//  0 shadow depth from the light   1 lit scene      2 glow source
//  3-5 glow filter steps            6 screen picture 7/8 lives spheres
//  9 the scene scaled up to the window  10 the heads-up display
// The game builds one program per pass with PASS_FIXED defined as the pass,
// so each keeps only its own work; without it, the uniform "pass" selects.
// The passes' names (PASS_SCENE, ...) are defined by the game, from its table
// of passes (render/ShaderInterface.h).

// Fixed locations: every pass's program reads a stream where the shared
// vertex arrays put it, even a program that leaves other streams out.
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in vec3 tangent;   // zero where a model gives none (no texture coordinates)
layout(location = 4) in mat4 modelMat;  // per instance, meteor field only (locations 4 to 7)
layout(location = 8) in vec4 tint;      // the heads-up display's colour, its position already clip space

#ifdef PASS_FIXED
const int pass = PASS_FIXED;
#else
uniform int pass;
#endif
uniform int drawingInstanced;
uniform mat4 modelMatrix;
uniform mat4 viewMatrix;
uniform mat4 projectionMatrix;
uniform mat4 lightViewMatrix;
uniform mat4 lightProjectionMatrix;

out vec3 vWorldPos;
out vec3 vNormal;
out vec3 vTangent;
out vec2 vUv;
out vec4 vShadowCoord;  // the light's clip position, already mapped to [0, w]
out vec4 vTint;
flat out vec3 vEye;     // camera position in world space, the same for the whole draw

void main()
{
    vUv = uv;
    vTint = tint;
    // The screen plane, the filter passes and the scaling up cover the
    // viewport: the plane's corners are (+-1, +-1, 0), so its position is
    // already clip space, as the heads-up display's is.
    if (pass == PASS_GLOW_FILTER1 || pass == PASS_GLOW_FILTER2 || pass == PASS_GLOW_FILTER3 ||
        pass == PASS_SCREEN_IMAGE || pass == PASS_UPSCALE || pass == PASS_HUD) {
        vWorldPos = position;
        vNormal = vec3(0.0, 0.0, 1.0);
        vTangent = vec3(0.0);
        vShadowCoord = vec4(0.0, 0.0, 0.0, 1.0);
        vEye = vec3(0.0, 0.0, 1.0);
        gl_Position = vec4(position.xy, 0.0, 1.0);
        return;
    }

    mat4 model = drawingInstanced == 1 ? modelMat : modelMatrix;
    vec4 world = model * vec4(position, 1.0);
    vWorldPos = world.xyz;
    vNormal = mat3(model) * normal;
    vTangent = mat3(model) * tangent;
    vec4 lightClip = lightProjectionMatrix * (lightViewMatrix * world);
    // Clip space to shadow-map space, [-w, w] -> [0, w]; the divide stays per fragment.
    vShadowCoord = vec4((lightClip.xyz + lightClip.w) * 0.5, lightClip.w);
    // Camera position in world space from the rigid view matrix.
    vEye = -transpose(mat3(viewMatrix)) * viewMatrix[3].xyz;

    if (pass == PASS_SHADOW_DEPTH)
        gl_Position = lightClip;
    else
        gl_Position = projectionMatrix * (viewMatrix * world);
}
