#include "platform/Platform.h"

#include "app/Game.h"
#include "config/GameSettings.h"
#include "config/WindowSize.h"
#include "core/Console.h"
#include "platform/WindowIcon.h"
#include "render/Gl.h"
#include "render/GlLoader.h"

#include <GLFW/glfw3.h>
#include <X11/Xlib.h>
#include <unistd.h>

// GLFW's native access to its X11 window, as glfw3native.h declares it
// (which also wants the headers of Xrandr, an extension the game never calls).
extern "C" Window glfwGetX11Window(GLFWwindow* window);

#include <algorithm>
#include <vector>

namespace {

// GLFW's errors, kept by the callback start() installs. One thread: GLFW
// reports on the thread that called it.
struct GlfwErrors {
    std::string latest;
    GLFWerrorfun earlier = nullptr;  // a callback installed before start(), still called
};

GlfwErrors& glfwErrors()
{
    static GlfwErrors errors;
    return errors;
}

void keepGlfwError(int code, const char* description)
{
    GlfwErrors& errors = glfwErrors();
    errors.latest = description ? description : "";
    if (errors.earlier) errors.earlier(code, description);
}

// The display's end. Xlib's own handlers print their own line and exit(1);
// the game's say what happened in one line and end with -1, whatever state
// the game is in: the X server gone (or the connection closed by another
// client) is an I/O error, the window destroyed by another client shows as
// errors on the window at the next draw or poll.
struct DisplayWatch {
    Window window = 0;  // the game's window; errors on it end the game
};

DisplayWatch& displayWatch()
{
    static DisplayWatch watch;
    return watch;
}

[[noreturn]] void displayLost(const std::string& line)
{
    console::errorLine(line);
    console::flush();
    _exit(255);  // nothing more can be asked of the display, GLFW's and the driver's clean-up included
}

int onDisplayIoError(Display* display)
{
    displayLost(std::string("talvix: lost the connection to the display ") + DisplayString(display));
}

int onDisplayError(Display* display, XErrorEvent* error)
{
    if (error->resourceid != displayWatch().window) return 0;  // another resource's: nothing the game relies on
    char text[256] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    displayLost("talvix: the game's window is gone (" + std::string(text) + ")");
}

}  // namespace

WindowRequest WindowRequest::forGame(const GameSettings& settings, RenderScaleChoice scale)
{
    WindowRequest request;
    request.width = settings.width;
    request.height = settings.height;
    request.refreshRate = settings.refreshRate;
    request.fullscreen = settings.fullscreen;
    // With the scale pinned to 1 the window multisamples the picture itself,
    // as ever. Otherwise the window has no samples of its own: the renderer
    // multisamples the full picture in a target of its own, which it can
    // also draw smaller and scale up; a multisampled window would cost its
    // samples again for every pixel scaled up and at every swap.
    const bool windowSamples = !scale.automatic && scale.scale >= 1.0f;
    request.samples = windowSamples ? settings.pictureSamples : 0;
    // Resized by the player, the window keeps a pixel in every reduced target.
    request.smallestSide = smallestWindowSide(settings);
    request.windowClass = "Talvix";  // the launcher's StartupWMClass
    request.windowInstance = "talvix";
    return request;
}

std::unique_ptr<Platform> Platform::start()
{
    const GLFWerrorfun earlier = glfwSetErrorCallback(keepGlfwError);
    if (earlier != keepGlfwError) glfwErrors().earlier = earlier;
    glfwErrors().latest.clear();
    if (!glfwInit()) return nullptr;
    return std::unique_ptr<Platform>(new Platform);
}

std::string Platform::lastError() { return glfwErrors().latest; }

Platform::~Platform()
{
    if (window_) glfwDestroyWindow(window_);
    glfwTerminate();
}

