#pragma once
// The platform glue: GLFW's window and GL context, its clock and its keys, and
// the frame loop that tells the game how much time has passed. The game itself
// never asks the window or the clock anything. The game, the benchmark, the
// soak and the GL tests all open their window here.

#include "config/GameSettings.h"
#include "config/RenderScale.h"
#include "game/Key.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

struct GLFWwindow;
struct WindowIconImage;
class Game;

// How the window is opened: the hints and the title.
struct WindowRequest {
    int width = 800;  // pixels
    int height = 600;
    std::string title = "Talvix";
    int samples = 16;         // GLFW_SAMPLES: multisampling of the default framebuffer
    int refreshRate = -1;     // GLFW_REFRESH_RATE in Hz; -1 (GLFW_DONT_CARE): the window system's choice
    bool fullscreen = false;  // on the primary monitor
    bool visible = true;
    bool glewStatus = true;  // print the GLEW status line, as the game does at start-up
    int smallestSide = 1;    // the player cannot make the window smaller than this a side
    // The window's class on X11 (WM_CLASS class and instance names); empty:
    // GLFW's default, the title. The desktop launcher's StartupWMClass names
    // the game's.
    std::string windowClass;
    std::string windowInstance;

    // The game's own window: size, refresh rate and full screen from the
    // settings; multisampled itself only when the scene is pinned to the
    // full picture (else the renderer multisamples it).
    static WindowRequest forGame(const GameSettings& settings, RenderScaleChoice scale = RenderScaleChoice{});
};

class Platform {
public:
    using KeySink = std::function<void(Key key, KeyAction action)>;

    // Starts GLFW; nullptr when it cannot (no display). From here on GLFW's
    // errors are kept for lastError(), and still go to an error callback
    // installed before.
    static std::unique_ptr<Platform> start();
    // GLFW's description of its latest error ("X11: ..."), empty when it has
    // reported none: why start() or openWindow() failed.
    static std::string lastError();
    // Ends GLFW, destroying the window: every GL object must be gone by then.
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // Opens the one window and makes its context current, with no wait for the
    // display's refresh on swap, and loads GL through GLEW. A GLEW failure is
    // printed ("Error: ..." on stderr) and then the status line, unless the
    // request asks for quiet. False when the window cannot be opened, or when
    // GL functions the game calls are not loaded (a line names them). Marks
    // the GL driver "never unload" (see gl::keepDriverLoaded).
    bool openWindow(const WindowRequest& request);
    // GLEW loaded the GL entry points for the window's context.
    bool glewReady() const { return glewReady_; }
    GLFWwindow* window() const { return window_; }
    // The window's icon, the pictures in sizes for the window system to choose from.
    void setIcon(const WindowIconImage* images, int count);

    // The window's drawable size in pixels as the window system gave it: full
    // screen on a smaller screen, or a window the window manager shrank, is
    // not the size asked for. Follows resizes as events are delivered; 0 x 0
    // while the window is minimised where the system says so by its size.
    PixelSize framebufferSize() const { return framebuffer_; }
    // True once after the framebuffer's size changed (the player resized or
    // maximised the window, the window manager fitted it).
    bool takeResize();
    // True once after the window system asked for the window to be drawn
    // again (uncovered without a compositor keeping its picture).
    bool takeRefresh();
    // Minimised (iconified), or a framebuffer smaller than the window's
    // smallest side (none at all, or squeezed below the size limit where no
    // window manager holds it): nothing to draw until it grows again.
    bool minimised() const;
    // Seconds between two refreshes of the primary monitor (1/60 s where the
    // window system does not tell its rate).
    double refreshInterval() const { return refreshInterval_; }

    // Seconds since start(): GLFW's timer.
    double time() const;
    void swapBuffers();
    // Delivers the window's events. The display's end (the X server gone, the
    // window destroyed by another client) ends the game here or in any other
    // call that reaches the display: one line on standard error, exit -1.
    void pollEvents();
    // Sleeps until an event arrives or `seconds` have passed (at once when
    // `seconds` is not positive), then delivers the events; the display's
    // end as for pollEvents.
    void waitEvents(double seconds);
    bool closeRequested() const;
    void requestClose();
    // Where the window's key events go while events are polled; an empty sink drops them.
    void setKeySink(KeySink sink) { keySink_ = std::move(sink); }

private:
    Platform() = default;
    static void onKey(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void onFramebufferSize(GLFWwindow* window, int width, int height);
    static void onIconify(GLFWwindow* window, int iconified);
    static void onRefresh(GLFWwindow* window);
    void watchDisplay();  // (re)installs the game's handlers of X errors

    GLFWwindow* window_ = nullptr;
    int smallestSide_ = 1;  // the window request's
    bool glewReady_ = false;
    PixelSize framebuffer_;
    bool resized_ = false;
    bool refresh_ = false;
    bool iconified_ = false;
    double refreshInterval_ = 1.0 / 60.0;
    KeySink keySink_;
};

// The game's key for a GLFW key token (Other for keys the game has no name
// for), and its action for a GLFW action (false for anything else).
Key gameKey(int glfwKey);
bool gameKeyAction(int glfwAction, KeyAction& action);

// Where a caller of the frame loop steps in. Every hook is optional.
struct FrameHooks {
    // At a frame's start: now on the platform clock, measured the seconds since
    // the previous frame's start (since start() for the first frame). Returns the
    // step to tell the game, or nothing to stop before this frame. Without it
    // the game is told the measured time.
    std::function<std::optional<double>(double now, double measured)> beginFrame;
    std::function<void()> beforeSwap;  // the frame is drawn, not yet presented
    std::function<void()> afterSwap;
    std::function<void()> afterPoll;   // the window's events are delivered; the frame has not ended
    std::function<void()> afterFrame;  // the game has ended the frame
    // Draw and present every frame, also a whole-window picture that is
    // already in the window (what a measurement wants); otherwise such a
    // frame draws and swaps nothing and the hooks around the swap are skipped.
    bool redrawEveryFrame = true;
};

// The frame loop, until the window should close or a hook stops it: each frame
// measures the time since the previous frame's start, runs the game's frame
// with it, swaps, polls events and ends the frame. A new framebuffer size goes
// to the game before the frame that draws at it. Running frames go as fast as
// they can; a still picture (a screen, a paused game) waits for events until
// one refresh interval after its frame's start, so its clock ticks at the
// monitor's rate and the loop sleeps in between. A minimised window draws no
// frame and sleeps until events come; the time it spent minimised is not
// played.
void runFrames(Platform& platform, Game& game, const FrameHooks& hooks = {});

// The game on the platform: the window's keys go to the game, Escape closes
// the window, and the frame loop runs until it does. A whole-window picture
// is drawn when it changes (the blink, a new screen) or the window lost it.
void runForPlayer(Platform& platform, Game& game);
