// Talvix: the platform glue. GLFW brings up the window and the GL context,
// measures time and delivers keys; everything else is the Game's.

#include "core/Console.h"
#include "app/Game.h"
#include "config/GameSettings.h"
#include "render/Gl.h"

#include <GLFW/glfw3.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {
Game* activeGame = nullptr;

void onKey(GLFWwindow* window, int key, int /*scancode*/, int action, int /*mods*/)
{
    if (!activeGame) return;
    activeGame->onKey(key, action);
    if (activeGame->closeRequested()) glfwSetWindowShouldClose(window, GLFW_TRUE);
}
}  // namespace

int main()
{
    if (!glfwInit()) return -1;

    GameSettings settings;

    glfwWindowHint(GLFW_SAMPLES, 16);
    glfwWindowHint(GLFW_REFRESH_RATE, settings.refreshRate);
    GLFWwindow* window = glfwCreateWindow(settings.width, settings.height, "Talvix",
                                          settings.fullscreen ? glfwGetPrimaryMonitor() : nullptr,
                                          nullptr);
    if (!window) {
        glfwTerminate();
        return -1;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(0);
    glfwSetKeyCallback(window, onKey);

    glewExperimental = GL_TRUE;
    const GLenum glewStatus = glewInit();
    if (glewStatus != GLEW_OK)
        std::fprintf(stderr, "Error: %s\n", reinterpret_cast<const char*>(glewGetErrorString(glewStatus)));
    console::line(std::string("Status: Using GLEW ") +
                  reinterpret_cast<const char*>(glewGetString(GLEW_VERSION)));

    {
        auto game = std::make_unique<Game>(settings);
        activeGame = game.get();

        double previousTime = 0;  // GLFW's timer starts at 0 with glfwInit
        while (!glfwWindowShouldClose(window)) {
            const double now = glfwGetTime();
            game->frame(now - previousTime);
            previousTime = now;
            glfwSwapBuffers(window);
            glfwPollEvents();
            game->endFrame();
        }
        activeGame = nullptr;
    }  // every GL object is released here, while the context exists

    glfwTerminate();
    return 0;
}