bool Platform::openWindow(const WindowRequest& request)
{
    glfwWindowHint(GLFW_VISIBLE, request.visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_SAMPLES, request.samples);
    glfwWindowHint(GLFW_REFRESH_RATE, request.refreshRate);
    if (!request.windowClass.empty()) glfwWindowHintString(GLFW_X11_CLASS_NAME, request.windowClass.c_str());
    if (!request.windowInstance.empty()) glfwWindowHintString(GLFW_X11_INSTANCE_NAME, request.windowInstance.c_str());
    glfwErrors().latest.clear();  // a failure below is told by its own reason
    window_ = glfwCreateWindow(request.width, request.height, request.title.c_str(),
                               request.fullscreen ? glfwGetPrimaryMonitor() : nullptr, nullptr);
    if (!window_) return false;
    displayWatch().window = glfwGetX11Window(window_);
    watchDisplay();
    glfwMakeContextCurrent(window_);
    glfwSwapInterval(0);
    glfwSetWindowUserPointer(window_, this);
    glfwSetKeyCallback(window_, onKey);
    glfwGetFramebufferSize(window_, &framebuffer_.width, &framebuffer_.height);
    glfwSetFramebufferSizeCallback(window_, onFramebufferSize);
    glfwSetWindowIconifyCallback(window_, onIconify);
    glfwSetWindowRefreshCallback(window_, onRefresh);
    glfwSetWindowSizeLimits(window_, request.smallestSide, request.smallestSide, GLFW_DONT_CARE, GLFW_DONT_CARE);
    smallestSide_ = std::max(request.smallestSide, 1);
    if (GLFWmonitor* monitor = glfwGetPrimaryMonitor())
        if (const GLFWvidmode* mode = glfwGetVideoMode(monitor))
            if (mode->refreshRate > 0) refreshInterval_ = 1.0 / mode->refreshRate;

    glewExperimental = GL_TRUE;
    const GLenum glewStatus = glewInit();
    glewReady_ = glewStatus == GLEW_OK;
    if (request.glewStatus) {
        if (!glewReady_)
            console::errorLine(std::string("Error: ") + reinterpret_cast<const char*>(glewGetErrorString(glewStatus)));
        console::line(std::string("Status: Using GLEW ") + reinterpret_cast<const char*>(glewGetString(GLEW_VERSION)));
    }
    gl::keepDriverLoaded();
    // Whatever glewInit returned, the game runs only where every GL function
    // it calls is loaded; elsewhere the first call would crash.
    const std::string missing = gl::entryPointProblem();
    if (!missing.empty()) {
        console::line(missing);
        return false;
    }
    return true;
}

void Platform::setIcon(const WindowIconImage* images, int count)
{
    std::vector<GLFWimage> pictures;
    pictures.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i)
        pictures.push_back({images[i].width, images[i].height, const_cast<unsigned char*>(images[i].rgba)});
    glfwSetWindowIcon(window_, count, pictures.data());
}

double Platform::time() const { return glfwGetTime(); }

void Platform::swapBuffers() { glfwSwapBuffers(window_); }

void Platform::pollEvents()
{
    watchDisplay();
    glfwPollEvents();
}

void Platform::watchDisplay()
{
    // GLFW sets an error handler of its own around some of its calls and
    // afterwards puts back Xlib's default, not ours: ours goes back before
    // every poll (GLFW is not inside one of those calls then).
    if (!window_) return;
    XSetIOErrorHandler(onDisplayIoError);
    XSetErrorHandler(onDisplayError);
}

void Platform::waitEvents(double seconds)
{
    watchDisplay();
    if (seconds > 0)
        glfwWaitEventsTimeout(seconds);
    else
        glfwPollEvents();
}

bool Platform::takeResize()
{
    const bool resized = resized_;
    resized_ = false;
    return resized;
}

bool Platform::takeRefresh()
{
    const bool refresh = refresh_;
    refresh_ = false;
    return refresh;
}

bool Platform::minimised() const
{
    // The smallest side is only a hint: without a window manager the window
    // can be squeezed below it, where the glow targets would have no pixel.
    return iconified_ || framebuffer_.width < smallestSide_ || framebuffer_.height < smallestSide_;
}

bool Platform::closeRequested() const { return glfwWindowShouldClose(window_); }

void Platform::requestClose() { glfwSetWindowShouldClose(window_, GLFW_TRUE); }

