#pragma once
// The run-time switches and key-driven values. The key handler writes them;
// the frame reads them. Only the frame loop writes gameEnded and cameraTarget,
// and only the collision reaction changes forwardSpeed besides the keys.

#include "core/Math.h"
#include "render/Texture.h"

struct RenderModes {
    bool gameStarted = false;
    bool paused = false;
    bool cameraMode = false;
    bool showFrameRate = false;
    bool wireframe = false;
    TextureFilter textureFilter = TextureFilter::Linear;
    MipmapMode mipmapMode = MipmapMode::Linear;
    bool cullingDisabled = false;
    bool transparencyDisabled = false;
    bool lightMode = false;
    bool normalMappingDisabled = false;
    bool duckSwapRequested = false;
    bool gameEnded = false;
    float lightShiftX = 0;    // applied and returned to 0 by the next updating frame
    float forwardSpeed = 0;   // never positive, above -2.6; negative flies towards -z
    Vec3 steerRight, steerLeft, steerUp, steerDown;  // 0.8 on one component while held
    Vec3 cameraOffset{0, 4.5f, 10};
    Vec3 cameraTarget;
};
