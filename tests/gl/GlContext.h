#pragma once
// A real GL context for tests: one hidden GLFW window on the X display
// (Xvfb with Mesa llvmpipe in CI), created on first use and shared by every
// test of the process. Tests that need GL derive from GlTest.

#include "render/Gl.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace testgl {

constexpr int windowWidth = 800;
constexpr int windowHeight = 600;

// The shared hidden window with its context current, or nullptr without a display.
GLFWwindow* window();

// RGBA8 pixels of the bound read framebuffer, rows bottom-up.
std::vector<unsigned char> readPixels(int x, int y, int width, int height);

// Puts back the GL state a whole game leaves behind in the shared context:
// framebuffer 0, the full window viewport, no depth test (depth written,
// GL_LESS), culling, blending or polygon offset, filled polygons, no program,
// vertex array, textures or sampler, clears to transparent black and depth 1.
// Fixtures that run games call it when a game is gone.
void resetState();

// Count of GL errors pending (and clears them).
int drainErrors();

// A parameter of a 2D texture (it stays bound on the active unit).
GLint texParameter(GLuint texture, GLenum name);

// A fresh empty directory under the system temp dir.
std::string makeTempDir(const std::string& tag);

// Changes the working directory for the lifetime of the object.
class ScopedWorkingDir {
public:
    explicit ScopedWorkingDir(const std::string& dir);
    ~ScopedWorkingDir();

private:
    std::string previous_;
};

// A fresh empty directory under the system temp dir, the working directory
// for the lifetime of the object, removed with everything in it afterwards.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& tag);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

private:
    std::string path_;
    std::optional<ScopedWorkingDir> cwd_;
};

}  // namespace testgl

class GlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(testgl::window(), nullptr) << "no X display for a GL context (set DISPLAY or run under Xvfb)";
        testgl::drainErrors();
    }
};