Key gameKey(int glfwKey)
{
    if (glfwKey >= GLFW_KEY_A && glfwKey <= GLFW_KEY_Z)
        return letterKey(static_cast<char>('A' + (glfwKey - GLFW_KEY_A)));
    if (glfwKey >= GLFW_KEY_0 && glfwKey <= GLFW_KEY_9) return digitKey(glfwKey - GLFW_KEY_0);
    if (glfwKey >= GLFW_KEY_F1 && glfwKey <= GLFW_KEY_F12) return functionKey(glfwKey - GLFW_KEY_F1 + 1);
    switch (glfwKey) {
    case GLFW_KEY_SPACE: return Key::Space;
    case GLFW_KEY_ESCAPE: return Key::Escape;
    case GLFW_KEY_ENTER: return Key::Enter;
    case GLFW_KEY_UP: return Key::Up;
    case GLFW_KEY_DOWN: return Key::Down;
    case GLFW_KEY_LEFT: return Key::Left;
    case GLFW_KEY_RIGHT: return Key::Right;
    default: return Key::Other;
    }
}

bool gameKeyAction(int glfwAction, KeyAction& action)
{
    switch (glfwAction) {
    case GLFW_PRESS: action = KeyAction::Press; return true;
    case GLFW_REPEAT: action = KeyAction::Repeat; return true;
    case GLFW_RELEASE: action = KeyAction::Release; return true;
    default: return false;
    }
}

void Platform::onKey(GLFWwindow* window, int key, int /*scancode*/, int glfwAction, int /*mods*/)
{
    auto* platform = static_cast<Platform*>(glfwGetWindowUserPointer(window));
    KeyAction action;
    if (platform && platform->keySink_ && gameKeyAction(glfwAction, action)) platform->keySink_(gameKey(key), action);
}

void Platform::onFramebufferSize(GLFWwindow* window, int width, int height)
{
    auto* platform = static_cast<Platform*>(glfwGetWindowUserPointer(window));
    if (!platform) return;
    platform->framebuffer_ = {width, height};
    platform->resized_ = true;
}

void Platform::onIconify(GLFWwindow* window, int iconified)
{
    auto* platform = static_cast<Platform*>(glfwGetWindowUserPointer(window));
    if (platform) platform->iconified_ = iconified == GLFW_TRUE;
}

void Platform::onRefresh(GLFWwindow* window)
{
    auto* platform = static_cast<Platform*>(glfwGetWindowUserPointer(window));
    if (platform) platform->refresh_ = true;
}

void runFrames(Platform& platform, Game& game, const FrameHooks& hooks)
{
    double previous = 0;  // GLFW's timer starts at 0 with glfwInit
    while (!platform.closeRequested()) {
        if (platform.minimised()) {
            // A quarter second at most, in case no event says the window is back.
            platform.waitEvents(0.25);
            previous = platform.time();
            continue;
        }
        if (platform.takeResize()) game.resize(platform.framebufferSize());
        if (platform.takeRefresh()) game.pictureLost();
        const double now = platform.time();
        double step = now - previous;
        game.frameTook(step);  // measured, whatever step the hooks tell the game
        if (hooks.beginFrame) {
            const std::optional<double> told = hooks.beginFrame(now, step);
            if (!told) break;
            step = *told;
        }
        previous = now;
        bool drew = true;
        if (hooks.redrawEveryFrame)
            game.frame(step);
        else
            drew = game.frameIfChanged(step);
        if (drew) {
            if (hooks.beforeSwap) hooks.beforeSwap();
            platform.swapBuffers();
            if (hooks.afterSwap) hooks.afterSwap();
        }
        if (game.still())
            platform.waitEvents(now + platform.refreshInterval() - platform.time());
        else
            platform.pollEvents();
        if (hooks.afterPoll) hooks.afterPoll();
        game.endFrame();
        if (hooks.afterFrame) hooks.afterFrame();
    }
}

void runForPlayer(Platform& platform, Game& game)
{
    platform.setKeySink([&platform, &game](Key key, KeyAction action) {
        game.onKey(key, action);
        if (game.closeRequested()) platform.requestClose();
    });
    FrameHooks hooks;
    hooks.redrawEveryFrame = false;
    runFrames(platform, game, hooks);
    platform.setKeySink({});
}
