/*
 * Supplies the shared test context and small GL helpers: window() opens the hidden window once per
 * process and later calls return the same pointer, resetState() undoes GL state a test changed,
 * and the directory helpers give a test a scratch working directory that is removed afterwards.
 * readPixels leaves pack alignment at 1 until resetState puts 4 back.
 */
#include "GlContext.h"

#include "platform/Platform.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace testgl {

GLFWwindow* window()
{
    // The lambda runs once; a nullptr result is kept too, so later calls do not retry a missing
    // display.
    static GLFWwindow* shared = []() -> GLFWwindow* {
        // Say why a window could not be had: the test then fails with the reason beside it.
        glfwSetErrorCallback(
            [](int code, const char* text) { std::fprintf(stderr, "GLFW error 0x%x: %s\n", code, text ? text : ""); });
        WindowRequest wanted;
        wanted.width = windowWidth;
        wanted.height = windowHeight;
        wanted.title = "Talvix tests";
        wanted.visible = false;
        wanted.glewStatus = false;
        // A display server starved of time on a loaded machine can refuse one
        // connection (seen once in hundreds of test processes): try again before
        // calling the display missing.
        static std::unique_ptr<Platform> platform;
        // Three attempts, with a one-second pause before each retry.
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (attempt > 0) sleep(1);
            // The platform is static, so the window it owns lives for the whole process; a failed
            // one is reset before the next attempt.
            platform = Platform::start();
            if (platform && platform->openWindow(wanted)) {
                // Errors left by window setup are cleared so tests start with none pending.
                while (glGetError() != GL_NO_ERROR) {}
                return platform->window();
            }
            platform.reset();
        }
        return nullptr;
    }();
    return shared;
}

std::vector<unsigned char> readPixels(int x, int y, int width, int height)
{
    // Sized in size_t: 800 x 600 x 4 gives 1,920,000 bytes, with no int overflow for large areas.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

void resetState()
{
    // Without a window there is no current context to reset.
    if (!window()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0, 0);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_MULTISAMPLE);
    glUseProgram(0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // Only these five units are unbound; textures on any other unit stay bound.
    for (GLenum unit : {GL_TEXTURE0, GL_TEXTURE1, GL_TEXTURE2, GL_TEXTURE4, GL_TEXTURE12}) {
        glActiveTexture(unit);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, 0);
    glClearColor(0, 0, 0, 0);
    glClearDepth(1);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

int drainErrors()
{
    int n = 0;
    while (glGetError() != GL_NO_ERROR) ++n;
    return n;
}

GLint texParameter(GLuint texture, GLenum name)
{
    // Replaces whatever texture was bound on the active unit.
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

std::string makeTempDir(const std::string& tag)
{
    std::string pattern = (std::filesystem::temp_directory_path() / ("talvix-" + tag + "-XXXXXX")).string();
    // mkdtemp fills in the XXXXXX in place, so pattern becomes the created path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// previous_ is read before the change, so the destructor can go back to it.
ScopedWorkingDir::ScopedWorkingDir(const std::string& dir) : previous_(std::filesystem::current_path().string())
{
    std::filesystem::current_path(dir);
}

ScopedWorkingDir::~ScopedWorkingDir() { std::filesystem::current_path(previous_); }

// path_ is declared before cwd_, so the directory exists when it becomes the working directory.
ScratchDir::ScratchDir(const std::string& tag) : path_(makeTempDir(tag)) { cwd_.emplace(path_); }

ScratchDir::~ScratchDir()
{
    // The working directory is restored first, so the process is not left inside the removed
    // directory; removal errors are ignored instead of thrown from a destructor.
    cwd_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace testgl
